#!/usr/bin/env node
// A stand-in engine for the match runner's tests: it speaks XBoard or UCI and
// plays the moves of a script, whichever colour it has, or breaks on purpose.
//
//   node standin.js --proto xboard|uci --script FILE [--name NAME]
//                   [--fault crash|exit|hang|illegal|garbage|resign|claim|claim-after-move|silent|slow --at N]
//                   [--delay MS]
//
// The script is one game in coordinate moves; asked for a move, the stand-in
// plays the script's move for the current ply. With --fault it breaks when
// asked for its Nth move of the game (silent: it never finishes the handshake;
// claim-after-move: it plays the move, then claims; slow: from then on it
// answers each move after --delay MS, 1000 unless told).
'use strict';

const fs = require('fs');
const readline = require('readline');
const { readArgs } = require('../../tools/args');

const options = readArgs(process.argv.slice(2), {
  program: 'standin',
  usage: 'node standin.js --proto xboard|uci --script FILE [--name NAME] [--fault KIND --at N] [--delay MS]',
  options: {
    proto: ['text', 'xboard'], script: 'path', name: ['text', 'standin'], fault: 'text', at: ['integer', 1],
    delay: ['integer', 1000],
  },
});
const script = options.script
  ? fs.readFileSync(options.script, 'utf8').split('\n').filter((line) => !line.startsWith('#')).join(' ').split(/\s+/).filter(Boolean)
  : [];

const send = (line) => process.stdout.write(`${line}\n`);
let moves = [];
let forced = true;
let asked = 0;

// The answer when asked for a move: the script's, or the fault.
function play() {
  asked++;
  if (options.fault && asked === options.at) {
    switch (options.fault) {
      case 'crash': process.kill(process.pid, 'SIGSEGV'); return;
      case 'exit': process.exit(0); return;
      case 'hang': return;
      case 'illegal': move('e2e5'); return; // never legal as a first move of either side
      case 'garbage': move('xyzzy'); return;
      case 'resign': send('resign'); return;
      case 'claim': send('1-0 {White mates}'); return;
      default: break;
    }
  }
  if (options.fault === 'slow' && asked >= options.at) setTimeout(answer, options.delay);
  else answer();
}

function answer() {
  const next = script[moves.length];
  if (next === undefined) return; // the script is over: wait
  moves.push(next);
  // The claim in the same breath as the move, as engines send theirs: one
  // write, so that the runner cannot take the opponent's instant reply
  // between the two lines.
  if (options.fault === 'claim-after-move' && asked === options.at) move(next, '1-0 {White mates}');
  else move(next);
}

function move(text, after) {
  const line = options.proto === 'uci' ? `bestmove ${text}` : `move ${text}`;
  send(after === undefined ? line : `${line}\n${after}`);
}

readline.createInterface({ input: process.stdin }).on('line', (line) => {
  const words = line.trim().split(/\s+/);
  const command = words[0];
  if (command === 'quit') process.exit(0);
  if (options.fault === 'silent') return;
  if (options.proto === 'uci') {
    if (command === 'uci') {
      send(`id name ${options.name}`);
      send('uciok');
    } else if (command === 'isready') {
      send('readyok');
    } else if (command === 'position') {
      const at = words.indexOf('moves');
      moves = at < 0 ? [] : words.slice(at + 1);
    } else if (command === 'go') {
      play();
    }
    return;
  }
  if (command === 'protover') {
    send(`feature usermove=1 ping=1 myname="${options.name}"`);
    send('feature done=1');
  } else if (command === 'new') {
    moves = [];
    forced = false;
  } else if (command === 'force') {
    forced = true;
  } else if (command === 'go') {
    forced = false;
    play();
  } else if (command === 'ping') {
    send(`pong ${words[1]}`);
  } else if (command === 'usermove') {
    moves.push(words[1]);
    if (!forced) play();
  }
});
