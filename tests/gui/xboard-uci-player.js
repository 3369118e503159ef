#!/usr/bin/env node
// Plays one game against pelvorn-uci in xboard (which speaks to it through
// polyglot) as a person would: menu choices by their keyboard shortcuts, and
// moves typed into xboard's move type-in box. The person's moves are chosen at
// random (seeded) among the legal moves by chess.js, which also checks every
// move of the engine and says when the game is over.
//
//   node xboard-uci-player.js --window ID --log POLYGLOT.LOG --out DIR
//        --start new-black|edit-position [--fen FEN] [--seed N] [--moves N]
//        [--undo-at PLY] [--shot FILE] [--modules DIR]
//
// new-black: File > New Game (Ctrl+N), after which xboard is in Machine Black
// (the engine plays black; xboard sends "new" and then only the person's
// moves, no "go"); the person plays white at once. edit-position: Mode > Edit Position
// (Ctrl+Shift+E), Edit > Paste Position (Ctrl+Shift+V) of FEN from the
// clipboard, then Mode > Machine White (Ctrl+W) for the side to move in FEN
// (white); the person plays black. With --undo-at, at the person's turn at
// ply PLY (or the first after it where the person had another move) the person
// takes back with Mode > Retract Move (Ctrl+X), which takes back the engine's
// move and the person's, and plays another move. LOG is polyglot's log, where
// the moves xboard sends and reads are. The game ends by mate, stalemate, a
// draw by the rules, or after --moves full moves (default 60).
// DIR receives game.txt: the start, the result, the moves in coordinate
// notation and the take-back. Exit status 0 when the game was played to its
// end, 1 on a fault.
'use strict';

const { execFileSync } = require('child_process');
const fs = require('fs');
const path = require('path');
const { readArgs } = require('../../tools/args');
const { Fault, sleep, makeRng, otherMoveAfterUndo } = require('./player-common');

const options = readArgs(process.argv.slice(2), { program: 'xboard-uci-player', usage: 'node xboard-uci-player.js ' +
  '--window ID --log FILE --out DIR --start new-black|edit-position [--fen FEN] [--seed N] [--moves N] [--undo-at PLY] ' +
  '[--shot FILE] [--modules DIR]', options: { window: 'text!', log: 'path!', out: 'path!', start: 'text!', fen: 'text',
  seed: ['integer', 1], moves: ['integer', 60], 'undo-at': 'integer', shot: 'path', modules: 'path' } });
const usage = options.fail;
if (!['new-black', 'edit-position'].includes(options.start)) usage('--start is new-black or edit-position');
if (options.start === 'edit-position' && !options.fen) usage('edit-position needs --fen');
const { Chess } = require(options.modules ? path.join(options.modules, 'chess.js') : 'chess.js');

// xdotool's complaints about the focus on a bare X server are left out.
function xdotool(...args) {
  return execFileSync('xdotool', args, { encoding: 'utf8', stdio: ['ignore', 'pipe', 'ignore'] }).trim();
}

const key = (keys) => xdotool('key', '--window', options.window, '--clearmodifiers', keys);

// polyglot's log lines, without their time stamps.
function logLines() {
  try {
    return fs.readFileSync(options.log, 'utf8').split('\n').filter((line) => line !== '')
      .map((line) => line.replace(/^[0-9.]+ /, ''));
  } catch (error) {
    return [];
  }
}

// Waits until test() gives something other than undefined, or the time is up.
async function waitFor(what, seconds, test) {
  const end = Date.now() + seconds * 1000;
  for (;;) {
    const value = test();
    if (value !== undefined) return value;
    if (Date.now() > end) throw new Fault(`waited ${seconds} s for ${what}`);
    await sleep(100);
  }
}

// The index after the first line from FROM on that matches PATTERN.
const lineAfter = (from, pattern) => () => {
  const lines = logLines();
  for (let i = from; i < lines.length; i++) if (pattern.test(lines[i])) return { at: i + 1, line: lines[i] };
  return undefined;
};

const coordinate = (move) => move.from + move.to + (move.promotion || '');

function chooseMove(game, rng, not) {
  let moves = game.moves({ verbose: true }).filter((m) => !m.promotion || m.promotion === 'q');
  if (not !== undefined && moves.length > 1) moves = moves.filter((m) => coordinate(m) !== not);
  return moves[Math.floor(rng() * moves.length)];
}

async function play() {
  const rng = makeRng(options.seed);
  let logged = logLines().length;
  let game;
  let person;
  if (options.start === 'new-black') {
    game = new Chess();
    person = 'w';
    // After New Game xboard is in Machine Black, its mode at the start (Mode >
    // Machine Black itself wants black to move): the person just moves.
    key('ctrl+n');
    await waitFor('"new" to reach polyglot', 10, lineAfter(logged, /^GUI->Adapter: new$/));
    await sleep(500);
  } else {
    game = new Chess(options.fen);
    person = game.turn() === 'w' ? 'b' : 'w';
    key('ctrl+shift+e');
    await sleep(500);
    // Paste Position reads the clipboard; xclip holds it until it is pasted
    // (or the display ends).
    execFileSync('xclip', ['-selection', 'clipboard', '-loops', '1'], { input: options.fen, stdio: ['pipe', 'ignore', 'ignore'] });
    await sleep(300);
    key('ctrl+shift+v');
    await sleep(500);
    key(game.turn() === 'w' ? 'ctrl+w' : 'ctrl+b');
  }
  const coordinates = [];
  let undo = null;
  let shotTaken = !options.shot;
  const ended = () => game.isGameOver();
  const fullMoves = () => Math.ceil(coordinates.length / 2);

  while (!ended() && fullMoves() < options.moves) {
    if (game.turn() === person) {
      // The engine's move on the board first.
      await sleep(400);
      if (options.undoAt !== null && undo === null && coordinates.length >= Math.max(options.undoAt, 2) &&
          otherMoveAfterUndo(game)) {
        undo = { ply: coordinates.length, back: coordinates.slice(-2) };
        key('ctrl+x');
        const removed = await waitFor('"remove" to reach polyglot', 10, lineAfter(logged, /^GUI->Adapter: remove$/));
        logged = removed.at;
        game.undo();
        game.undo();
        coordinates.splice(-2, 2);
        await sleep(500);
      }
      const move = chooseMove(game, rng, undo && undo.instead === undefined ? undo.back[0] : undefined);
      if (undo && undo.instead === undefined) undo.instead = coordinate(move);
      const text = coordinate(move);
      // Typing on the board opens the type-in box; SAN without check marks.
      xdotool('type', '--window', options.window, '--delay', '60', move.san.replace(/[+#]$/, ''));
      await sleep(200);
      key('Return');
      const sent = await waitFor(`xboard to send ${text}`, 10,
        lineAfter(logged, new RegExp(`^GUI->Adapter: (usermove )?${text}$`)));
      logged = sent.at;
      game.move(move);
      coordinates.push(text);
    } else {
      const got = await waitFor('the engine\'s move', 60, lineAfter(logged, /^Adapter->GUI: move /));
      logged = got.at;
      const text = got.line.slice('Adapter->GUI: move '.length).trim();
      let played = null;
      try {
        played = game.move({ from: text.slice(0, 2), to: text.slice(2, 4), promotion: text[4] || 'q' });
      } catch (error) {
        played = null;
      }
      if (!played) throw new Fault(`the engine's move ${text} is illegal after ${coordinates.join(' ')}`);
      coordinates.push(text);
      if (!shotTaken && coordinates.length >= 10) {
        shotTaken = true;
        await sleep(700);
        // The window sits at the top left of an otherwise black screen.
        execFileSync('import', ['-window', 'root', '-trim', '+repage', options.shot]);
      }
    }
  }
  await sleep(1000);
  let result = '*';
  let reason = 'move limit';
  if (game.isCheckmate()) {
    result = game.turn() === 'w' ? '0-1' : '1-0';
    reason = 'checkmate';
  } else if (game.isDraw() || game.isStalemate()) {
    result = '1/2-1/2';
    reason = game.isStalemate() ? 'stalemate' : game.isInsufficientMaterial() ? 'insufficient material'
      : game.isThreefoldRepetition() ? 'threefold repetition' : 'fifty moves';
  }
  const start = options.start === 'new-black' ? 'startpos' : `fen ${options.fen}`;
  fs.writeFileSync(path.join(options.out, 'game.txt'),
    `start ${start}\nperson ${person === 'w' ? 'white' : 'black'}\nresult ${result}\nreason ${reason}\n` +
    `plies ${coordinates.length}\nmoves ${coordinates.join(' ')}\n` +
    (undo ? `undo ${undo.ply} taken-back ${undo.back.join(' ')} in-place ${undo.instead}\n` : ''));
  console.log(`${result} {${reason}} after ${fullMoves()} moves`);
}

play().then(() => process.exit(0), (error) => {
  if (!(error instanceof Fault)) throw error;
  fs.writeFileSync(path.join(options.out, 'game.txt'), `fault ${error.message}\n`);
  console.error(`xboard-uci-player: ${error.message}`);
  process.exit(1);
});
