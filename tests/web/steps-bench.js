#!/usr/bin/env node
// A benchmark, not a test: how long the page takes to answer a step (the
// arrow keys, Home, End) in a long game, and to bring the engine's first
// reply after a take-back there. It loads a seeded game of 300 plies
// through the PGN box, then times each key's handling in the page (from the
// key event to the end of the work it starts, the board's drawing left
// aside), then take-backs each followed by a move of yours (to the reply in
// the move list), and prints the median and the slowest of each kind.
//
//   node steps-bench.js --site DIR --modules DIR --server-modules DIR [--plies N] [--seed N]
'use strict';

const path = require('path');
const { launchChromium, makeRng } = require('./support.js');

const options = { site: null, modules: null, serverModules: null, plies: 300, seed: 1 };
const names = { '--site': 'site', '--modules': 'modules', '--server-modules': 'serverModules', '--plies': 'plies', '--seed': 'seed' };
for (let i = 2; i < process.argv.length; i += 2) {
  const name = names[process.argv[i]];
  if (!name || i + 1 >= process.argv.length) {
    process.stderr.write('usage: node steps-bench.js --site DIR --modules DIR --server-modules DIR [--plies N] [--seed N]\n');
    process.exit(2);
  }
  options[name] = ['plies', 'seed'].includes(name) ? Number(process.argv[i + 1]) : path.resolve(process.argv[i + 1]);
}

const { chromium } = require(path.join(options.modules, 'playwright-core'));
const { Chess } = require(path.join(options.modules, 'chess.js'));
const { serve } = require(path.join(__dirname, '..', '..', 'web', 'serve.js'));

// A random game of `plies` plies that has not ended.
function longGame(plies, rng) {
  for (;;) {
    const chess = new Chess();
    while (chess.history().length < plies && !chess.isGameOver()) {
      const moves = chess.moves();
      chess.move(moves[Math.floor(rng() * moves.length)]);
    }
    if (!chess.isGameOver()) return chess.pgn();
  }
}

const median = (list) => [...list].sort((a, b) => a - b)[Math.floor(list.length / 2)];

async function main() {
  const server = await serve(options.site, 0, { modules: options.serverModules });
  const browser = await launchChromium(chromium);
  try {
    const page = await browser.newPage({ viewport: { width: 1100, height: 820 } });
    await page.goto(`http://127.0.0.1:${server.address().port}/`);
    await page.waitForFunction(() => document.body.dataset.state === 'your-move', null, { timeout: 60000 });
    await page.click('#pgn-panel summary');
    await page.fill('#pgn-input', longGame(options.plies, makeRng(options.seed)));
    await page.click('#load-pgn');
    await page.waitForFunction((n) => document.querySelectorAll('#moves button.move').length === n, options.plies,
      { timeout: 60000 });
    await page.click('#pgn-panel summary');
    const times = await page.evaluate((plies) => {
      const press = (key) => {
        const started = performance.now();
        document.body.dispatchEvent(new KeyboardEvent('keydown', { key, bubbles: true }));
        return performance.now() - started;
      };
      const kinds = { ArrowLeft: [], ArrowRight: [], Home: [], End: [] };
      for (let i = 0; i < Math.min(100, plies); i++) kinds.ArrowLeft.push(press('ArrowLeft'));
      for (let i = 0; i < Math.min(100, plies); i++) kinds.ArrowRight.push(press('ArrowRight'));
      for (let i = 0; i < 20; i++) {
        kinds.Home.push(press('Home'));
        kinds.End.push(press('End'));
      }
      return kinds;
    }, options.plies);
    for (const [key, list] of Object.entries(times)) {
      process.stdout.write(`${key}: median ${median(list).toFixed(2)} ms, slowest ${Math.max(...list).toFixed(2)} ms ` +
        `(${list.length} presses, a game of ${options.plies} plies)\n`);
    }
    // The first reply after a take-back: back to your last turn, a move of
    // yours, and the time until the engine's answer is in the list.
    const replies = [];
    for (let run = 0; run < 7; run++) {
      await page.keyboard.press('End');
      await page.click('#take-back');
      await page.waitForFunction(() => document.body.dataset.state === 'your-move', null, { timeout: 60000 });
      const fen = await page.inputValue('#fen');
      const count = await page.$$eval('#moves button.move:not(.later)', (b) => b.length);
      const moves = new Chess(fen).moves();
      await page.fill('#move-input', moves[run % moves.length]);
      const started = Date.now();
      await page.press('#move-input', 'Enter');
      await page.waitForFunction((n) => document.querySelectorAll('#moves button.move:not(.later)').length === n + 2, count,
        { timeout: 120000 });
      replies.push(Date.now() - started);
    }
    process.stdout.write(`the reply after a take-back: median ${median(replies)} ms, slowest ${Math.max(...replies)} ms ` +
      `(${replies.length} take-backs, a game of about ${options.plies} plies)\n`);
  } finally {
    await browser.close();
    server.close();
  }
}

main().catch((error) => {
  process.stderr.write(`${error.stack}\n`);
  process.exit(1);
});
