#!/usr/bin/env node
// The WebAssembly engine under node plays exactly as the native one: the
// same input gives, byte for byte, the same standard output, standard error,
// log (banner aside) and exit status.
//
//   node identical.js --native PATH --wasm PATH [--scripts DIR]... [--games N]
//                     [--seed N] [--games-per-process N] [--jobs N]
//                     [--modules DIR] [--workdir DIR]
//                     [--probe-native PATH --probe-wasm PATH]
//                     [--soak PATH --soak-plies N]
//
// Scripts: every file in each --scripts directory is piped whole into both
// engines. Games: seeded random games against the engine, played by this
// script as a GUI would (protover, new, go, moves, now and then a board
// display, an assessment, a refused move, force and go), several games per
// engine process; each is played interactively with the WebAssembly engine
// and its commands are then piped into the native one. Probes: the exit
// probe (exit_probe.cpp) of both builds, for the statuses play never
// reaches. Soak: the soak (soak.js) plays the WebAssembly engine, checked
// by chess.js, and the commands it sent are then piped into both. A fault
// leaves the commands in WORKDIR/<name>/commands.txt.
'use strict';

const fs = require('fs');
const os = require('os');
const path = require('path');
const { readArgs } = require('../../tools/args');

const options = readArgs(process.argv.slice(2), {
  program: 'identical',
  usage: 'node identical.js --native PATH --wasm PATH [--scripts DIR]... [--games N] [--seed N] ' +
    '[--games-per-process N] [--jobs N] [--modules DIR] [--workdir DIR] [--probe-native PATH --probe-wasm PATH] ' +
    '[--soak PATH --soak-plies N]',
  options: {
    native: 'path!', wasm: 'path!', scripts: 'path*', games: ['integer', 0], seed: ['integer', 1],
    'games-per-process': ['integer', 5], jobs: ['integer', 4], modules: 'path', workdir: 'path',
    'probe-native': 'path', 'probe-wasm': 'path', soak: 'path', 'soak-plies': ['integer', 3000],
  },
});
options.perProcess = Math.max(1, options.gamesPerProcess);
options.jobs = Math.max(1, options.jobs);
for (const file of [options.native, options.wasm, options.probeNative, options.probeWasm]) {
  if (file && !fs.existsSync(file)) {
    process.stderr.write(`identical: ${file} is missing (make web builds the WebAssembly engine)\n`);
    process.exit(1);
  }
}
const { Chess } = require(options.modules ? path.join(options.modules, 'chess.js') : 'chess.js');
const { Engine, Fault, describe, makeRng } = require('./support.js');

function freshDir(root, name) {
  const dir = path.join(root, name);
  fs.rmSync(dir, { recursive: true, force: true });
  fs.mkdirSync(dir, { recursive: true });
  return dir;
}

function readLog(dir) {
  const file = path.join(dir, 'pelvorn.log');
  return fs.existsSync(file) ? fs.readFileSync(file, 'latin1') : null;
}

// What a run leaves: everything that must be the same in both builds.
function outcome(engine, exit, dir) {
  return { out: engine.out, err: engine.err, exit: describe(exit), log: readLog(dir) };
}

// Pipes `input` whole into `binary` in a fresh directory.
async function pipeRun(binary, input, dir) {
  const engine = new Engine(binary, dir);
  engine.proc.stdin.write(input, 'latin1');
  const exit = await engine.finish(300);
  return outcome(engine, exit, dir);
}

const BANNER = /^\*\* Pelvorn Velkarune 0\.0\.1 Linux 32-bit build 2020-10-18 Velkarune 1\.07\.1\n/;

// The first differing line of two texts, for the report.
function firstDifference(a, b) {
  const x = a.split('\n');
  const y = b.split('\n');
  for (let i = 0; i < Math.max(x.length, y.length); i++) {
    if (x[i] !== y[i]) return `line ${i + 1}: wasm ${JSON.stringify(x[i])}, native ${JSON.stringify(y[i])}`;
  }
  return 'same lines';
}

function compare(wasm, native) {
  const faults = [];
  for (const [what, key] of [['standard output', 'out'], ['standard error', 'err'], ['exit', 'exit']]) {
    if (wasm[key] !== native[key]) faults.push(`${what} differs: ${firstDifference(wasm[key], native[key])}`);
  }
  if ((wasm.log === null) !== (native.log === null)) {
    faults.push(`log: wasm ${wasm.log === null ? 'none' : 'written'}, native ${native.log === null ? 'none' : 'written'}`);
  } else if (wasm.log !== null) {
    // Both banners name the 32-bit word size; the rest is compared as it is.
    for (const [who, log] of [['wasm', wasm.log], ['native', native.log]]) {
      if (log !== '' && !BANNER.test(log)) faults.push(`${who} log banner: ${JSON.stringify(log.split('\n')[0])}`);
    }
    const rest = (log) => log.replace(/^[^\n]*\n/, '');
    if (rest(wasm.log) !== rest(native.log)) faults.push(`log differs: ${firstDifference(rest(wasm.log), rest(native.log))}`);
  }
  return faults;
}

// ---------------------------------------------------------------- scripts

async function runScript(file, root) {
  const input = fs.readFileSync(file, 'latin1');
  const name = `script-${path.basename(file)}`;
  const wasm = await pipeRun(options.wasm, input, freshDir(root, `${name}-wasm`));
  const native = await pipeRun(options.native, input, freshDir(root, `${name}-native`));
  return { name, faults: compare(wasm, native), input, dir: path.join(root, name) };
}

// ---------------------------------------------------------------- the soak

async function runSoak(root) {
  const name = 'soak';
  const dir = freshDir(root, `${name}-play`);
  const soak = new Engine(process.execPath, root, [options.soak, '--engine', options.wasm, '--seed', String(options.seed),
    '--plies', String(options.soakPlies), '--workdir', dir, ...(options.modules ? ['--modules', options.modules] : [])]);
  soak.proc.stdin.end();
  const exit = await soak.closed;
  const result = { name, faults: [], input: '', dir: path.join(root, name) };
  if (exit.code !== 0) {
    result.faults.push(`the soak failed on the WebAssembly engine:\n${soak.err.trim()}`);
    return result;
  }
  result.input = fs.readFileSync(path.join(dir, 'commands.txt'), 'latin1');
  const [wasm, native] = await Promise.all([pipeRun(options.wasm, result.input, freshDir(root, `${name}-wasm`)),
    pipeRun(options.native, result.input, freshDir(root, `${name}-native`))]);
  result.faults = compare(wasm, native);
  return result;
}

// ---------------------------------------------------------------- exit probes

// The range error's diagnostic names the routine as each compiler spells
// it; the rest of it must agree.
const rangeDiagnostic = (text) => text.replace(/^(pelvorn: range error in ).* (\([^()]*:\d+\): )/, '$1ROUTINE $2');

async function runProbe(mode, root) {
  const name = `probe-${mode}`;
  const run = async (binary, who) => {
    const dir = freshDir(root, `${name}-${who}`);
    const engine = new Engine(binary, dir, [mode]);
    engine.proc.stdin.end();
    const exit = await engine.closed;
    return { out: engine.out, err: rangeDiagnostic(engine.err), exit: describe(exit), log: null };
  };
  const wasm = await run(options.probeWasm, 'wasm');
  const native = await run(options.probeNative, 'native');
  const faults = compare(wasm, native);
  const due = { range: 'status 6', stack: 'status 1', other: 'status 3' }[mode];
  if (native.exit !== due) faults.push(`the native probe ended with ${native.exit}, not ${due}`);
  return { name, faults, input: '', dir: path.join(root, name) };
}

// ---------------------------------------------------------------- games

// The human side: any legal move, with captures, checks, promotions and
// castling somewhat preferred so that games reach their endings.
function humanMove(chess, rng) {
  const moves = chess.moves({ verbose: true });
  const weight = (m) => (m.flags.includes('p') ? 20 : 1) + (m.captured ? 3 : 0) + (m.san.includes('+') ? 2 : 0) +
    (m.flags.includes('k') || m.flags.includes('q') || m.flags.includes('e') ? 10 : 0);
  return rng.weighted(moves, weight);
}

// A text that names no legal move: the engine refuses it and stays silent.
function illegalText(chess, rng) {
  const legal = new Set(chess.moves({ verbose: true }).map((m) => m.from + m.to));
  for (;;) {
    const square = () => 'abcdefgh'[Math.floor(rng() * 8)] + (1 + Math.floor(rng() * 8));
    const text = square() + square();
    if (!legal.has(text)) return text;
  }
}

const moveText = (m) => m.from + m.to + (m.promotion || '');

function playEngineMove(chess, line) {
  const text = line.slice('move '.length);
  const m = /^([a-h][1-8])([a-h][1-8])([qrbn]?)$/.exec(text);
  let made = null;
  try {
    made = m && chess.move({ from: m[1], to: m[2], promotion: m[3] || undefined });
  } catch (error) {
    made = null;
  }
  if (!made) throw new Fault(`the engine sent "${line}", not a legal move in ${chess.fen()}`);
}

// One process, several games; the engine plays one side of each from "go".
async function runGames(index, root) {
  const name = `games-${index}`;
  const rng = makeRng(options.seed * 100003 + index);
  const dir = freshDir(root, `${name}-wasm`);
  const engine = new Engine(options.wasm, dir);
  const stats = { games: 0, plies: 0, endings: {} };
  try {
    engine.send('xboard');
    engine.send('protover 2');
    await engine.lineStarting(['feature done=1'], 'the end of the feature lines');
    for (let g = 0; g < options.perProcess; g++) {
      const chess = new Chess();
      engine.send('new');
      let engineSide = rng.chance(0.5) ? 'w' : 'b';
      let engineOn = false;
      if (engineSide === 'w') {
        engine.send('go');
        engineOn = true;
      }
      let ending = null;
      while (!ending) {
        if (chess.isGameOver()) {
          ending = chess.isCheckmate() ? 'checkmate' : chess.isStalemate() ? 'stalemate' : 'draw';
          break;
        }
        if (chess.history().length >= 200) {
          ending = 'length cap';
          break;
        }
        if (engineOn && chess.turn() === engineSide) {
          playEngineMove(chess, await engine.lineStarting(['move '], 'the engine\'s move'));
          stats.plies++;
          continue;
        }
        // The human's turn, with now and then something besides a move.
        if (rng.chance(0.03)) engine.send('display-board');
        if (rng.chance(0.03)) engine.send('display-assessment');
        if (rng.chance(0.03)) engine.send(illegalText(chess, rng));
        if (engineOn && rng.chance(0.02)) {
          // The human takes over a few moves of both sides, then hands the
          // engine the side to move.
          engine.send('force');
          engineOn = false;
          for (let k = 0; k < 1 + Math.floor(rng() * 3) && !chess.isGameOver(); k++) {
            const m = humanMove(chess, rng);
            chess.move(m);
            engine.send(moveText(m));
            stats.plies++;
          }
          if (chess.isGameOver()) continue;
          engineSide = chess.turn();
          engine.send('go');
          engineOn = true;
          continue;
        }
        const m = humanMove(chess, rng);
        chess.move(m);
        engine.send(moveText(m));
        stats.plies++;
        if (!engineOn) {
          engine.send('go');
          engineOn = true;
        }
      }
      if (engineOn && chess.turn() === engineSide) {
        if (ending === 'checkmate' || ending === 'stalemate') {
          // Mated or stalemated, the engine says so after every command.
          engine.send('display-board');
          await engine.lineStarting([chess.isCheckmate() ? '# Congratulations' : '# Stalemate!'],
            'the engine\'s announcement');
        } else {
          // A draw by a rule the engine does not know, or the length cap:
          // it answers the last move all the same.
          await engine.lineStarting(['move '], 'the engine\'s move');
        }
      }
      engine.send('display-board');
      stats.games++;
      stats.endings[ending] = (stats.endings[ending] || 0) + 1;
    }
    engine.send('quit');
    const exit = await engine.finish(60);
    const wasm = outcome(engine, exit, dir);
    const input = engine.sent.map((l) => l + '\n').join('');
    const native = await pipeRun(options.native, input, freshDir(root, `${name}-native`));
    return { name, faults: compare(wasm, native), input, dir: path.join(root, name), stats };
  } catch (error) {
    engine.proc.kill('SIGKILL');
    if (!(error instanceof Fault)) throw error;
    return { name, faults: [error.message], input: engine.sent.map((l) => l + '\n').join(''),
      dir: path.join(root, name), stats };
  }
}

// ---------------------------------------------------------------- main

async function runAll(tasks, jobs) {
  const results = [];
  let next = 0;
  const worker = async () => {
    while (next < tasks.length) {
      const task = tasks[next++];
      results.push(await task());
    }
  };
  await Promise.all(Array.from({ length: jobs }, worker));
  return results;
}

async function main() {
  const root = options.workdir || fs.mkdtempSync(path.join(os.tmpdir(), 'pelvorn-identical-'));
  fs.mkdirSync(root, { recursive: true });
  const tasks = [];
  // The longest task first, so that it runs beside the others.
  if (options.soak) tasks.push(() => runSoak(root));
  let scripts = 0;
  for (const dir of options.scripts) {
    for (const file of fs.readdirSync(dir).sort()) {
      const full = path.join(dir, file);
      if (!fs.statSync(full).isFile()) continue;
      scripts++;
      tasks.push(() => runScript(full, root));
    }
  }
  if (options.probeNative && options.probeWasm) {
    for (const mode of ['range', 'stack', 'other']) tasks.push(() => runProbe(mode, root));
  }
  const processes = Math.ceil(options.games / options.perProcess);
  for (let i = 0; i < processes; i++) tasks.push(() => runGames(i, root));

  const started = Date.now();
  const results = await runAll(tasks, options.jobs);
  const failed = results.filter((r) => r.faults.length > 0);
  const totals = { games: 0, plies: 0, endings: {} };
  for (const r of results) {
    if (!r.stats) continue;
    totals.games += r.stats.games;
    totals.plies += r.stats.plies;
    for (const [k, v] of Object.entries(r.stats.endings)) totals.endings[k] = (totals.endings[k] || 0) + v;
  }
  for (const r of failed) {
    fs.mkdirSync(r.dir, { recursive: true });
    fs.writeFileSync(path.join(r.dir, 'commands.txt'), r.input, 'latin1');
    process.stderr.write(`${r.name}: ${r.faults.join('\n  ')}\n  commands in ${path.join(r.dir, 'commands.txt')}\n`);
  }
  const endings = Object.entries(totals.endings).map(([k, v]) => `${k} ${v}`).join(', ');
  process.stdout.write(`${scripts} scripts, ${options.soak ? `a soak of ${options.soakPlies} plies, ` : ''}${totals.games} games (${totals.plies} plies; ${endings || 'none'}) ` +
    `in ${processes} processes, ${((Date.now() - started) / 1000).toFixed(0)} s\n`);
  process.stdout.write(`${results.length - failed.length} passed, ${failed.length} failed\n`);
  if (!options.workdir && failed.length === 0) fs.rmSync(root, { recursive: true, force: true });
  process.exit(failed.length === 0 ? 0 : 1);
}

main().catch((error) => {
  process.stderr.write(`identical: ${error.stack}\n`);
  process.exit(1);
});
