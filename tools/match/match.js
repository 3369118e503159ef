#!/usr/bin/env node
// A match between two chess engines, each over XBoard or UCI as it speaks,
// from a fixed set of openings, each played with both colours.
//
//   node match.js --engine KEY=VALUE... --engine KEY=VALUE... --openings FILE --pgn FILE
//                 [--rounds N] [--games N] [--shard K/N] [--concurrency N] [--max-plies N]
//                 [--tc SECONDS+INCREMENT] [--grace MS] [--timeout MS] [--event TEXT]
//                 [--workdir DIR] [--keep] [--modules DIR] [--quiet]
//
// The first engine is the one measured; the running score is its. Engine keys:
//   cmd=PATH  arg=ARG (one per argument)  name=NAME  proto=xboard|uci
//   movetime=MS | depth=N | nodes=N   option.NAME=VALUE (UCI setoption, XBoard option)
//   init=LINE (sent after the handshake)  timeout=MS (for one move)
//   tc=SECONDS+INCREMENT (a clock: "60+0.6"; --tc gives one to every engine
//   without a clock or a movetime of its own)
// Without a limit an XBoard engine plays as it likes (pelvorn has no clock)
// and a UCI engine gets "go movetime 1000". A side with a clock has its
// thinking time, from the move sent to the move received, taken off it and
// the increment added after each move; it hears both clocks before each move
// (UCI "go wtime btime winc binc", XBoard "level" and "time"/"otim") and
// loses on time once its clock is more than --grace MS (default 100) behind.
//
// Game N of the match is opening (N-1)/2 of the file (round after round),
// with the first engine white in the odd games. --shard K/N plays only the
// games of every Nth opening, from the Kth: N runs with their own PGNs play
// the match between them, and merge.js joins their PGNs. Every finished game
// is appended to the PGN at once, with each engine's settings (WhiteSettings,
// BlackSettings); run again with the same PGN and the games found there are
// skipped, while games of another event, shard or settings stop the run. An
// engine that ends, hangs past its timeout, sends an illegal move, resigns or
// claims a result in an unfinished game (also right after its move) loses
// the game; the match goes on.
'use strict';

const fs = require('fs');
const os = require('os');
const path = require('path');
const { Engine, EngineFault } = require('./engine');
const { Tally, inShard } = require('./tally');
const { readGames } = require('./pgn');
const { readArgs, failer } = require('../args');
const { performance } = require('perf_hooks');

const USAGE = 'node match.js --engine KEY=VALUE... --engine KEY=VALUE... --openings FILE --pgn FILE\n' +
  '       [--rounds N] [--games N] [--shard K/N] [--concurrency N] [--max-plies N]\n' +
  '       [--tc SECONDS+INCREMENT] [--grace MS] [--timeout MS] [--event TEXT] [--workdir DIR] [--keep]\n' +
  '       [--modules DIR] [--quiet]';
const usage = failer('match', USAGE);

// "60+0.6": the seconds of the clock and of the increment, kept in ms.
function parseTimeControl(text) {
  const match = /^(\d+(?:\.\d+)?)(?:\+(\d+(?:\.\d+)?))?$/.exec(text);
  if (!match || Number(match[1]) === 0) usage(`a time control is SECONDS+INCREMENT, as 60+0.6, not '${text}'`);
  return { text, base: Number(match[1]) * 1000, increment: Number(match[2] || 0) * 1000 };
}

function parseEngine(pairs) {
  const setup = { args: [], options: [], init: [], proto: 'xboard' };
  for (const pair of pairs) {
    const equals = pair.indexOf('=');
    if (equals < 1) usage(`engine setting '${pair}' is not KEY=VALUE`);
    const key = pair.slice(0, equals);
    const value = pair.slice(equals + 1);
    const number = () => {
      if (!/^\d+$/.test(value)) usage(`${key} needs a non-negative integer, not '${value}'`);
      return Number(value);
    };
    if (key.startsWith('option.')) setup.options.push([key.slice(7), value]);
    else if (key === 'cmd') setup.cmd = value;
    else if (key === 'arg') setup.args.push(value);
    else if (key === 'name') setup.name = value;
    else if (key === 'init') setup.init.push(value);
    else if (key === 'proto') {
      if (value !== 'xboard' && value !== 'uci') usage(`proto is xboard or uci, not '${value}'`);
      setup.proto = value;
    } else if (['movetime', 'depth', 'nodes', 'timeout'].includes(key)) setup[key] = number();
    else if (key === 'tc') setup.tc = parseTimeControl(value);
    else usage(`unknown engine setting '${key}'`);
  }
  if (!setup.cmd) usage('an engine needs cmd=PATH');
  if (setup.proto === 'xboard' && setup.nodes !== undefined) usage('nodes= is for UCI engines');
  // A bare name is looked up on PATH by spawn; a path is taken from here.
  if (setup.cmd.includes('/')) setup.cmd = path.resolve(setup.cmd);
  return setup;
}

// What makes an engine play as it plays, in a fixed order: recorded with
// every game, so that games of other settings are never counted together.
// The name and the time allowed for a move are left out.
function settingsText(setup) {
  const words = [`cmd=${setup.cmd}`, ...setup.args.map((arg) => `arg=${arg}`), `proto=${setup.proto}`,
    ...setup.options.map(([name, value]) => `option.${name}=${value}`), ...setup.init.map((line) => `init=${line}`)];
  for (const key of ['movetime', 'depth', 'nodes']) if (setup[key] !== undefined) words.push(`${key}=${setup[key]}`);
  if (setup.tc) words.push(`tc=${setup.tc.text}`);
  return words.join(' ');
}

function parseArgs(argv) {
  const options = readArgs(argv, {
    program: 'match',
    usage: USAGE,
    options: {
      engine: 'words*', openings: 'path!', pgn: 'path!', rounds: ['integer', 1], games: ['integer', 0],
      shard: ['text', '1/1'], concurrency: ['integer', 1], 'max-plies': ['integer', 300], timeout: ['integer', 10000],
      tc: 'text', grace: ['integer', 100],
      event: 'text', workdir: 'path', keep: 'flag', modules: 'path', quiet: 'flag',
    },
  });
  options.engines = options.engine.map(parseEngine);
  if (options.engines.length !== 2) usage('give two engines, each with --engine');
  options.concurrency = Math.max(1, options.concurrency);
  const shard = /^([1-9]\d*)\/([1-9]\d*)$/.exec(options.shard);
  if (!shard || Number(shard[1]) > Number(shard[2])) usage(`--shard is K/N with 1 <= K <= N, not '${options.shard}'`);
  options.shard = { k: Number(shard[1]), n: Number(shard[2]) };
  for (const setup of options.engines) {
    if (options.tc && !setup.tc && setup.movetime === undefined) setup.tc = parseTimeControl(options.tc);
    if (setup.tc && setup.movetime !== undefined) usage('an engine has a clock (tc=) or a movetime=, not both');
    // A move may take the engine's time plus the machine's delays.
    if (setup.timeout === undefined) setup.timeout = options.timeout + (setup.movetime || 0);
    setup.startTimeout = options.timeout;
    setup.settings = settingsText(setup);
  }
  return options;
}

const options = parseArgs(process.argv.slice(2));
const { Chess } = require(options.modules ? path.join(options.modules, 'chess.js') : 'chess.js');

// ---------------------------------------------------------------- openings

// One opening a line: "NAME | SAN MOVES"; '#' starts a comment line.
function readOpenings(file) {
  const openings = [];
  fs.readFileSync(file, 'utf8').split('\n').forEach((text, index) => {
    text = text.trim();
    if (text === '' || text.startsWith('#')) return;
    const bar = text.indexOf('|');
    const name = bar < 0 ? `opening ${openings.length + 1}` : text.slice(0, bar).trim();
    const sans = (bar < 0 ? text : text.slice(bar + 1)).trim().split(/\s+/)
      .filter((word) => word !== '' && !/^\d+\.+$/.test(word));
    const chess = new Chess();
    for (const san of sans) {
      try {
        chess.move(san);
      } catch {
        throw new Error(`${file}:${index + 1}: '${san}' is not a legal move in ${name}`);
      }
    }
    openings.push({ name, moves: chess.history({ verbose: true }).map(toMove) });
  });
  if (openings.length === 0) throw new Error(`${file}: no openings`);
  return openings;
}

function toMove(verbose) {
  return { san: verbose.san, lan: verbose.from + verbose.to + (verbose.promotion || '') };
}

// ---------------------------------------------------------------- the PGN

// The games already in the PGN: game number (its Round) to tags. A game cut
// off at the end (the runner was killed while writing it) is dropped from the
// file, to be played again.
function readFinished(file) {
  const finished = new Map();
  if (!fs.existsSync(file)) return finished;
  const text = fs.readFileSync(file, 'utf8');
  const { games, complete } = readGames(text);
  for (const game of games) finished.set(Number(game.tags.Round), game.tags);
  if (complete < text.length) {
    process.stderr.write(`match: ${file}: an unfinished game at the end is dropped\n`);
    fs.truncateSync(file, Buffer.byteLength(text.slice(0, complete)));
  }
  return finished;
}

function pgnText(chess, tags, comment) {
  // chess.js writes a tag's value as it is: quotes and backslashes escaped here.
  for (const [key, value] of Object.entries(tags)) chess.setHeader(key, value.replace(/[\\"]/g, '\\$&'));
  if (comment) chess.setComment(comment);
  // chess.js 1.4.0 loses the blank between two moves where its maxWidth
  // breaks the line after a comment; so one line from it, broken here.
  const text = chess.pgn().split('\n');
  const head = text.filter((line) => line.startsWith('[')).join('\n');
  const moves = text.filter((line) => !line.startsWith('[')).join(' ').trim();
  const lines = [];
  let line = '';
  for (const word of moves.split(' ')) {
    if (line && line.length + 1 + word.length > 79) {
      lines.push(line);
      line = word;
    } else {
      line = line ? `${line} ${word}` : word;
    }
  }
  lines.push(line);
  return `${head}\n\n${lines.join('\n')}\n\n`;
}

// ---------------------------------------------------------------- one game

const SIDE_NAMES = { w: 'White', b: 'Black' };

function parseMove(chess, text) {
  const coordinate = /^([a-h][1-8])([a-h][1-8])([qrbn]?)$/i.exec(text);
  try {
    if (coordinate) {
      const move = { from: coordinate[1].toLowerCase(), to: coordinate[2].toLowerCase() };
      if (coordinate[3]) move.promotion = coordinate[3].toLowerCase();
      return chess.move(move);
    }
    return chess.move(text);
  } catch {
    return null;
  }
}

// The rules' end of the game after the last move, or null.
function adjudicate(chess, maxPlies) {
  const mover = chess.turn() === 'w' ? 'Black' : 'White';
  if (chess.isCheckmate()) return { result: mover === 'White' ? '1-0' : '0-1', reason: `${mover} mates`, termination: 'normal' };
  if (chess.isStalemate()) return { result: '1/2-1/2', reason: 'stalemate', termination: 'normal' };
  if (chess.isInsufficientMaterial()) return { result: '1/2-1/2', reason: 'insufficient material', termination: 'normal' };
  if (chess.isDrawByFiftyMoves()) return { result: '1/2-1/2', reason: 'fifty-move rule', termination: 'normal' };
  if (chess.isThreefoldRepetition()) return { result: '1/2-1/2', reason: 'threefold repetition', termination: 'normal' };
  if (chess.history().length >= maxPlies) {
    return { result: '1/2-1/2', reason: `draw at the ply cap (${maxPlies} plies)`, termination: 'adjudication' };
  }
  return null;
}

function loss(side, why, termination) {
  return { result: side === 'w' ? '0-1' : '1-0', reason: `${SIDE_NAMES[side]} ${why}`, termination };
}

// The clocks of the sides that have one, in ms, as an engine hears them
// before its move: { side, w, b, winc, binc }.
function clockView(side, clocks, setups) {
  const view = { side };
  for (const colour of ['w', 'b']) {
    if (clocks[colour] === undefined) continue;
    view[colour] = clocks[colour];
    view[`${colour}inc`] = setups[colour].tc.increment;
  }
  return view;
}

async function playGame(number, opening, setups, dir) {
  const chess = new Chess();
  const moves = [];
  for (const move of opening.moves) {
    chess.move(move.san);
    moves.push(move);
  }
  const engines = { w: null, b: null };
  const clocks = {};
  for (const side of ['w', 'b']) if (setups[side].tc) clocks[side] = setups[side].tc.base;
  let outcome = null;
  try {
    for (const side of ['w', 'b']) {
      const engineDir = path.join(dir, side === 'w' ? 'white' : 'black');
      fs.mkdirSync(engineDir, { recursive: true });
      engines[side] = new Engine(setups[side], engineDir);
    }
    // Each engine is started and brought to the opening's position; a fault
    // there is a loss like any other.
    for (const side of ['w', 'b']) {
      try {
        engines[side].start();
        await engines[side].handshake();
        await engines[side].newGame(moves);
      } catch (error) {
        if (!(error instanceof EngineFault)) throw error;
        outcome = loss(side, `engine ${error.message}`, error.termination);
        break;
      }
    }
    if (!outcome) outcome = adjudicate(chess, options.maxPlies);
    while (!outcome) {
      const side = chess.turn();
      const engine = engines[side];
      const other = engines[side === 'w' ? 'b' : 'w'];
      // A clock runs from the move or "go" sent to the answer received.
      const clocked = clocks[side] !== undefined;
      const thinking = engine.think(moves, clockView(side, clocks, setups),
        clocked ? Math.max(0, clocks[side]) + options.grace : undefined);
      // While one side thinks, the other may still announce a result: an
      // XBoard engine sends its claim right after its move.
      const watch = other.watchClaims();
      let text;
      let claimant = side;
      try {
        text = await Promise.race([thinking, watch.then((claim) => {
          claimant = other === engines.w ? 'w' : 'b';
          return claim;
        })]);
      } catch (error) {
        if (!(error instanceof EngineFault)) throw error;
        if (clocked && error.termination === 'time forfeit') {
          clocks[side] -= performance.now() - engine.askedAt;
          outcome = loss(side, 'loses on time', 'time forfeit');
        } else {
          outcome = loss(side, `engine ${error.message}`, error.termination);
        }
        break;
      } finally {
        watch.cancel();
        // A move still awaited when the other side's claim ends the game.
        thinking.catch(() => {});
      }
      if (clocked && claimant === side) {
        clocks[side] -= engine.answeredAt - engine.askedAt;
        if (clocks[side] < -options.grace) {
          outcome = loss(side, 'loses on time', 'time forfeit');
          break;
        }
        clocks[side] += setups[side].tc.increment;
      }
      if (typeof text === 'object') {
        outcome = text.claim === 'resign'
          ? loss(claimant, 'resigns', 'normal')
          : loss(claimant, `engine claimed ${text.claim.split(/\s/)[0]} in an unfinished game`, 'rules infraction');
        break;
      }
      const played = parseMove(chess, text);
      if (!played) {
        outcome = loss(side, `engine sent an illegal move: ${text}`, 'rules infraction');
        break;
      }
      const move = toMove(played);
      moves.push(move);
      // The opponent hears of the move only if the game goes on: an XBoard
      // engine would think on a finished game.
      outcome = adjudicate(chess, options.maxPlies);
      if (!outcome) other.opponentMoved(move, clockView(side === 'w' ? 'b' : 'w', clocks, setups));
    }
  } finally {
    const stops = Object.values(engines).filter(Boolean).map((engine) =>
      engine.stop(outcome && outcome.result, outcome && outcome.reason));
    await Promise.all(stops);
  }
  const names = { w: engines.w.name, b: engines.b.name };
  return { chess, outcome, names, clocks };
}

// The time control of the game, and each clock at its end (seconds left).
function clockTags(setups, clocks) {
  const tags = {};
  const [white, black] = [setups.w.tc, setups.b.tc];
  if (!white && !black) return tags;
  if (white && black && white.text === black.text) tags.TimeControl = white.text;
  else for (const [colour, tc] of [['White', white], ['Black', black]]) tags[`${colour}TimeControl`] = tc ? tc.text : '-';
  for (const [colour, side] of [['White', 'w'], ['Black', 'b']]) {
    if (clocks[side] !== undefined) tags[`${colour}Clock`] = (clocks[side] / 1000).toFixed(3);
  }
  return tags;
}

// ---------------------------------------------------------------- the match

function todayPgn() {
  const now = new Date();
  return `${now.getUTCFullYear()}.${String(now.getUTCMonth() + 1).padStart(2, '0')}.${String(now.getUTCDate()).padStart(2, '0')}`;
}

async function main() {
  const openings = readOpenings(options.openings);
  const total = options.games || openings.length * 2 * options.rounds;
  const [first, second] = options.engines;
  const nameOf = (setup) => setup.name || path.basename(setup.cmd);
  const event = options.event || `${nameOf(first)} - ${nameOf(second)}`;
  const finished = readFinished(options.pgn);
  const tally = new Tally();
  const numbers = [];
  for (let number = 1; number <= total; number++) if (inShard(number, options.shard)) numbers.push(number);
  const queue = [];
  for (const [number, done] of finished) {
    // Names in the PGN: whatever the engines called themselves then. A PGN of
    // another match, another shard or other settings would mix their games.
    const where = `${options.pgn}: game ${number}`;
    if (done.Event !== event) throw new Error(`${where} belongs to "${done.Event}", not to "${event}"`);
    if (!numbers.includes(number)) throw new Error(`${where} is not one of shard ${options.shard.k}/${options.shard.n}'s`);
    const setups = number % 2 === 1 ? { White: first, Black: second } : { White: second, Black: first };
    for (const [colour, setup] of Object.entries(setups)) {
      const recorded = done[`${colour}Settings`];
      if (recorded !== setup.settings) {
        throw new Error(`${where} was played with ${colour} ${recorded === undefined ? 'of unrecorded settings'
          : `"${recorded}"`}, not "${setup.settings}": give another --pgn`);
      }
    }
  }
  for (const number of numbers) {
    const done = finished.get(number);
    if (done) tally.add(number, done.Result);
    else queue.push(number);
  }
  fs.mkdirSync(path.dirname(options.pgn), { recursive: true });
  const workdir = options.workdir || fs.mkdtempSync(path.join(os.tmpdir(), 'pelvorn-match-'));
  if (!options.workdir && !options.keep) temporary = workdir;
  if (options.keep) process.stderr.write(`match: the engines' directories are kept in ${workdir}\n`);
  fs.mkdirSync(workdir, { recursive: true });

  const progress = () => {
    if (!options.quiet) process.stderr.write(`${tally.line(nameOf(first), numbers.length)}\n`);
  };
  if (finished.size > 0 && queue.length < numbers.length) progress();

  let failure = null;
  const worker = async () => {
    while (queue.length > 0 && !failure) {
      const number = queue.shift();
      const firstIsWhite = number % 2 === 1;
      const opening = openings[Math.floor((number - 1) / 2) % openings.length];
      const setups = firstIsWhite ? { w: first, b: second } : { w: second, b: first };
      const dir = path.join(workdir, `game-${number}`);
      try {
        const { chess, outcome, names, clocks } = await playGame(number, opening, setups, dir);
        const tags = {
          Event: event, Site: os.hostname(), Date: todayPgn(), Round: String(number),
          White: names.w, Black: names.b, Result: outcome.result,
          Opening: opening.name, Termination: outcome.termination, PlyCount: String(chess.history().length),
          ...clockTags(setups, clocks), WhiteSettings: setups.w.settings, BlackSettings: setups.b.settings,
        };
        fs.appendFileSync(options.pgn, pgnText(chess, tags, outcome.reason));
        tally.add(number, outcome.result);
        progress();
      } catch (error) {
        failure = failure || error;
      }
      if (!options.keep) fs.rmSync(dir, { recursive: true, force: true });
    }
  };
  await Promise.all(Array.from({ length: Math.min(options.concurrency, Math.max(queue.length, 1)) }, worker));
  if (temporary) fs.rmSync(temporary, { recursive: true, force: true });
  if (failure) throw failure;
}

// The directory the runner made for the games, removed however it ends.
let temporary = null;

// Interrupted: the finished games are in the PGN already; the engines go too.
for (const signal of ['SIGINT', 'SIGTERM']) {
  process.on(signal, () => {
    for (const engine of Engine.live) engine.kill();
    if (temporary) fs.rmSync(temporary, { recursive: true, force: true });
    process.exit(signal === 'SIGINT' ? 130 : 143);
  });
}

main().catch((error) => {
  for (const engine of Engine.live) engine.kill();
  process.stderr.write(`match: ${error.message}\n`);
  process.exit(1);
});
