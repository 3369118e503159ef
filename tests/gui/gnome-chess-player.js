#!/usr/bin/env node
// Plays one side of a game in the gnome-chess window as a person would: it
// finds the board on the screen and clicks the from-square and then the
// to-square, and reads pelvorn's answers from its log. The person's moves are
// chosen at random (seeded) among the legal moves, by chess.js, which also
// checks every move of pelvorn and says when the game is over.
//
//   node gnome-chess-player.js --window ID --log PELVORN.LOG --human white|black
//        --out DIR [--seed N] [--moves N] [--shot FILE] [--modules DIR]
//        [--uci] [--undo-at PLY]
//
// With --uci the engine speaks UCI, and LOG is gnome-chess's own debug
// output, where the positions it sends and the bestmoves it reads are. With
// --undo-at, at the person's turn at ply PLY (or the first after it where the
// person had another move) the person presses Ctrl+Z (Undo), which takes back the engine's last move and
// the person's, and then plays another move than the one taken back.
//
// DIR receives game.txt: the person's colour, the result, how it ended, the
// moves in coordinate notation, and the window's title at the end. The game
// ends by mate, stalemate, insufficient material, a draw that the person
// could claim (gnome-chess leaves threefold repetition and the fifty-move
// rule to a claim), or after --moves full moves (default 150).
// Exit status 0 when the game was played to its end, 1 on a fault.
'use strict';

const { execFileSync } = require('child_process');
const fs = require('fs');
const path = require('path');
const { readArgs } = require('../../tools/args');
const { Fault, sleep, makeRng, otherMoveAfterUndo } = require('./player-common');

const options = readArgs(process.argv.slice(2), { program: 'gnome-chess-player', usage: 'node gnome-chess-player.js ' +
  '--window ID --log FILE --human white|black --out DIR [--seed N] [--moves N] [--shot FILE] [--modules DIR] [--uci] ' +
  '[--undo-at PLY]', options: { window: 'text!', log: 'path!', human: 'text!', out: 'path!', seed: ['integer', 1],
  moves: ['integer', 150], shot: 'path', modules: 'path', uci: 'flag', 'undo-at': 'integer' } });
const usage = options.fail;
if (!['white', 'black'].includes(options.human)) usage('--human is white or black');
const { Chess } = require(options.modules ? path.join(options.modules, 'chess.js') : 'chess.js');

function xdotool(...args) {
  return execFileSync('xdotool', args, { encoding: 'utf8' }).trim();
}

function title() {
  return xdotool('getwindowname', options.window);
}

// Waits until test() gives something other than undefined, or the time is up.
async function waitFor(what, seconds, test) {
  const end = Date.now() + seconds * 1000;
  for (;;) {
    const value = test();
    if (value !== undefined) return value;
    // gnome-chess's title when it has stopped the game over its engine.
    if (title() === 'Oops!') throw new Fault(`gnome-chess stopped the game while the person waited for ${what}`);
    if (Date.now() > end) throw new Fault(`waited ${seconds} s for ${what}; the window's title is "${title()}"`);
    await sleep(100);
  }
}

// Where the board is. gnome-chess draws it in a frame of a fixed colour
// (#2E3436), half a square wide all round, so the frame's outer edges give
// the squares wherever the window puts the board.
const FRAME = '#2E3436';

function pixelRun(geometry) {
  const text = execFileSync('import', ['-window', options.window, '-crop', geometry, '+repage', '-depth', '8', 'txt:-'],
    { encoding: 'utf8', maxBuffer: 1 << 24 });
  const hits = [];
  for (const line of text.split('\n')) {
    const match = /^(\d+),(\d+):.*(#[0-9A-F]{6})/.exec(line);
    if (match && match[3] === FRAME) hits.push({ x: Number(match[1]), y: Number(match[2]) });
  }
  return hits;
}

// Undefined while the window shows no board (before its first frame).
function boardOnScreen() {
  const shell = xdotool('getwindowgeometry', '--shell', options.window);
  const width = Number(/WIDTH=(\d+)/.exec(shell)[1]);
  const height = Number(/HEIGHT=(\d+)/.exec(shell)[1]);
  const column = pixelRun(`1x${height}+${Math.floor(width / 2)}+0`);
  if (column.length === 0) return undefined;
  const top = Math.min(...column.map((p) => p.y));
  // Through the top of the frame, which no piece covers.
  const row = pixelRun(`${width}x1+0+${top + 2}`);
  const left = Math.min(...row.map((p) => p.x));
  const right = Math.max(...row.map((p) => p.x));
  const square = (right - left + 1) / 9;
  if (square < 8) return undefined;
  return { left: left + square / 2, top: top + square / 2, square };
}

const findBoard = () => waitFor('the board in the window', 15, boardOnScreen);

// Waits until two pictures of the window a moment apart are the same: no
// piece is moving, so a click lands on the board as it stands.
async function waitForStill() {
  const picture = () => execFileSync('import', ['-window', options.window, 'rgb:-'], { maxBuffer: 1 << 26 });
  let before = picture();
  const end = Date.now() + 10000;
  for (;;) {
    await sleep(150);
    const now = picture();
    if (now.equals(before) || Date.now() > end) return;
    before = now;
  }
}

// The centre of a square in window coordinates; the person's side is at the
// bottom (gnome-chess's default board side).
function squareCentre(board, name) {
  let file = name.charCodeAt(0) - 97;
  let rank = Number(name[1]) - 1;
  if (options.human === 'white') rank = 7 - rank;
  else file = 7 - file;
  return [Math.round(board.left + (file + 0.5) * board.square), Math.round(board.top + (rank + 0.5) * board.square)];
}

function click(x, y) {
  xdotool('mousemove', '--window', options.window, String(x), String(y), 'click', '1');
}

// The lines of pelvorn's log (or gnome-chess's output) from `from` on.
function logLines() {
  try {
    return fs.readFileSync(options.log, 'utf8').split('\n').filter((line) => line !== '');
  } catch (error) {
    return [];
  }
}

// How the log shows that the person's move TEXT reached the engine: as the
// move itself in pelvorn's log, or as the last move of the position that
// gnome-chess sends to pelvorn-uci.
function sentLine(line, text) {
  if (!options.uci) return line === `-> ${text}`;
  return line.includes("Writing line to engine: 'position ") && line.endsWith(` ${text}'`);
}

// The engine's move in a line of the log, or undefined.
function engineMove(line) {
  if (!options.uci) return line.startsWith('<- move ') ? line.slice(8) : undefined;
  // The quote that ends the logged line follows the move when no ponder move does.
  const match = /Read from engine: 'bestmove ([^\s']+)/.exec(line);
  return match ? match[1] : undefined;
}

const colourName = { w: 'White', b: 'Black' };
// The window's title while `colour` is to move and no engine thinks.
const waitingTitles = (colour) => [`${colourName[colour]} to Move`, `${colourName[colour]} is in Check`];

function chooseMove(game, rng) {
  const moves = game.moves({ verbose: true });
  // A promotion would open gnome-chess's choice of piece: the person promotes
  // only when nothing else is legal.
  const plain = moves.filter((m) => !m.promotion);
  const pool = plain.length > 0 ? plain : moves.filter((m) => m.promotion === 'q');
  return pool[Math.floor(rng() * pool.length)];
}

async function play() {
  const game = new Chess();
  const rng = makeRng(options.seed);
  const humanColour = options.human[0];
  const coordinates = [];
  let logged = logLines().length;
  let shotTaken = !options.shot;
  let undo = null;

  const ended = () => game.isCheckmate() || game.isStalemate() || game.isInsufficientMaterial() ||
    game.isThreefoldRepetition() || game.isDrawByFiftyMoves();

  while (!ended() && game.moveNumber() <= options.moves) {
    if (game.turn() === humanColour) {
      await waitFor(`"${colourName[humanColour]} to Move"`, 40,
        () => (waitingTitles(humanColour).includes(title()) ? true : undefined));
      await waitForStill();
      if (options.undoAt !== null && undo === null && coordinates.length >= Math.max(options.undoAt, 2) &&
          otherMoveAfterUndo(game)) {
        // Undo, as the person presses it: the engine's move and the person's go.
        const before = execFileSync('import', ['-window', options.window, 'rgb:-'], { maxBuffer: 1 << 26 });
        undo = { ply: coordinates.length, back: coordinates.slice(-2) };
        xdotool('key', '--window', options.window, '--clearmodifiers', 'ctrl+z');
        await waitFor('the board after Undo', 10, () => {
          const now = execFileSync('import', ['-window', options.window, 'rgb:-'], { maxBuffer: 1 << 26 });
          return now.equals(before) ? undefined : true;
        });
        game.undo();
        game.undo();
        coordinates.splice(-2, 2);
        await waitFor(`"${colourName[humanColour]} to Move" after Undo`, 10,
          () => (waitingTitles(humanColour).includes(title()) ? true : undefined));
        await waitForStill();
      }
      let move = chooseMove(game, rng);
      if (undo !== null && undo.instead === undefined) {
        // Another move than the one taken back, so that the position that
        // the engine gets next does not continue the last one.
        while (move.from + move.to + (move.promotion || '') === undo.back[0] && game.moves().length > 1) {
          move = chooseMove(game, rng);
        }
        undo.instead = move.from + move.to + (move.promotion || '');
      }
      const text = move.from + move.to + (move.promotion || '');
      // The move reaches pelvorn as "force" and the move; a click that went
      // astray is tried once more, with the board found afresh.
      let sent;
      for (let attempt = 1; attempt <= 2 && sent === undefined; attempt++) {
        if (attempt > 1) await waitForStill();
        const board = await findBoard();
        click(...squareCentre(board, move.from));
        await sleep(250);
        click(...squareCentre(board, move.to));
        try {
          sent = await waitFor(`gnome-chess to send ${text}`, attempt === 1 ? 5 : 10, () => {
            const lines = logLines();
            for (let i = logged; i < lines.length; i++) if (sentLine(lines[i], text)) return i + 1;
            return undefined;
          });
        } catch (error) {
          if (attempt === 2) throw error;
        }
      }
      logged = sent;
      game.move(move);
      coordinates.push(text);
    } else {
      const move = await waitFor('pelvorn\'s move', 40, () => {
        const lines = logLines();
        for (let i = logged; i < lines.length; i++) {
          const move = engineMove(lines[i]);
          if (move !== undefined) {
            logged = i + 1;
            return move;
          }
        }
        return undefined;
      });
      const played = (() => {
        try {
          return game.move({ from: move.slice(0, 2), to: move.slice(2, 4), promotion: move[4] || 'q' });
        } catch (error) {
          return null;
        }
      })();
      if (!played) throw new Fault(`pelvorn's move ${move} is illegal after ${coordinates.join(' ')}`);
      coordinates.push(move);
    }
    if (!shotTaken && coordinates.length >= 16 && game.turn() === humanColour) {
      shotTaken = true;
      await waitFor('the engine\'s move on the board', 10,
        () => (waitingTitles(humanColour).includes(title()) ? true : undefined));
      await waitForStill();
      execFileSync('import', ['-window', options.window, options.shot]);
    }
  }

  let result = '*';
  let reason = 'move limit';
  let expectedTitle;
  if (game.isCheckmate()) {
    result = game.turn() === 'w' ? '0-1' : '1-0';
    reason = 'checkmate';
    expectedTitle = game.turn() === 'w' ? 'Black Wins' : 'White Wins';
  } else if (game.isStalemate() || game.isInsufficientMaterial()) {
    result = '1/2-1/2';
    reason = game.isStalemate() ? 'stalemate' : 'insufficient material';
    expectedTitle = 'Game is Drawn';
  } else if (game.isThreefoldRepetition() || game.isDrawByFiftyMoves()) {
    result = '1/2-1/2';
    reason = game.isThreefoldRepetition() ? 'threefold repetition (claimable)' : 'fifty moves (claimable)';
  }
  let finalTitle = title();
  if (expectedTitle) {
    finalTitle = await waitFor(`"${expectedTitle}"`, 15, () => (title() === expectedTitle ? expectedTitle : undefined));
  }
  fs.writeFileSync(path.join(options.out, 'game.txt'),
    `human ${options.human}\nresult ${result}\nreason ${reason}\nplies ${coordinates.length}\n` +
    `title ${finalTitle}\nmoves ${coordinates.join(' ')}\n` +
    (undo ? `undo ${undo.ply} taken-back ${undo.back.join(' ')} in-place ${undo.instead}\n` : ''));
  console.log(`${result} {${reason}} after ${Math.ceil(coordinates.length / 2)} moves; the window says "${finalTitle}"`);
}

play().then(() => process.exit(0), (error) => {
  if (!(error instanceof Fault)) throw error;
  fs.writeFileSync(path.join(options.out, 'game.txt'), `fault ${error.message}\n`);
  console.error(`gnome-chess-player: ${error.message}`);
  process.exit(1);
});
