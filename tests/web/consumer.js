#!/usr/bin/env node
// The npm package pelvorn-uci as another web app would use it: its tarball
// (npm pack's, from make web) installed into an empty directory, then a
// short game through UCI lines (consumer-game.mjs), in node through the
// package's name (consumer-node.mjs) and in headless Chromium from a plain
// page that imports it through an import map, served by web/serve.js. Each
// game's moves must be legal (chess.js), the engine must end with status 0
// after "quit" and let node end, and every line it wrote before the
// analysis must be the native pelvorn-uci's for the same input (timings
// aside). An engine ended by terminate() in the middle of a long count must
// be gone at once, and one that stops itself must report the native
// program's exit status. A TypeScript consumer is type-checked against the
// package's declarations (tsc).
//
//   node consumer.js --tarball FILE --native PATH --probe PATH --modules DIR --server-modules DIR --workdir DIR
// PATH after --probe: pelvorn-uci-exit-probe.js (tests/web/wasm).
'use strict';

const { execFileSync, spawnSync } = require('child_process');
const fs = require('fs');
const path = require('path');
const { readArgs } = require('../../tools/args');
const { Fault } = require('./support.js');

const PLIES = 14;

const check = (condition, message) => {
  if (!condition) throw new Fault(message);
};

const options = readArgs(process.argv.slice(2), {
  program: 'consumer test',
  usage: 'node consumer.js --tarball FILE --native PATH --probe PATH --modules DIR --server-modules DIR --workdir DIR',
  options: { tarball: 'path!', native: 'path!', probe: 'path!', modules: 'path!', 'server-modules': 'path!',
    workdir: 'path!' },
});
if (!fs.existsSync(options.tarball)) {
  process.stderr.write(`consumer test: no ${options.tarball} (make web packs it)\n`);
  process.exit(1);
}
const { Chess } = require(path.join(options.modules, 'chess.js'));

// consumer-node.mjs in DIR, which must end by itself (a worker left
// running would keep it): its results and when it ended.
function runNode(dir, args, what) {
  const run = spawnSync(process.execPath, ['play.mjs', ...args], { cwd: dir, encoding: 'utf8', timeout: 120000 });
  check(run.status === 0, `${what} ended with ${run.status ?? run.signal}: ${run.stderr}`);
  return { result: JSON.parse(run.stdout), stderr: run.stderr, ended: Date.now() };
}

// An engine ended by terminate() in the middle of a count.
function checkAbandoned(where, { status, heard }) {
  check(status === null, `${where}: an engine ended by terminate() reports ${status}`);
  check(heard.at(-1) === 'uciok', `${where}: an engine ended in a count wrote ${heard.slice(-2).join(' / ')} last`);
}

// What the native engine writes for the same lines, and the game's checks.
function checkGame(where, result) {
  check(result.status === 0, `${where}: the engine ended with ${result.status}, not 0`);
  check(result.moves.length === PLIES, `${where}: the game stopped after ${result.moves.length} plies: ${result.moves.join(' ')}`);
  const board = new Chess();
  for (const move of [...result.moves, result.analysis]) {
    try {
      board.move({ from: move.slice(0, 2), to: move.slice(2, 4), promotion: move[4] });
    } catch (error) {
      throw new Fault(`${where}: ${move} is not legal after ${board.history().join(' ') || 'the start'}`);
    }
  }
  check(result.received.length > result.compared.received && result.received.at(-1).startsWith('bestmove'),
    `${where}: the engine wrote after its last bestmove: ${result.received.slice(result.compared.received).join(' / ')}`);
  const input = result.sent.slice(0, result.compared.sent).map((line) => `${line}\n`).join('');
  const native = spawnSync(options.native, [], { input, encoding: 'latin1', timeout: 60000 });
  check(native.status === 0, `${where}: the native engine ended with ${native.status}: ${native.stderr}`);
  const timeless = (line) => line.replace(/\b(time|nps) \d+/g, '$1 _');
  const expected = native.stdout.split('\n').slice(0, -1).map(timeless);
  const got = result.received.slice(0, result.compared.received).map(timeless);
  for (let i = 0; i < Math.max(expected.length, got.length); i++) {
    check(got[i] === expected[i], `${where}: line ${i + 1} is "${got[i]}", the native engine's "${expected[i]}"`);
  }
  return `${where}: ${result.moves.length} plies as the native engine's (${got.length} lines), then ${result.analysis} from the analysis`;
}

async function main() {
  const dir = path.join(options.workdir, 'consumer');
  fs.rmSync(options.workdir, { recursive: true, force: true });
  fs.mkdirSync(dir, { recursive: true });
  // A project of its own, or npm would install into the nearest one above.
  fs.writeFileSync(path.join(dir, 'package.json'), `${JSON.stringify({ name: 'consumer', private: true })}\n`);
  execFileSync('npm', ['install', '--no-audit', '--no-fund', '--offline', options.tarball], { cwd: dir, stdio: ['ignore', 'ignore', 'inherit'] });
  fs.copyFileSync(path.join(__dirname, 'consumer-game.mjs'), path.join(dir, 'game.mjs'));
  const report = [];

  // TypeScript: the declarations are found through the package's exports and
  // describe its API (tsc from Debian).
  fs.writeFileSync(path.join(dir, 'typed.mts'), [
    "import { createEngine, type Engine } from 'pelvorn-uci';",
    "const engine: Engine = createEngine({ workerUrl: new URL('worker.js', 'http://localhost/') });",
    'const forget: () => void = engine.onLine((line: string) => console.log(line.length));',
    "engine.send('uci\\nisready');",
    'const ended: Promise<number | null> = engine.exited;',
    'forget();',
    'engine.terminate();',
    'void ended;',
    '// @ts-expect-error: a line is text',
    'engine.send(1);',
    '// @ts-expect-error: there is no such call',
    'engine.stop();',
    '',
  ].join('\n'));
  const typed = spawnSync('tsc', ['--noEmit', '--strict', '--target', 'es2022', '--lib', 'es2022,dom', '--module', 'node16',
    '--moduleResolution', 'node16', 'typed.mts'], { cwd: dir, encoding: 'utf8' });
  check(typed.status === 0, `tsc: ${typed.stdout}${typed.stderr}`);
  report.push('typescript: the declarations type a consumer');

  // Node: the package's name resolves to its node entry.
  fs.copyFileSync(path.join(__dirname, 'consumer-node.mjs'), path.join(dir, 'play.mjs'));
  const { result, ended } = runNode(dir, ['play', String(PLIES)], 'node: the consumer');
  report.push(checkGame('node', result));
  checkAbandoned('node', result.abandoned);
  check(ended - result.started < 20000, `node: the consumer ended ${ended - result.started} ms after it began to end an engine`);

  // The exit statuses that play never reaches, from the probe module in
  // place of the engine's: the status comes out as the native program's,
  // the diagnostic on the console, and the lines after it go nowhere.
  const probe = path.join(options.workdir, 'probe');
  fs.cpSync(dir, probe, { recursive: true });
  for (const ending of ['js', 'wasm']) {
    fs.copyFileSync(options.probe.replace(/\.js$/, `.${ending}`), path.join(probe, 'node_modules', 'pelvorn-uci', `pelvorn-uci-web.${ending}`));
  }
  const { result: endings, stderr } = runNode(probe, ['probe'], 'the exit probe');
  const lastWords = { range: ['probe before'], stack: ['probe before', ' ERROR: Move stack overflowed'] };
  for (const [line, status] of [['range', 6], ['stack', 1]]) {
    const { status: got, heard } = endings[line];
    check(got === status, `the exit probe: "${line}" ends the engine with ${got}, not ${status}`);
    check(heard.join(' / ') === lastWords[line].join(' / '), `the exit probe: around "${line}" the engine wrote ${heard.join(' / ')}`);
  }
  check(/pelvorn-uci: pelvorn: range error in /.test(stderr), `the exit probe: no range diagnostic in ${stderr}`);
  report.push('node: exit statuses 6 and 1 reported');

  // Chromium: a plain page, no bundler; the package's files as they were installed.
  fs.writeFileSync(path.join(dir, 'index.html'), [
    '<!DOCTYPE html>',
    '<html lang="en"><head><meta charset="utf-8"><title>pelvorn-uci consumer</title><link rel="icon" href="data:,">',
    '<script type="importmap">{"imports": {"pelvorn-uci": "./node_modules/pelvorn-uci/index.mjs"}}</script>',
    '<script type="module">',
    "import { createEngine } from 'pelvorn-uci';",
    "import { abandon, play } from './game.mjs';",
    `window.played = play(createEngine(), ${PLIES}).then(async (played) => ({ ...played, abandoned: await abandon(createEngine()) }));`,
    '</script></head><body></body></html>',
    '',
  ].join('\n'));
  const { serve } = require(path.join(__dirname, '..', '..', 'web', 'serve.js'));
  const { chromium } = require(path.join(options.modules, 'playwright-core'));
  const server = await serve(dir, 0, { modules: options.serverModules });
  const browser = await chromium.launch({
    executablePath: execFileSync('sh', ['-c', 'command -v chromium || command -v chromium-browser'], { encoding: 'utf8' }).trim(),
    chromiumSandbox: !(process.getuid && process.getuid() === 0),
    args: ['--disable-background-networking', '--disable-component-update', '--disable-sync', '--no-first-run', '--disable-gpu'],
  });
  try {
    const page = await browser.newPage();
    const problems = [];
    page.on('pageerror', (error) => problems.push(`page error: ${error.message}`));
    page.on('console', (message) => { if (message.type() === 'error') problems.push(`console error: ${message.text()}`); });
    page.on('response', (response) => { if (response.status() >= 400) problems.push(`${response.status()} for ${response.url()}`); });
    await page.goto(`http://127.0.0.1:${server.address().port}/`);
    const result = await page.evaluate(() => window.played).catch((error) => ({ error }));
    check(problems.length === 0, `chromium: ${problems.join('; ')}`);
    check(!result.error, `chromium: ${result.error && result.error.message}`);
    report.push(checkGame('chromium', result));
    checkAbandoned('chromium', result.abandoned);
  } finally {
    await browser.close();
    server.close();
  }
  process.stdout.write(`${report.join('\n')}\nconsumer test passed\n`);
}

main().catch((error) => {
  process.stderr.write(`consumer test FAILED: ${error instanceof Fault ? error.message : error.stack}\n`);
  process.exit(1);
});
