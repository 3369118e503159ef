#!/usr/bin/env node
// The page in a real browser: Debian's Chromium, headless, driven by
// playwright-core. Two whole games are played by clicking squares, one as
// white on a desktop-sized window and one as black on a phone-sized one; the
// human side's moves are chosen by chess.js from a seed. Checked throughout:
// - every engine move is on the board (the whole position is compared),
//   highlighted, and in the move list in standard notation;
// - a click on a square the piece cannot reach is refused: nothing is sent;
// - a promotion asks for the piece and sends the one chosen;
// - the end of the game is shown as chess.js and the engine have it;
// - the saved log is exactly what the page sent and received, and the log
//   shown on the page is the saved one;
// - the page loads nothing but the site's own files, and the board fits a
//   phone's width.
// The lines are observed at the Worker itself, apart from the page's code.
//
//   node browser.js --site DIR --modules DIR [--chromium PATH] [--seed N]
//                   [--screenshot FILE] [--workdir DIR]
'use strict';

const fs = require('fs');
const os = require('os');
const path = require('path');

function usage(message) {
  process.stderr.write(`${message}\nusage: node browser.js --site DIR --modules DIR [--chromium PATH] [--seed N] ` +
    '[--screenshot FILE] [--workdir DIR]\n');
  process.exit(2);
}

const options = { site: null, modules: null, chromium: null, seed: 7, screenshot: null, workdir: null };
for (let i = 2; i < process.argv.length; i++) {
  const name = process.argv[i];
  const value = () => (i + 1 < process.argv.length ? process.argv[++i] : usage(`${name} needs a value`));
  switch (name) {
    case '--site': options.site = path.resolve(value()); break;
    case '--modules': options.modules = path.resolve(value()); break;
    case '--chromium': options.chromium = value(); break;
    case '--seed': options.seed = Number(value()); break;
    case '--screenshot': options.screenshot = path.resolve(value()); break;
    case '--workdir': options.workdir = path.resolve(value()); break;
    default: usage(`unknown argument '${name}'`);
  }
}
if (!options.site || !options.modules) usage('--site and --modules are required');
if (!fs.existsSync(path.join(options.site, 'index.html'))) {
  process.stderr.write(`browser test: no site in ${options.site} (make web builds it)\n`);
  process.exit(1);
}

const { chromium } = require(path.join(options.modules, 'playwright-core'));
const { Chess } = require(path.join(options.modules, 'chess.js'));
const { serve } = require(path.join(__dirname, '..', '..', 'web', 'serve.js'));
const { Fault, makeRng } = require('./support.js');
const check = (condition, message) => {
  if (!condition) throw new Fault(message);
};

// The first chromium on PATH, unless named.
function findChromium() {
  if (options.chromium) return options.chromium;
  for (const dir of (process.env.PATH || '').split(':')) {
    for (const name of ['chromium', 'chromium-browser']) {
      const file = path.join(dir, name);
      try {
        fs.accessSync(file, fs.constants.X_OK);
        return file;
      } catch (error) { /* next */ }
    }
  }
  throw new Fault('no chromium on PATH');
}

// The human side: pawns march and promote, captures and checks are liked,
// so that games are short and promotions come up.
function humanMove(chess, rng) {
  const moves = chess.moves({ verbose: true });
  const weight = (m) => {
    if (m.promotion) return 400;
    let w = 1 + (m.captured ? 4 : 0) + (m.san.includes('+') ? 2 : 0);
    if (m.piece === 'p') w += 2 * (m.color === 'w' ? Number(m.to[1]) : 9 - Number(m.to[1]));
    return w;
  };
  let total = 0;
  for (const m of moves) total += weight(m);
  let r = rng() * total;
  for (const m of moves) {
    r -= weight(m);
    if (r < 0) return m;
  }
  return moves[moves.length - 1];
}

// A square the piece on `from` cannot reach and that holds none of its own
// pieces (clicking an own piece would just pick that one up instead).
function unreachableSquare(chess, from, rng) {
  const reachable = new Set(chess.moves({ square: from, verbose: true }).map((m) => m.to));
  const own = chess.get(from).color;
  const squares = [];
  for (const file of 'abcdefgh') {
    for (let rank = 1; rank <= 8; rank++) {
      const square = file + rank;
      const piece = chess.get(square);
      if (square !== from && !reachable.has(square) && !(piece && piece.color === own)) squares.push(square);
    }
  }
  return squares[Math.floor(rng() * squares.length)];
}

// Records every line between the page and the engine's worker.
function recordLines() {
  window.__pelvornSent = [];
  window.__pelvornReceived = [];
  const NativeWorker = window.Worker;
  window.Worker = class extends NativeWorker {
    constructor(...args) {
      super(...args);
      this.addEventListener('message', (event) => {
        if (event.data && event.data.type === 'line') window.__pelvornReceived.push(event.data.text);
      });
    }

    postMessage(message, transfer) {
      if (message && message.type === 'line') window.__pelvornSent.push(message.text);
      return transfer === undefined ? super.postMessage(message) : super.postMessage(message, transfer);
    }
  };
}

class PageGame {
  constructor(page, rng, stats) {
    this.page = page;
    this.rng = rng;
    this.stats = stats;
  }

  lines() {
    return this.page.evaluate(() => ({ sent: [...window.__pelvornSent], received: [...window.__pelvornReceived] }));
  }

  async waitForState(states, seconds = 60) {
    await this.page.waitForFunction((wanted) => wanted.includes(document.body.dataset.state), states,
      { timeout: seconds * 1000 });
    return this.page.evaluate(() => document.body.dataset.state);
  }

  async clickSquare(square) {
    const box = await this.page.locator(`#board rect[data-square="${square}"]`).boundingBox();
    check(box, `no square ${square} on the board`);
    await this.page.mouse.click(box.x + box.width / 2, box.y + box.height / 2);
  }

  // The pieces on the board as the page shows them, square to piece ("wp").
  async shownPosition() {
    return this.page.evaluate(() => {
      const shown = {};
      for (const g of document.querySelectorAll('#board g[data-piece][data-square]')) {
        if (g.getAttribute('visibility') !== 'hidden') shown[g.dataset.square] = g.dataset.piece;
      }
      return shown;
    });
  }

  async checkBoard(what) {
    const expected = {};
    for (const row of this.chess.board()) for (const p of row) if (p) expected[p.square] = p.color + p.type;
    const same = (a, b) => Object.keys(a).length === Object.keys(b).length && Object.keys(a).every((k) => a[k] === b[k]);
    // Pieces glide into place; the board must settle on the position.
    const deadline = Date.now() + 5000;
    let shown;
    do {
      shown = await this.shownPosition();
      if (same(shown, expected)) return;
      await this.page.waitForTimeout(50);
    } while (Date.now() < deadline);
    throw new Fault(`${what}: the board shows ${JSON.stringify(shown)}, expected ${JSON.stringify(expected)}`);
  }

  async checkMoveList(what) {
    const shown = await this.page.$$eval('#moves li span', (spans) => spans.map((s) => s.textContent));
    const history = this.chess.history();
    check(JSON.stringify(shown) === JSON.stringify(history),
      `${what}: the move list shows ${JSON.stringify(shown)}, expected ${JSON.stringify(history)}`);
  }

  // Every engine move that arrived since the last look: made in our own
  // chess.js, then looked for on the board, in the highlight and the list.
  async takeEngineMoves() {
    const { received } = await this.lines();
    for (; this.seen < received.length; this.seen++) {
      const line = received[this.seen];
      if (!line.startsWith('move ')) continue;
      const text = line.slice(5);
      const move = this.chess.move({ from: text.slice(0, 2), to: text.slice(2, 4), promotion: text[4] });
      this.stats.engineMoves++;
      const what = `after the engine's ${move.san}`;
      await this.checkBoard(what);
      await this.checkMoveList(what);
      const highlighted = await this.page.getAttribute('#board', 'data-last-move');
      check(highlighted === move.lan, `${what}: the highlighted move is ${highlighted}`);
      const markers = await this.page.locator('#board .marker-square').count();
      check(markers === 2, `${what}: ${markers} squares highlighted, expected 2`);
    }
  }

  // Picks up a piece and clicks where it cannot go: refused, nothing sent.
  async illegalClick() {
    const movable = [...new Set(this.chess.moves({ verbose: true }).map((m) => m.from))];
    const from = movable[Math.floor(this.rng() * movable.length)];
    const to = unreachableSquare(this.chess, from, this.rng);
    const before = await this.lines();
    await this.clickSquare(from);
    await this.clickSquare(to);
    await this.page.waitForTimeout(300);
    const after = await this.lines();
    check(after.sent.length === before.sent.length,
      `the refused click ${from}-${to} sent ${JSON.stringify(after.sent.slice(before.sent.length))}`);
    check(await this.waitForState(['your-move'], 1) === 'your-move', `after the refused click ${from}-${to}`);
    await this.checkBoard(`after the refused click ${from}-${to}`);
    this.stats.refusedClicks++;
  }

  async humanMove() {
    const move = humanMove(this.chess, this.rng);
    const before = await this.lines();
    await this.clickSquare(move.from);
    await this.clickSquare(move.to);
    let lan = move.from + move.to;
    if (move.promotion) {
      // The page asks; the choice is ours.
      const piece = 'qrbn'[Math.floor(this.rng() * 4)];
      const button = this.page.locator(`#board .promotion-dialog-button-group[data-piece="${move.color}${piece}"]`);
      await button.waitFor({ timeout: 5000 });
      const box = await button.boundingBox();
      await this.page.mouse.click(box.x + box.width / 2, box.y + box.height / 2);
      lan += piece;
      this.stats.promotions.push(`${move.from}${move.to}=${piece}`);
    }
    const made = this.chess.move({ from: move.from, to: move.to, promotion: lan[4] });
    // The move, and after the first move of a white game the "go" that
    // hands the engine black.
    const due = [made.lan];
    if (!before.sent.includes('go')) due.push('go');
    if (this.chess.isGameOver() && !this.chess.isCheckmate() && !this.chess.isStalemate()) due.unshift('force');
    const deadline = Date.now() + 5000;
    let sent;
    do {
      sent = (await this.lines()).sent.slice(before.sent.length);
      if (sent.length >= due.length) break;
      await this.page.waitForTimeout(20);
    } while (Date.now() < deadline);
    check(JSON.stringify(sent) === JSON.stringify(due), `your ${made.san} sent ${JSON.stringify(sent)}, expected ${JSON.stringify(due)}`);
    this.stats.humanMoves++;
  }

  // One whole game as `colour`, started with the page's button.
  async play(colour) {
    this.side = colour;
    this.chess = new Chess();
    this.seen = (await this.lines()).received.length;
    await this.page.click(colour === 'w' ? '#play-white' : '#play-black');
    let refusedThisGame = 0;
    for (let ply = 0; ; ply++) {
      check(ply < 400, 'the game does not end');
      const state = await this.waitForState(['your-move', 'over']);
      await this.takeEngineMoves();
      if (state === 'over') break;
      check(this.chess.turn() === colour && !this.chess.isGameOver(),
        `the page waits for your move, but chess.js has ${this.chess.fen()}`);
      if (refusedThisGame < 2 && (this.chess.history().length < 2 || this.rng() < 0.1)) {
        await this.illegalClick();
        refusedThisGame++;
      }
      await this.humanMove();
    }
    await this.page.waitForTimeout(200);
    await this.takeEngineMoves();
    await this.checkEnding();
  }

  // The page shows the end as chess.js sees it, with the engine's own words
  // when it is the one that cannot move.
  async checkEnding() {
    const status = await this.page.textContent('#status');
    const announcement = await this.page.textContent('#announcement');
    const c = this.chess;
    const { received } = await this.lines();
    let expected;
    if (c.isCheckmate()) {
      const engineMated = c.turn() !== this.side;
      expected = engineMated ? 'Checkmate: you win.' : 'Checkmate: Pelvorn wins.';
      if (engineMated) {
        check(received.includes('# Congratulations: Pelvorn is checkmated!'), 'the engine did not admit its mate');
        check(announcement.includes('Congratulations: Pelvorn is checkmated!'), `announcement ${JSON.stringify(announcement)}`);
      } else {
        check(received.includes('# I checkmate in 0 moves.'), 'the engine did not announce its mate');
        check(announcement.includes('I checkmate in 0 moves.'), `announcement ${JSON.stringify(announcement)}`);
      }
    } else if (c.isStalemate()) {
      expected = 'Stalemate';
    } else {
      check(c.isGameOver(), `the page ended the game in ${c.fen()}, which chess.js plays on`);
      expected = 'Draw';
    }
    check(status.startsWith(expected), `the page shows ${JSON.stringify(status)}, expected ${JSON.stringify(expected)}…`);
    this.stats.endings.push(status);
  }
}

// The saved log: the banner, then exactly the lines sent ("-> ") and
// received ("<- ") in their order, nothing refused; the page shows the same.
async function checkLog(page, dir) {
  const [download] = await Promise.all([page.waitForEvent('download'), page.click('#save-log')]);
  check(download.suggestedFilename() === 'pelvorn.log', `saved as ${download.suggestedFilename()}`);
  const file = path.join(dir, 'pelvorn.log');
  await download.saveAs(file);
  const log = fs.readFileSync(file, 'utf8');
  const { sent, received } = await page.evaluate(() => ({ sent: window.__pelvornSent, received: window.__pelvornReceived }));
  const lines = log.split('\n');
  check(lines.pop() === '', 'the log does not end with a line feed');
  check(/^\*\* Pelvorn Velkarune 0\.0\.1 Linux 32-bit build 2020-10-18 Velkarune 1\.07\.1$/.test(lines[0]),
    `log banner ${JSON.stringify(lines[0])}`);
  const body = lines.slice(1);
  const strays = body.filter((l) => !l.startsWith('-> ') && !l.startsWith('<- '));
  check(strays.length === 0, `the log holds other lines: ${JSON.stringify(strays.slice(0, 5))}`);
  const logSent = body.filter((l) => l.startsWith('-> ')).map((l) => l.slice(3));
  const logReceived = body.filter((l) => l.startsWith('<- ')).map((l) => l.slice(3));
  check(JSON.stringify(logSent) === JSON.stringify(sent), `the log's received lines differ from what the page sent`);
  check(JSON.stringify(logReceived) === JSON.stringify(received), `the log's sent lines differ from what the page received`);
  // Each move of the engine answers a "go" or a move of yours.
  for (let i = 1; i < body.length; i++) {
    if (!body[i].startsWith('<- move ')) continue;
    let j = i - 1;
    while (j > 0 && body[j].startsWith('<- ')) j--;
    check(/^-> (go|[a-h][1-8][a-h][1-8][qrbn]?)$/.test(body[j]), `${body[i]} follows ${body[j]}`);
  }
  await page.click('#log-panel summary');
  await page.waitForFunction((text) => document.getElementById('log').textContent === text, log, { timeout: 5000 });
  await page.click('#log-panel summary');
  return { lines: lines.length, sent: sent.length, received: received.length };
}

async function main() {
  const dir = options.workdir || fs.mkdtempSync(path.join(os.tmpdir(), 'pelvorn-browser-'));
  fs.mkdirSync(dir, { recursive: true });
  const server = await serve(options.site, 0);
  const url = `http://127.0.0.1:${server.address().port}/`;
  // The network is closed: no background traffic, no first-run work.
  // Chromium's sandbox stays on, except as root, where it cannot start.
  const browser = await chromium.launch({
    executablePath: findChromium(),
    chromiumSandbox: !(process.getuid && process.getuid() === 0),
    args: ['--disable-background-networking', '--disable-component-update', '--disable-sync', '--no-first-run',
      '--disable-gpu'],
  });
  const rng = makeRng(options.seed);
  const report = [];
  const problems = [];
  try {
    for (const [colour, viewport] of [['w', { width: 1100, height: 820 }], ['b', { width: 390, height: 844 }]]) {
      // A fresh context each game: nothing carried over.
      const context = await browser.newContext({ viewport, acceptDownloads: true });
      // Everything comes from the site itself: nothing from elsewhere.
      context.on('request', (request) => {
        if (!request.url().startsWith(url) && !/^(data|blob):/.test(request.url())) {
          problems.push(`a request for ${request.url()}`);
        }
      });
      const page = await context.newPage();
      page.on('pageerror', (error) => problems.push(`page error: ${error.message}`));
      page.on('console', (m) => { if (m.type() === 'error') problems.push(`console error: ${m.text()}`); });
      await page.addInitScript(recordLines);
      await page.goto(url);
      await page.waitForFunction(() => document.body.dataset.state === 'your-move', null, { timeout: 60000 });
      const board = await page.locator('#board').boundingBox();
      check(board.x >= 0 && board.x + board.width <= viewport.width + 0.5 && board.width >= 0.8 * Math.min(viewport.width, 500),
        `the board (${Math.round(board.width)} px at ${Math.round(board.x)}) does not fit a ${viewport.width} px window`);
      const stats = { humanMoves: 0, engineMoves: 0, refusedClicks: 0, promotions: [], endings: [] };
      const started = Date.now();
      await new PageGame(page, rng, stats).play(colour);
      const log = await checkLog(page, dir);
      if (colour === 'w' && options.screenshot) {
        // The finished game with its log open.
        await page.click('#log-panel summary');
        await page.waitForFunction(() => document.getElementById('log').textContent !== '', null, { timeout: 5000 });
        fs.mkdirSync(path.dirname(options.screenshot), { recursive: true });
        await page.screenshot({ path: options.screenshot });
      }
      check(problems.length === 0, problems.join('\n'));
      report.push(`as ${colour === 'w' ? 'white' : 'black'} (${viewport.width}x${viewport.height}): ` +
        `${stats.humanMoves} moves of yours, ${stats.engineMoves} of the engine, ` +
        `${stats.refusedClicks} refused clicks, promotions ${stats.promotions.join(' ') || 'none'}; ` +
        `"${stats.endings[0]}"; log ${log.lines} lines; ${((Date.now() - started) / 1000).toFixed(0)} s`);
      await context.close();
    }
  } finally {
    await browser.close();
    server.close();
  }
  process.stdout.write(report.map((l) => `${l}\n`).join('') + 'browser test passed\n');
  if (!options.workdir) fs.rmSync(dir, { recursive: true, force: true });
}

main().catch((error) => {
  process.stderr.write(`browser test FAILED: ${error instanceof Fault ? error.message : error.stack}\n`);
  process.exit(1);
});
