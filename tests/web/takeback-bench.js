#!/usr/bin/env node
// A benchmark, not a test: how long the engine's reply takes in the page
// after a take-back in a 300-ply game. The page opens on a saved game of
// 300 plies; each run takes back your last move and the engine's answer,
// plays your move again by the move box, and times it from your move to
// the engine's bestmove (a fresh engine, the whole game in
// one position line, and its search at the default level). Prints the
// median and the spread, and the page's own times of its parts.
//
//   node takeback-bench.js --site DIR --modules DIR --server-modules DIR [--runs N] [--plies N]
'use strict';

const path = require('path');

const { readArgs } = require('../../tools/args');

const { site, modules, serverModules, runs, plies } = readArgs(process.argv.slice(2), {
  program: 'takeback-bench',
  usage: 'node takeback-bench.js --site DIR --modules DIR --server-modules DIR [--runs N] [--plies N]',
  options: { site: 'path!', modules: 'path!', 'server-modules': 'path!', runs: ['integer', 21], plies: ['integer', 300] },
});

const { chromium } = require(path.join(modules, 'playwright-core'));
const { serve } = require(path.join(__dirname, '..', '..', 'web', 'serve.js'));

const median = (values) => {
  const sorted = [...values].sort((a, b) => a - b);
  return sorted[Math.floor(sorted.length / 2)];
};

async function main() {
  const { Chess } = await import(path.join(modules, 'chess.js', 'dist', 'esm', 'chess.js'));
  const { longGame } = await import(path.join(__dirname, 'unit', 'games.mjs'));
  const game = longGame(plies, 1, Chess);
  const human = plies % 2 === 0 ? 'w' : 'b'; // your move at the end
  const server = await serve(site, 0, { modules: serverModules });
  const url = `http://127.0.0.1:${server.address().port}/`;
  const browser = await chromium.launch({ executablePath: process.env.CHROMIUM || '/usr/bin/chromium', args: ['--disable-gpu'] });
  const context = await browser.newContext({ viewport: { width: 1100, height: 820 } });
  const page = await context.newPage();
  // The times each game engine is made, is sent "go" and answers, as its Worker sees them.
  await page.addInitScript(() => {
    const marks = [];
    window.__benchMarks = marks;
    document.addEventListener('keydown', (event) => {
      if (event.key === 'Enter') window.__benchEnter = performance.now();
    }, true);
    const NativeWorker = window.Worker;
    window.Worker = class extends NativeWorker {
      constructor(...a) {
        super(...a);
        const mine = String(a[0]).includes('?game');
        const mark = { made: performance.now() };
        if (mine) marks.push(mark);
        this.addEventListener('message', (event) => {
          if (mine && event.data && event.data.type === 'line') {
            if (event.data.text === 'uciok') mark.ready = performance.now();
            if (event.data.text.startsWith('bestmove')) mark.answered = performance.now();
          }
        });
        const post = this.postMessage.bind(this);
        this.postMessage = (message) => {
          if (mine && message && message.type === 'line' && message.text.startsWith('go')) mark.asked = performance.now();
          post(message);
        };
      }
    };
  });
  await page.addInitScript((saved) => {
    if (!sessionStorage.getItem('pelvorn-game')) sessionStorage.setItem('pelvorn-game', saved);
  }, JSON.stringify({ human, moves: game }));
  await page.goto(url);
  await page.waitForFunction(() => document.body.dataset.state === 'your-move', null, { timeout: 60000 });
  const replayed = new Chess();
  for (const lan of game.slice(0, plies - 2)) replayed.move(lan);
  const lan = game[plies - 2]; // your move again after each take-back
  const times = [];
  const parts = { reply: [], search: [] };
  for (let run = 0; run < runs; run++) {
    const started = Date.now();
    await page.click('#take-back');
    await page.fill('#move-input', lan);
    await page.press('#move-input', 'Enter');
    await page.waitForFunction((n) => document.body.dataset.state === 'your-move' &&
      document.querySelectorAll('#moves button.move:not(.later)').length === n, plies, { timeout: 60000, polling: 'raf' });
    times.push(Date.now() - started);
    const mark = await page.evaluate(() => window.__benchMarks.filter((m) => m.answered).sort((a, b) => b.answered - a.answered)[0]);
    const entered = await page.evaluate(() => window.__benchEnter);
    parts.reply.push(mark.answered - entered);
    parts.search.push(mark.answered - mark.asked);
  }
  await browser.close();
  server.close();
  const sorted = [...times].sort((a, b) => a - b);
  console.log(`the reply after a take-back in a ${plies}-ply game, ${runs} runs, medians: ` +
    `${median(parts.reply).toFixed(1)} ms from your move (Enter) to the engine's bestmove in the page, ` +
    `of which ${median(parts.search).toFixed(1)} ms from "go" to bestmove; ` +
    `${median(times)} ms (fastest ${sorted[0]}, slowest ${sorted[sorted.length - 1]}) from the take-back's click to the reply on the board ` +
    'as the driver sees it, its own clicks and typing included');
}

main().catch((error) => {
  console.error(error);
  process.exit(1);
});
