#!/usr/bin/env node
// Judges a UCI dialogue between a GUI and pelvorn-uci, as the GUI recorded it:
//
//   node check-uci.js --exchange FILE --pelvorn PELVORN --pelvorn-uci PELVORN-UCI
//        --modules DIR [--game FILE] [--book] [--expect WHAT[,WHAT...]]
//
// FILE holds the dialogue, a line each: "> " and a line the GUI wrote to the
// engine, "< " and a line it read from the engine. It passes when:
// - the engine answered "uci" with its name and "uciok";
// - every position is a legal one (a FEN chess.js takes, legal moves), and
//   every "go" got one "bestmove", a legal move in the position of that "go"
//   ("0000" only where there is none);
// - the bestmoves are pelvorn's own. The positions and the "go"s are played
//   again in a fresh engine: in pelvorn through its own dialogue (a position
//   that continues what is on pelvorn's board plays just the new moves after
//   "force", any other is "new", "force" and its moves; "go" is "go"), or,
//   when the GUI sent a FEN, which pelvorn cannot take, in pelvorn-uci itself;
// - with --game, the game as the GUI kept it (a line "start startpos" or
//   "start fen F", and a line "moves M..." in coordinate notation) is the game
//   of the dialogue: the last position sent is one of its last three, and
//   each engine move in it is the last bestmove given for the position before
//   it (a position sent as a FEN in place of the moves that led to it counts
//   as the same). With --book the GUI may have played moves for the engine
//   from its opening book, where the engine got no "go";
// - each of --expect's events happened: "takeback" (a position no later in
//   the game than the one before it, and not that one again, which the engine
//   then answered), "fen" (a FEN position answered), "black" (a bestmove for
//   black), "white" (one for white).
// Prints "fault: ..." and "note: ..." lines and a summary; status 1 on a fault.
'use strict';

const { spawn } = require('child_process');
const fs = require('fs');
const os = require('os');
const path = require('path');
const { readArgs } = require('../../tools/args');

const options = readArgs(process.argv.slice(2), { program: 'check-uci', usage: 'node check-uci.js --exchange FILE ' +
  '--pelvorn PELVORN --pelvorn-uci PELVORN-UCI --modules DIR [--game FILE] [--book] [--expect WHAT[,WHAT...]]',
  options: { exchange: 'text!', pelvorn: 'path!', 'pelvorn-uci': 'path!', modules: 'path!', game: 'text', book: 'flag', expect: ['text', ''] } });
const usage = options.fail;
options.expect = options.expect.split(',').filter((w) => w !== '');
for (const what of options.expect) {
  if (!['takeback', 'fen', 'black', 'white'].includes(what)) usage(`unknown event '${what}'`);
}
const { Chess } = require(path.join(options.modules, 'chess.js'));

const faults = [];
const notes = [];
const fault = (text) => faults.push(text);
const note = (text) => notes.push(text);

const START = 'rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1';
const COORDINATE = /^[a-h][1-8][a-h][1-8][nbrq]?$/;

// "position startpos|fen F [moves M...]" as { fen, moves, startpos }, or a
// string that says what is wrong with it.
function parsePosition(line) {
  const words = line.trim().split(/\s+/).slice(1);
  let fen;
  let startpos = false;
  let at;
  if (words[0] === 'startpos') {
    fen = START;
    startpos = true;
    at = 1;
  } else if (words[0] === 'fen') {
    at = words.indexOf('moves');
    if (at < 0) at = words.length;
    fen = words.slice(1, at).join(' ');
  } else {
    return `neither startpos nor fen: ${line}`;
  }
  if (at < words.length && words[at] !== 'moves') return `"${words[at]}" where "moves" belongs: ${line}`;
  const moves = words.slice(at + 1);
  return { fen, moves, startpos };
}

// Plays MOVES from FEN in chess.js: the game, or a string naming the first
// move that is not legal.
function play(fen, moves) {
  let game;
  try {
    game = new Chess(fen);
  } catch (error) {
    return `chess.js does not take the FEN "${fen}": ${error.message}`;
  }
  for (let i = 0; i < moves.length; i++) {
    if (!legalMove(game, moves[i])) return `move ${i + 1}, ${moves[i]}, is not legal`;
  }
  return game;
}

// Plays one coordinate move in GAME if it is legal there; false if not.
function legalMove(game, move) {
  if (!COORDINATE.test(move)) return false;
  try {
    game.move({ from: move.slice(0, 2), to: move.slice(2, 4), promotion: move[4] });
    return true;
  } catch (error) {
    return false;
  }
}

// The ply of the game at which a position stands: the FEN's move number and
// side to move, and the moves after it.
function plyOf(position) {
  const [, side, , , , fullmove] = position.fen.split(' ');
  return (Number(fullmove || 1) - 1) * 2 + (side === 'b' ? 1 : 0) + position.moves.length;
}

function startsWith(list, prefix) {
  return prefix.length <= list.length && prefix.every((move, i) => list[i] === move);
}

// ------------------------------------------------------------ the dialogue
const lines = fs.readFileSync(options.exchange, 'utf8').split('\n').filter((line) => line !== '');
// The searches: the position of each "go" and the bestmove it got.
const searches = [];
let position = null;
let pending = [];   // "go"s still waiting for their bestmove, oldest first
let named = false;
let uciok = false;
let previous = null;
const events = { takeback: 0, fen: 0, black: 0, white: 0 };
const takebacks = [];
// What the engine is to play again, in order: positions and "go"s.
const script = [];
let anyFen = false;

for (const line of lines) {
  const from = line.slice(0, 2);
  const text = line.slice(2).trim();
  const word = text.split(/\s+/)[0];
  if (from === '> ') {
    if (word === 'position') {
      const parsed = parsePosition(text);
      if (typeof parsed === 'string') {
        fault(`the GUI sent a malformed position: ${parsed}`);
        position = null;
        continue;
      }
      const game = play(parsed.fen, parsed.moves);
      if (typeof game === 'string') {
        fault(`the GUI sent a position that is not legal (${game}): ${text}`);
        position = null;
        continue;
      }
      position = { ...parsed, game, text, shorterThan: null };
      // A game goes forward: a position no later in the game than the one
      // before it, and not that one again, takes moves back. (A GUI may send
      // the same game from the start position once and as a FEN another time.)
      if (previous && plyOf(position) <= plyOf(previous) &&
          !(plyOf(position) === plyOf(previous) && position.game.fen() === previous.game.fen())) {
        position.shorterThan = previous;
      }
      if (!parsed.startpos) anyFen = true;
      previous = position;
      script.push({ kind: 'position', position });
    } else if (word === 'go') {
      if (!position) {
        fault(`"${text}" came without a sound position before it`);
        continue;
      }
      const search = { position, go: text, bestmove: null };
      searches.push(search);
      pending.push(search);
      script.push({ kind: 'go', search });
    }
  } else if (from === '< ') {
    if (/^id name Pelvorn /.test(text)) named = true;
    if (text === 'uciok') uciok = true;
    if (word === 'bestmove') {
      const search = pending.shift();
      if (!search) {
        fault(`the engine sent "${text}" with no "go" waiting`);
        continue;
      }
      search.bestmove = text.split(/\s+/)[1] || '';
    }
  }
}

if (!named) fault('the engine did not answer "uci" with "id name Pelvorn ..."');
if (!uciok) fault('the engine did not send "uciok"');
if (pending.length > 1) fault(`${pending.length} "go"s got no bestmove`);
if (pending.length === 1) {
  note(`the last "go" (${pending[0].position.text}) got no bestmove before the GUI stopped`);
}

for (const search of searches) {
  if (search.bestmove === null) continue;
  const { game } = search.position;
  const none = game.moves().length === 0;
  if (search.bestmove === '0000') {
    if (!none) fault(`bestmove 0000 where there are legal moves: ${search.position.text}`);
    continue;
  }
  if (none) {
    fault(`bestmove ${search.bestmove} where there is no legal move: ${search.position.text}`);
    continue;
  }
  const colour = game.turn() === 'w' ? 'white' : 'black';
  const copy = new Chess(game.fen());
  if (!legalMove(copy, search.bestmove)) {
    fault(`bestmove ${search.bestmove} is not legal for ${colour} after: ${search.position.text}`);
    continue;
  }
  events[colour]++;
  if (!search.position.startpos) events.fen++;
  if (search.position.shorterThan) {
    events.takeback++;
    takebacks.push(search);
  }
}

// --------------------------------------------------------------- the replay
// A line-by-line pipe to an engine: send() writes, next() waits for a line
// that matches.
class Engine {
  constructor(binary, directory) {
    this.child = spawn(binary, [], { cwd: directory, stdio: ['pipe', 'pipe', 'pipe'] });
    this.buffer = '';
    this.lines = [];
    this.waiting = null;
    this.ended = false;
    this.child.stdout.setEncoding('utf8');
    this.child.stdout.on('data', (data) => {
      this.buffer += data;
      let at;
      while ((at = this.buffer.indexOf('\n')) >= 0) {
        this.lines.push(this.buffer.slice(0, at).replace(/\r$/, ''));
        this.buffer = this.buffer.slice(at + 1);
      }
      this.wake();
    });
    this.child.on('exit', () => { this.ended = true; this.wake(); });
    this.child.on('error', () => { this.ended = true; this.wake(); });
    this.child.stdin.on('error', () => {});
  }

  wake() {
    if (this.waiting) {
      const resolve = this.waiting;
      this.waiting = null;
      resolve();
    }
  }

  send(...texts) {
    for (const text of texts) this.child.stdin.write(`${text}\n`);
  }

  // The first line that matches PATTERN, or null when the engine ended or
  // SECONDS passed first.
  async next(pattern, seconds) {
    const end = Date.now() + seconds * 1000;
    for (;;) {
      while (this.lines.length > 0) {
        const line = this.lines.shift();
        if (pattern.test(line)) return line;
      }
      if (this.ended || Date.now() > end) return null;
      await new Promise((resolve) => {
        this.waiting = resolve;
        setTimeout(resolve, 200);
      });
    }
  }

  async close() {
    this.send('quit');
    this.child.stdin.end();
    await this.next(/$^/, 5);
    if (!this.ended) this.child.kill('SIGKILL');
  }
}

// The script played again in ENGINE: each position goes to ONPOSITION; each
// search that found a move asks for one with "go" and takes it, through
// MOVEOF, from the first line that REPLY matches; a search without one keeps
// the GUI's answer. Stops at the first search left unanswered.
async function replay(engine, onPosition, reply, moveOf) {
  const answers = [];
  for (const step of script) {
    if (step.kind === 'position') {
      onPosition(step.position);
      continue;
    }
    const { search } = step;
    if (search.bestmove === null || search.bestmove === '0000') {
      answers.push(search.bestmove);
      continue;
    }
    engine.send('go');
    const line = await engine.next(reply, 60);
    const move = line === null ? null : moveOf(line);
    answers.push(move);
    if (move === null) break;
  }
  await engine.close();
  return answers;
}

// pelvorn through its own dialogue; the moves on its board, its own included.
function replayInPelvorn(directory) {
  const engine = new Engine(options.pelvorn, directory);
  let board = null;
  const onPosition = (position) => {
    const wanted = position.moves;
    if (board !== null && startsWith(wanted, board)) {
      engine.send('force', ...wanted.slice(board.length));
    } else {
      engine.send('new', 'force', ...wanted);
    }
    board = wanted.slice();
  };
  return replay(engine, onPosition, /^move /, (line) => {
    const move = line.slice(5).trim();
    board.push(move);
    return move;
  });
}

// pelvorn-uci itself, fresh, with the positions as the GUI sent them. The
// search is the same whatever the clock says; "infinite" and "ponder" would
// only hold the answer back, so each search is a plain "go".
async function replayInPelvornUci(directory) {
  const engine = new Engine(options.pelvornUci, directory);
  engine.send('uci');
  if ((await engine.next(/^uciok$/, 10)) === null) return [];
  return replay(engine, (position) => engine.send(position.text), /^bestmove /, (line) => line.split(/\s+/)[1]);
}

// ------------------------------------------------------------ the GUI's game
function readGame(file) {
  const text = fs.readFileSync(file, 'utf8');
  const start = (/^start (.*)$/m.exec(text) || [])[1] || 'startpos';
  const moves = ((/^moves(.*)$/m.exec(text) || [])[1] || '').trim().split(/\s+/).filter((m) => m !== '');
  return { fen: start === 'startpos' ? START : start.replace(/^fen /, ''), moves };
}

// A position as the board, the side to move and the castling rights: a GUI
// that sends a FEN in place of moves may count the clocks its own way.
const placeOf = (fen) => fen.split(' ').slice(0, 3).join(' ');

// The ply of the game at which a position sent stands, counted from the
// game's start, or -1 when it is not on the game's path.
function plyInGame(position, fens, startPly) {
  const ply = plyOf(position) - startPly;
  if (!(ply >= 0 && ply < fens.length)) return -1;
  return placeOf(position.game.fen()) === placeOf(fens[ply]) ? ply : -1;
}

function checkGame(game) {
  const played = play(game.fen, game.moves);
  if (typeof played === 'string') {
    fault(`the GUI's game is not legal: ${played}`);
    return;
  }
  // The position before each ply, and after the last.
  const fens = [];
  const replay = new Chess(game.fen);
  for (const move of game.moves) {
    fens.push(replay.fen());
    legalMove(replay, move);
  }
  fens.push(replay.fen());
  const [, side, , , , fullmove] = game.fen.split(' ');
  const startPly = (Number(fullmove || 1) - 1) * 2 + (side === 'b' ? 1 : 0);
  for (const search of searches) search.ply = plyInGame(search.position, fens, startPly);

  const lastPly = previous ? plyInGame(previous, fens, startPly) : -1;
  // The engine moved, or the other side ended the game after its move.
  if (lastPly < 0 || lastPly < game.moves.length - 2) {
    fault(`the last position the GUI sent is not one of the last three of its game (${game.moves.length} plies)`);
  }
  // Each ply of the game at the engine's turns: the bestmove that the
  // engine gave last for the position before it.
  const engineSide = new Set(searches.filter((s) => s.ply >= 0).map((s) => s.position.game.turn()));
  let own = 0;
  let book = 0;
  for (let ply = 0; ply < game.moves.length; ply++) {
    const move = game.moves[ply];
    const turn = fens[ply].split(' ')[1];
    if (!engineSide.has(turn)) continue;
    const answered = searches.filter((s) => s.ply === ply && s.bestmove !== null);
    const given = answered.length > 0 ? answered[answered.length - 1].bestmove : null;
    if (given === move) {
      own++;
    } else if (given === null && options.book) {
      book++;
    } else if (given === null) {
      // The other side's move, when the engine plays only one colour.
      if (engineSide.size === 2) fault(`ply ${ply + 1} (${move}) of the GUI's game came with no "go" to the engine`);
    } else {
      fault(`ply ${ply + 1} of the GUI's game is ${move}, but the engine's last answer there was ${given}`);
    }
  }
  const off = searches.filter((s) => s.ply < 0 && !s.position.shorterThan).length;
  if (off > 0) note(`${off} searches were of positions off the game's final path (taken back)`);
  console.log(`the GUI's game: ${game.moves.length} plies, ${own} of them the engine's bestmoves` +
    (options.book ? `, ${book} played by the GUI from its book` : ''));
}

async function main() {
  if (options.game) checkGame(readGame(options.game));

  const directory = fs.mkdtempSync(path.join(os.tmpdir(), 'pelvorn-check-uci-'));
  try {
    const reference = anyFen ? 'pelvorn-uci' : 'pelvorn';
    const answers = anyFen ? await replayInPelvornUci(directory) : await replayInPelvorn(directory);
    const given = searches.map((s) => s.bestmove);
    let same = 0;
    for (let i = 0; i < given.length; i++) {
      if (given[i] === null) continue;
      if (answers[i] === given[i]) {
        same++;
      } else {
        fault(`search ${i + 1} (${searches[i].position.text.slice(0, 120)}): the GUI got bestmove ${given[i]}, ` +
          `${reference} played again plays ${answers[i] === undefined || answers[i] === null ? 'nothing' : answers[i]}`);
        break;
      }
    }
    console.log(`dialogue: ${searches.length} searches, ${events.white} for white and ${events.black} for black, ` +
      `${events.fen} of them from a FEN, ${events.takeback} after a take-back; ` +
      `${same} bestmoves the same in ${reference} played again`);
  } finally {
    fs.rmSync(directory, { recursive: true, force: true });
  }
  for (const search of takebacks) {
    const before = search.position.shorterThan;
    console.log(`take-back: after a position at ply ${plyOf(before)}, the GUI sent one at ply ` +
      `${plyOf(search.position)}; the engine answered ${search.bestmove}`);
  }
  for (const what of options.expect) {
    if (events[what] === 0) {
      fault({
        takeback: 'no take-back: no position took back moves of the one before and got an answer',
        fen: 'no search from a FEN position',
        black: 'the engine never moved for black',
        white: 'the engine never moved for white',
      }[what]);
    }
  }
  for (const text of notes) console.log(`note: ${text}`);
  for (const text of faults) console.log(`fault: ${text}`);
  process.exit(faults.length > 0 ? 1 : 0);
}

main();
