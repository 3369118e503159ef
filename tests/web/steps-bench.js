#!/usr/bin/env node
// A benchmark, not a test: how long the page takes to answer a step (the
// arrow keys, Home, End) in a long game. It loads a seeded game of 300
// plies through the PGN box, then times each key's handling in the page
// (from the key event to the end of the work it starts, the board's
// drawing left aside) and prints the median and the slowest of each kind.
//
//   node steps-bench.js --site DIR --modules DIR --server-modules DIR [--plies N] [--seed N]
'use strict';

const path = require('path');
const { readArgs } = require('../../tools/args');
const { launchChromium, makeRng } = require('./support.js');

const options = readArgs(process.argv.slice(2), {
  program: 'steps-bench',
  usage: 'node steps-bench.js --site DIR --modules DIR --server-modules DIR [--plies N] [--seed N]',
  options: { site: 'path!', modules: 'path!', 'server-modules': 'path!', plies: ['integer', 300], seed: ['integer', 1] },
});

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
  } finally {
    await browser.close();
    server.close();
  }
}

main().catch((error) => {
  process.stderr.write(`${error.stack}\n`);
  process.exit(1);
});
