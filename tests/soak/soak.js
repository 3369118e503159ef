#!/usr/bin/env node
// Soak test: one pelvorn process plays many random games in force mode, both
// sides' moves chosen by chess.js. The engine's board display, assessment,
// answers to "go" and its log are checked against chess.js throughout.
//
//   node soak.js --engine PATH [--seed N] [--plies N] [--workdir DIR]
//                [--modules DIR] [--progress N] [--thin-ok]
//
// The same seed and ply count give the same run. On a fault the commands sent
// so far are in WORKDIR/commands.txt: piping that file into the engine
// replays the session.
'use strict';

const { spawn } = require('child_process');
const fs = require('fs');
const os = require('os');
const path = require('path');
const { readArgs } = require('../../tools/args');
const { makeRng } = require('../support/rng');

// ---------------------------------------------------------------- arguments

const options = readArgs(process.argv.slice(2), {
  program: 'soak',
  usage: 'node soak.js --engine PATH [--seed N] [--plies N] [--workdir DIR] [--modules DIR] [--progress N] [--thin-ok]',
  options: {
    engine: 'path!', seed: ['integer', 1], plies: ['integer', 3000], workdir: 'path', modules: 'path',
    progress: ['integer', 0], 'thin-ok': 'flag',
  },
});
const { Chess } = require(options.modules ? path.join(options.modules, 'chess.js') : 'chess.js');

// ---------------------------------------------------------------- helpers

// A fault of the engine (or of the run): reported with where it happened.
class Fault extends Error {}

const FILES = 'abcdefgh';
const VALUE = { p: 100, n: 325, b: 350, r: 500, q: 900, k: 0 };
const sideName = (colour) => (colour === 'w' ? 'White' : 'Black');

function squareName(file, rank) {
  return file >= 0 && file < 8 && rank >= 1 && rank <= 8 ? FILES[file] + rank : null;
}

function allSquares() {
  const squares = [];
  for (let rank = 1; rank <= 8; rank++) for (let file = 0; file < 8; file++) squares.push(squareName(file, rank));
  return squares;
}
const SQUARES = allSquares();

// ---------------------------------------------------------------- the engine

class Engine {
  constructor(binary, dir) {
    this.sent = [];
    this.lines = [];
    this.partial = '';
    this.stderr = '';
    this.exit = null;
    this.wake = null;
    this.proc = spawn(binary, [], { cwd: dir, stdio: ['pipe', 'pipe', 'pipe'] });
    this.proc.stdout.setEncoding('latin1');
    this.proc.stderr.setEncoding('latin1');
    this.proc.stdout.on('data', (chunk) => {
      const parts = (this.partial + chunk).split('\n');
      this.partial = parts.pop();
      this.lines.push(...parts);
      this.notify();
    });
    this.proc.stderr.on('data', (chunk) => { this.stderr += chunk; });
    // Writing to an engine that has died fails with EPIPE; the exit status
    // tells what happened, so the write error itself is not interesting.
    this.proc.stdin.on('error', () => {});
    this.closed = new Promise((resolve) => {
      this.proc.on('close', (code, signal) => {
        if (this.partial !== '') this.lines.push(this.partial);
        this.partial = '';
        this.exit = { code, signal };
        this.notify();
        resolve(this.exit);
      });
    });
    this.proc.on('error', (error) => { this.stderr += `cannot start ${binary}: ${error.message}`; });
  }

  notify() {
    const wake = this.wake;
    this.wake = null;
    if (wake) wake();
  }

  send(line) {
    this.sent.push(line);
    this.proc.stdin.write(line + '\n');
  }

  describeExit() {
    const { code, signal } = this.exit;
    const how = signal ? `killed by ${signal}` : `exit status ${code}${code === 6 ? ' (range check)' : ''}`;
    return `${how}; standard error: ${JSON.stringify(this.stderr.trim())}`;
  }

  // The next line of standard output; a missing line within the time limit is a hang.
  async readLine(what, seconds) {
    const deadline = Date.now() + seconds * 1000;
    for (;;) {
      if (this.lines.length > 0) return this.lines.shift();
      if (this.exit) throw new Fault(`engine ended while ${what} was awaited: ${this.describeExit()}`);
      const left = deadline - Date.now();
      if (left <= 0) throw new Fault(`no answer within ${seconds} s while ${what} was awaited (hang)`);
      await new Promise((resolve) => {
        const timer = setTimeout(resolve, left);
        this.wake = () => { clearTimeout(timer); resolve(); };
      });
    }
  }

  kill() {
    if (!this.exit) this.proc.kill('SIGKILL');
  }
}

// The engine's log, read as it grows. Every line is flushed when written, so
// once an answer has arrived the log holds everything up to that command.
class Log {
  constructor(file) {
    this.file = file;
    this.offset = 0;
    this.partial = '';
    this.banner = null;
  }

  readNew() {
    let fd;
    try {
      fd = fs.openSync(this.file, 'r');
    } catch (error) {
      throw new Fault(`cannot read the engine's log ${this.file}: ${error.message}`);
    }
    const chunks = [];
    const buffer = Buffer.alloc(1 << 16);
    for (;;) {
      const n = fs.readSync(fd, buffer, 0, buffer.length, this.offset);
      if (n <= 0) break;
      chunks.push(Buffer.from(buffer.subarray(0, n)));
      this.offset += n;
    }
    fs.closeSync(fd);
    const parts = (this.partial + Buffer.concat(chunks).toString('latin1')).split('\n');
    this.partial = parts.pop();
    if (this.banner === null && parts.length > 0) this.banner = parts.shift();
    return parts;
  }
}

// ---------------------------------------------------------------- the game as chess.js holds it

class Game {
  constructor() {
    this.chess = new Chess();
    // Squares that some move has left or reached; the engine's castling
    // display looks at nothing else.
    this.touched = new Set();
    this.ep = null;
    this.moves = [];
  }

  play(move) {
    const made = this.chess.move({ from: move.from, to: move.to, promotion: move.promotion });
    this.touched.add(made.from);
    this.touched.add(made.to);
    // The engine keeps the skipped square after every double step, whether
    // or not a pawn could take there.
    this.ep = made.flags.includes('b') ? made.from[0] + (made.color === 'w' ? '3' : '6') : null;
    this.moves.push(made.lan);
    return made;
  }

  turn() {
    return this.chess.turn();
  }

  kingSquare(colour) {
    for (const square of SQUARES) {
      const piece = this.chess.get(square);
      if (piece && piece.type === 'k' && piece.color === colour) return square;
    }
    throw new Error(`no ${sideName(colour)} king`);
  }

  // Material of the side to move minus its opponent's, and the non-pawn
  // material of both sides together.
  material() {
    let balance = 0;
    let total = 0;
    let pawns = 0;
    for (const square of SQUARES) {
      const piece = this.chess.get(square);
      if (!piece) continue;
      balance += (piece.color === this.turn() ? 1 : -1) * VALUE[piece.type];
      if (piece.type === 'p') pawns++;
      else total += VALUE[piece.type];
    }
    return { balance, total, pawns };
  }

  displayLines() {
    const lines = [];
    for (const row of this.chess.board()) {
      lines.push('# ' + row.map((p) => (p ? (p.color === 'w' ? p.type.toUpperCase() : p.type) : '.') + ' ').join(''));
    }
    lines.push(`# ${sideName(this.turn())} to move`);
    lines.push(`# Material balance: ${this.material().balance}`);
    lines.push(`# En Passant field: ${this.ep || '--'}`);
    const fresh = (a, b) => !this.touched.has(a) && !this.touched.has(b);
    lines.push('# Castling state black: ' + (fresh('e8', 'h8') ? '0-0 ' : '') + (fresh('e8', 'a8') ? '0-0-0' : ''));
    lines.push('# Castling state white: ' + (fresh('e1', 'h1') ? '0-0 ' : '') + (fresh('e1', 'a1') ? '0-0-0' : ''));
    return lines;
  }

  endReason() {
    const c = this.chess;
    if (c.isCheckmate()) return 'checkmate';
    if (c.isStalemate()) return 'stalemate';
    if (c.isInsufficientMaterial()) return 'insufficient material';
    if (c.isThreefoldRepetition()) return 'threefold repetition';
    if (c.isDrawByFiftyMoves()) return 'fifty moves';
    return null;
  }
}

const moveText = (m) => m.from + m.to + (m.promotion || '');

// ---------------------------------------------------------------- choosing moves

// Weights that make the rare moves common: castling, en passant and
// promotions are taken almost whenever they are there, pawns march, and
// kings stay home so that castling stays possible.
function moveWeight(move) {
  const flags = move.flags;
  if (flags.includes('k') || flags.includes('q')) return 300;
  if (flags.includes('e')) return 300;
  if (flags.includes('p')) return 40; // one of four pieces per square
  if (move.piece === 'p') {
    const toRank = Number(move.to[1]);
    const advance = move.color === 'w' ? toRank : 9 - toRank;
    if (flags.includes('b')) return 10;
    return 2 + advance;
  }
  if (move.piece === 'k') return 0.4;
  if (flags.includes('c')) return 2;
  const homeRank = move.color === 'w' ? '1' : '8';
  if (move.from[1] === homeRank && move.piece !== 'r') return 4; // clears the way for castling
  return 1;
}

// A double step next to an enemy pawn offers an en-passant capture.
function offersEnPassant(game, move) {
  if (!move.flags.includes('b')) return false;
  const file = FILES.indexOf(move.to[0]);
  const rank = Number(move.to[1]);
  for (const side of [-1, 1]) {
    const square = squareName(file + side, rank);
    const piece = square && game.chess.get(square);
    if (piece && piece.type === 'p' && piece.color !== move.color) return true;
  }
  return false;
}

function chooseMove(game, rng) {
  const moves = game.chess.moves({ verbose: true });
  return rng.weighted(moves, (m) => moveWeight(m) * (offersEnPassant(game, m) ? 8 : 1));
}

// ---------------------------------------------------------------- illegal moves

// Castling that is refused only because the king is in check or would
// cross or reach an attacked square.
function castlingUnderAttack(game) {
  const c = game.chess;
  const us = c.turn();
  const homeRank = us === 'w' ? '1' : '8';
  const king = 'e' + homeRank;
  const found = [];
  if (game.touched.has(king)) return found;
  for (const [to, corner, between] of [['g', 'h', 'fg'], ['c', 'a', 'dcb']]) {
    const rook = c.get(corner + homeRank);
    if (game.touched.has(corner + homeRank) || !rook || rook.type !== 'r' || rook.color !== us) continue;
    if ([...between].some((f) => c.get(f + homeRank))) continue;
    const text = king + to + homeRank;
    if (!c.moves({ square: king, verbose: true }).some((m) => m.to === to + homeRank)) found.push({ text, king: null });
  }
  return found;
}

// Moves that chess.js calls illegal, sorted by what the engine must answer.
// 'exposing' moves are ones its move generator produces (pseudo-legal) and
// that leave the mover's king attacked: the log names the king's square
// after the move. The others match no generated move at all.
function illegalCandidates(game) {
  const c = game.chess;
  const us = c.turn();
  const them = us === 'w' ? 'b' : 'w';
  const legal = c.moves({ verbose: true });
  const legalKeys = new Set(legal.map((m) => m.from + m.to));
  const king = game.kingSquare(us);
  const inCheck = c.isCheck();
  const classes = { pinned: [], 'ignores check': [], 'king into check': [], 'en passant exposing': [],
    'castling under attack': [], castling: [], 'enemy piece': [], 'no such move': [] };
  const pseudo = new Set(legalKeys);

  // The other pieces' pseudo-legal moves: the legal moves of the same
  // position with a knight standing in for our king, so that no move is
  // tested for check while the king's square still blocks.
  const bare = new Chess(c.fen());
  bare.remove(king);
  bare.put({ type: 'n', color: us }, king);
  for (const m of bare.moves({ verbose: true })) {
    if (m.from === king) continue;
    const key = m.from + m.to;
    pseudo.add(key);
    if (legalKeys.has(key)) continue;
    classes[inCheck ? 'ignores check' : 'pinned'].push({ text: moveText(m), king });
  }
  // King steps onto attacked squares (castling into or through check is no
  // generated move: the generator tests those squares itself).
  const kf = FILES.indexOf(king[0]);
  const kr = Number(king[1]);
  for (let df = -1; df <= 1; df++) {
    for (let dr = -1; dr <= 1; dr++) {
      const to = squareName(kf + df, kr + dr);
      if (!to || to === king) continue;
      const piece = c.get(to);
      if (piece && piece.color === us) continue;
      pseudo.add(king + to);
      if (!legalKeys.has(king + to)) classes['king into check'].push({ text: king + to, king: to });
    }
  }
  // En passant as the engine generates it: after any double step, by any
  // pawn beside the one that moved. chess.js may drop the square from its
  // FEN when the capture would expose the king, so it is built here.
  if (game.ep) {
    const file = FILES.indexOf(game.ep[0]);
    const fromRank = us === 'w' ? 5 : 4;
    for (const side of [-1, 1]) {
      const from = squareName(file + side, fromRank);
      const piece = from && c.get(from);
      if (!piece || piece.type !== 'p' || piece.color !== us) continue;
      pseudo.add(from + game.ep);
      if (!legalKeys.has(from + game.ep)) classes['en passant exposing'].push({ text: from + game.ep, king });
    }
  }
  // Everything else is refused without a remark of its own.
  const homeRank = us === 'w' ? '1' : '8';
  if (king === 'e' + homeRank) {
    for (const to of ['g', 'c']) {
      const text = king + to + homeRank;
      if (!pseudo.has(text)) classes.castling.push({ text, king: null });
    }
  }
  classes['castling under attack'] = castlingUnderAttack(game);
  const ours = SQUARES.filter((s) => c.get(s) && c.get(s).color === us);
  const theirs = SQUARES.filter((s) => c.get(s) && c.get(s).color === them);
  for (const from of theirs) {
    for (const to of SQUARES) if (to !== from) classes['enemy piece'].push({ text: from + to, king: null });
  }
  for (const from of ours) {
    for (const to of SQUARES) {
      if (to !== from && !pseudo.has(from + to)) classes['no such move'].push({ text: from + to, king: null });
    }
  }
  return classes;
}

// The classes that need a pin or a check are taken whenever they are there.
const ILLEGAL_WEIGHTS = { pinned: 20, 'ignores check': 20, 'king into check': 3, 'en passant exposing': 100,
  'castling under attack': 50, castling: 2, 'enemy piece': 1, 'no such move': 1 };

// ---------------------------------------------------------------- the soak

class Soak {
  constructor(opts) {
    this.opts = opts;
    this.rng = makeRng(opts.seed);
    this.expected = []; // log lines due since the last check
    this.exposingSent = 0;
    this.game = new Game();
    this.gameNumber = 1;
    this.plies = 0;
    this.stats = {
      games: 0, plies: 0, goMoves: 0, goAnnouncements: 0, mateAnnouncements: 0, boards: 0, assessments: 0,
      news: 0, promotions: { q: 0, n: 0, b: 0, r: 0 }, queenPromotionForms: { q: 0, none: 0, other: 0 },
      castling: { 'white 0-0': 0, 'white 0-0-0': 0, 'black 0-0': 0, 'black 0-0-0': 0 },
      enPassant: 0, doubleSteps: 0, illegal: {}, endings: {},
      slowestGo: 0,
    };
  }

  where() {
    const moves = this.game.moves;
    const tail = moves.slice(-12).join(' ');
    return `game ${this.gameNumber}, ply ${moves.length} (total ${this.plies}); ` +
      `last moves: ${moves.length > 12 ? '... ' : ''}${tail}; FEN ${this.game.chess.fen()}`;
  }

  send(line) {
    this.engine.send(line);
    this.expected.push(`-> ${line}`);
  }

  // Compares the log written since the last check with the lines due.
  checkLog() {
    const actual = this.log.readNew();
    const expected = this.expected;
    this.expected = [];
    const n = Math.max(actual.length, expected.length);
    for (let i = 0; i < n; i++) {
      if (actual[i] !== expected[i]) {
        const show = (list) => list.slice(Math.max(0, i - 3), i + 4).map((l) => `    ${JSON.stringify(l)}`).join('\n');
        throw new Fault(`log differs at line ${i + 1} of this stretch:\n  expected:\n${show(expected)}\n` +
          `  logged:\n${show(actual)}`);
      }
    }
  }

  async displayBoard(what = 'the board') {
    this.send('display-board');
    const expected = this.game.displayLines();
    const actual = [];
    for (let i = 0; i < expected.length; i++) actual.push(await this.engine.readLine(`line ${i + 1} of ${what}`, 30));
    // The log first: a refused or wrongly accepted move shows there plainest.
    this.checkLog();
    for (let i = 0; i < expected.length; i++) {
      if (actual[i] !== expected[i]) {
        throw new Fault(`display-board line ${i + 1} is ${JSON.stringify(actual[i])}, expected ` +
          `${JSON.stringify(expected[i])}\n  engine:\n${actual.map((l) => `    ${l}`).join('\n')}\n` +
          `  chess.js:\n${expected.map((l) => `    ${l}`).join('\n')}`);
      }
    }
    this.stats.boards++;
  }

  async displayAssessment() {
    this.send('display-assessment');
    const line = await this.engine.readLine('the assessment', 30);
    const match = /^# Assessment = (-?[1-9][0-9]*|0)$/.exec(line);
    if (!match) throw new Fault(`malformed assessment line ${JSON.stringify(line)}`);
    const value = Number(match[1]);
    if (value < -32768 || value > 32767) throw new Fault(`assessment ${value} is not a 16-bit number`);
    // 32000 would say that the side to move can take the enemy king.
    if (value === 32000) throw new Fault('assessment 32000 in a legal position');
    const { balance, total, pawns } = this.game.material();
    const drawn = pawns === 0 && (total <= 350 || total === 650 || (total <= 700 && Math.abs(balance) <= 99));
    if (drawn && value !== 0) throw new Fault(`assessment ${value} where the material is a draw (expected 0)`);
    const history = this.game.moves.join(' ');
    if (history === '' && value !== 0) throw new Fault(`assessment ${value} of the start position (expected 0)`);
    if (history === 'e2e4' && value !== -4) throw new Fault(`assessment ${value} after e2e4 (expected -4)`);
    this.stats.assessments++;
    this.checkLog();
  }

  // A legal move entered in force mode.
  playMove(move) {
    let text = moveText(move);
    if (move.promotion === 'q') {
      // A queen is also asked for by no letter or any other letter.
      const form = this.rng.weighted(['q', 'none', 'other'], (f) => ({ q: 4, none: 3, other: 1 })[f]);
      if (form === 'none') text = text.slice(0, 4);
      else if (form === 'other') text = text.slice(0, 4) + this.rng.pick(['Q', 'N', 'x', 'k']);
      this.stats.queenPromotionForms[form]++;
    }
    this.send(text);
    this.record(this.game.play(move));
  }

  record(made) {
    const flags = made.flags;
    const side = made.color === 'w' ? 'white' : 'black';
    if (flags.includes('k')) this.stats.castling[`${side} 0-0`]++;
    if (flags.includes('q')) this.stats.castling[`${side} 0-0-0`]++;
    if (flags.includes('e')) this.stats.enPassant++;
    if (flags.includes('b')) this.stats.doubleSteps++;
    if (made.promotion) this.stats.promotions[made.promotion]++;
    this.plies++;
    this.stats.plies++;
  }

  async sendIllegal(only = null) {
    const classes = illegalCandidates(this.game);
    const names = Object.keys(classes).filter((k) => classes[k].length > 0 && (!only || k === only));
    if (names.length === 0) return;
    const name = this.rng.weighted(names, (k) => ILLEGAL_WEIGHTS[k]);
    const { text, king } = this.rng.pick(classes[name]);
    this.engine.send(text);
    this.expected.push(`-> ${text}`);
    if (king) {
      this.expected.push(`** ${sideName(this.game.turn())} king on ${king} is being checked.`);
      this.exposingSent++;
    }
    this.expected.push(`** Illegal move or unknown command: ${text}`);
    this.stats.illegal[name] = (this.stats.illegal[name] || 0) + 1;
    // The refused move must leave the position as it was.
    await this.displayBoard(`the board after the illegal move ${text}`);
  }

  // The engine takes the side to move for one move; then force mode again.
  async go() {
    const reason = this.game.endReason();
    const noMove = reason === 'checkmate' || reason === 'stalemate';
    const started = Date.now();
    this.send('go');
    const first = await this.engine.readLine('the answer to go', 600);
    this.stats.slowestGo = Math.max(this.stats.slowestGo, (Date.now() - started) / 1000);
    this.expected.push(`<- ${first}`);
    if (noMove) {
      const due = reason === 'checkmate' ? '# Congratulations: Pelvorn is checkmated!' : '# Stalemate!';
      if (first !== due) throw new Fault(`"go" in ${reason} answered ${JSON.stringify(first)}, expected ${JSON.stringify(due)}`);
      this.stats.goAnnouncements++;
      this.send('force');
      await this.displayBoard('the board after go');
      return;
    }
    const match = /^move ([a-h][1-8][a-h][1-8][qnbr]?)$/.exec(first);
    if (!match) throw new Fault(`"go" answered ${JSON.stringify(first)}, expected a move line`);
    const text = match[1];
    const legal = this.game.chess.moves({ verbose: true });
    const move = legal.find((m) => moveText(m) === text);
    if (!move) {
      throw new Fault(`the engine played ${text}, which is illegal; legal moves: ${legal.map(moveText).join(' ')}`);
    }
    this.record(this.game.play(move));
    this.stats.goMoves++;
    const mates = this.game.chess.isCheckmate();
    this.send('force');
    this.send('display-board');
    // A mate announcement may follow the move line, before the board.
    let next = await this.engine.readLine('the board after go', 30);
    const announcement = /^# (I checkmate|I'm checkmated) in (0|[1-9][0-9]*) moves\.$/.exec(next);
    if (announcement) {
      this.expected.splice(this.expected.length - 2, 0, `<- ${next}`);
      const n = Number(announcement[2]);
      if (announcement[1] === 'I checkmate' ? n > 4 : n < 1 || n > 4) {
        throw new Fault(`impossible announcement ${JSON.stringify(next)} after ${text}`);
      }
      if ((announcement[1] === 'I checkmate' && n === 0) !== mates) {
        throw new Fault(`announcement ${JSON.stringify(next)} after ${text}, but chess.js says the move ` +
          `${mates ? 'mates' : 'does not mate'}`);
      }
      this.stats.mateAnnouncements++;
      next = await this.engine.readLine('the board after go', 30);
    } else if (mates) {
      throw new Fault(`the engine mated with ${text} without announcing "# I checkmate in 0 moves."`);
    }
    const expected = this.game.displayLines();
    const actual = [next];
    for (let i = 1; i < expected.length; i++) actual.push(await this.engine.readLine(`line ${i + 1} of the board after go`, 30));
    this.checkLog();
    for (let i = 0; i < expected.length; i++) {
      if (actual[i] !== expected[i]) {
        throw new Fault(`after the engine's ${text}, display-board line ${i + 1} is ${JSON.stringify(actual[i])}, ` +
          `expected ${JSON.stringify(expected[i])}\n  engine:\n${actual.map((l) => `    ${l}`).join('\n')}`);
      }
    }
    this.stats.boards++;
  }

  async newGame(reason) {
    this.stats.endings[reason] = (this.stats.endings[reason] || 0) + 1;
    this.stats.games++;
    this.send('new');
    this.stats.news++;
    this.game = new Game();
    this.gameNumber++;
    if (this.rng.chance(0.3)) await this.displayBoard('the board after new');
    if (this.rng.chance(0.1)) await this.displayAssessment();
  }

  async endGame(reason) {
    await this.displayBoard('the final board');
    await this.displayAssessment();
    if ((reason === 'checkmate' || reason === 'stalemate') && this.rng.chance(0.5)) await this.go();
    await this.newGame(reason);
  }

  async run() {
    const opts = this.opts;
    fs.mkdirSync(opts.workdir, { recursive: true });
    this.engine = new Engine(opts.engine, opts.workdir);
    this.log = new Log(path.join(opts.workdir, 'pelvorn.log'));
    try {
      await this.play();
    } catch (error) {
      if (error instanceof Fault) error.message += `\n  at ${this.where()}`;
      throw error;
    } finally {
      fs.writeFileSync(path.join(opts.workdir, 'commands.txt'), this.engine.sent.map((l) => l + '\n').join(''));
      this.engine.kill();
    }
  }

  async play() {
    const opts = this.opts;
    const rng = this.rng;
    // Banner, then the handshake a GUI would make.
    this.send('xboard');
    this.send('protover 2');
    const feature = 'feature ping=0 setboard=0 usermove=0 memory=0 sigint=0 sigterm=0 myname="Pelvorn Velkarune 0.0.1"';
    for (const due of [feature, 'feature done=1']) {
      const line = await this.engine.readLine('the feature lines', 30);
      if (line !== due) throw new Fault(`protover answered ${JSON.stringify(line)}, expected ${JSON.stringify(due)}`);
      this.expected.push(`<- ${line}`);
    }
    this.send('new');
    this.send('force');
    await this.displayBoard();
    const banner = /^\*\* Pelvorn Velkarune 0\.0\.1 Linux (64|32)-bit build 2020-10-18 Velkarune 1\.07\.1$/;
    if (!banner.test(this.log.banner)) throw new Fault(`log banner ${JSON.stringify(this.log.banner)}`);

    let nextProgress = opts.progress;
    while (this.plies < opts.plies) {
      if (opts.progress && this.plies >= nextProgress) {
        process.stderr.write(`soak: ${this.plies} plies, ${this.stats.games} games\n`);
        nextProgress += opts.progress;
      }
      const reason = this.game.endReason();
      if (reason) {
        await this.endGame(reason);
        continue;
      }
      if (this.game.moves.length >= 300) {
        await this.endGame('length cap');
        continue;
      }
      if (this.game.moves.length > 0 && rng.chance(0.001)) {
        await this.newGame('abandoned');
        continue;
      }
      if (rng.chance(0.04)) await this.sendIllegal();
      else if (rng.chance(0.5) && castlingUnderAttack(this.game).length > 0) await this.sendIllegal('castling under attack');
      if (rng.chance(0.015)) {
        await this.go();
        continue;
      }
      const move = chooseMove(this.game, rng);
      this.playMove(move);
      const special = /[kqepb]/.test(move.flags) || ['a1', 'e1', 'h1', 'a8', 'e8', 'h8'].includes(move.to);
      if (special || this.game.moves.length === 1 || rng.chance(0.2)) await this.displayBoard();
      if (rng.chance(0.04) || this.game.moves.length === 1) await this.displayAssessment();
    }
    await this.displayBoard();
    this.send('quit');
    let timer;
    const exit = await Promise.race([this.engine.closed,
      new Promise((resolve) => { timer = setTimeout(() => resolve(null), 30000); })]);
    clearTimeout(timer);
    if (!exit) throw new Fault('the engine did not end within 30 s of "quit"');
    if (exit.code !== 0 || exit.signal) throw new Fault(`after "quit": ${this.engine.describeExit()}`);
    if (this.engine.stderr !== '') throw new Fault(`standard error not empty: ${JSON.stringify(this.engine.stderr)}`);
    if (this.engine.lines.length > 0) throw new Fault(`unexpected output at the end: ${JSON.stringify(this.engine.lines)}`);
    this.checkLog();
    if (this.log.partial !== '') throw new Fault(`unterminated last log line ${JSON.stringify(this.log.partial)}`);
    this.scanLog();
    this.checkVariety();
  }

  // The whole log once more, as a reader of it would look: every refusal in
  // it is one of the illegal moves sent on purpose, and it ends with "quit".
  scanLog() {
    const lines = fs.readFileSync(this.log.file, 'latin1').split('\n');
    lines.pop();
    const refused = lines.filter((l) => l.startsWith('** Illegal move or unknown command: '));
    const checked = lines.filter((l) => l.endsWith(' is being checked.'));
    const sent = Object.values(this.stats.illegal).reduce((a, b) => a + b, 0);
    if (refused.length !== sent) throw new Fault(`the log holds ${refused.length} refusals; ${sent} illegal moves were sent`);
    if (checked.length !== this.exposingSent) {
      throw new Fault(`the log holds ${checked.length} king-attacked remarks; ${this.exposingSent} were due`);
    }
    if (lines[lines.length - 1] !== '-> quit') throw new Fault(`the log ends with ${JSON.stringify(lines[lines.length - 1])}`);
    this.stats.logLines = lines.length;
  }

  // A run so short or so unlucky that the rare moves never came up would
  // pass without having tested them.
  checkVariety() {
    if (this.opts.thinOk) return;
    const s = this.stats;
    const missing = [];
    for (const [piece, n] of Object.entries(s.promotions)) if (n === 0) missing.push(`promotion to ${piece}`);
    for (const [kind, n] of Object.entries(s.castling)) if (n === 0) missing.push(`castling ${kind}`);
    if (s.enPassant === 0) missing.push('en passant');
    if (s.goMoves === 0) missing.push('a move after go');
    for (const name of ['pinned', 'king into check', 'castling under attack']) {
      if (!s.illegal[name]) missing.push(`illegal move (${name})`);
    }
    if (missing.length > 0) {
      throw new Fault(`the run never played: ${missing.join(', ')} (more plies or another seed; --thin-ok accepts it)`);
    }
  }
}

function report(soak, seconds) {
  const s = soak.stats;
  const list = (o) => Object.entries(o).map(([k, v]) => `${k} ${v}`).join(', ');
  return [
    `seed ${soak.opts.seed}: ${s.plies} plies in ${s.games + (soak.game.moves.length > 0 ? 1 : 0)} games ` +
      `in ${seconds.toFixed(0)} s`,
    `  promotions: ${list(s.promotions)} (queen asked for by: ${list(s.queenPromotionForms)})`,
    `  castling: ${list(s.castling)}`,
    `  en passant: ${s.enPassant}; double steps: ${s.doubleSteps}`,
    `  go: ${s.goMoves} moves, ${s.mateAnnouncements} mate announcements, ${s.goAnnouncements} mate/stalemate answers; ` +
      `slowest ${s.slowestGo.toFixed(1)} s`,
    `  display-board: ${s.boards}; display-assessment: ${s.assessments}; new: ${s.news}`,
    `  illegal moves refused: ${list(s.illegal) || 'none'}`,
    `  game endings: ${list(s.endings) || 'none'}`,
    ...(s.logLines ? [`  log: ${s.logLines} lines, each as due; refusals only for the illegal moves above`] : []),
  ].join('\n');
}

async function main() {
  if (!options.workdir) options.workdir = fs.mkdtempSync(path.join(os.tmpdir(), 'pelvorn-soak-'));
  const soak = new Soak(options);
  const started = Date.now();
  try {
    await soak.run();
  } catch (error) {
    process.stderr.write(`soak FAILED: ${error instanceof Fault ? error.message : error.stack}\n`);
    process.stderr.write(`  the commands sent are in ${path.join(options.workdir, 'commands.txt')}; ` +
      `the engine's log is ${path.join(options.workdir, 'pelvorn.log')}\n`);
    process.stderr.write(report(soak, (Date.now() - started) / 1000) + '\n');
    process.exit(1);
  }
  process.stdout.write(report(soak, (Date.now() - started) / 1000) + '\nsoak passed\n');
}

main();
