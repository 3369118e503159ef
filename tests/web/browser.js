#!/usr/bin/env node
// The page in a real browser: Debian's Chromium, headless, driven by
// playwright-core with real clicks, drags and keys, on the site as
// web/serve.js serves it. The human side's moves are chosen by chess.js from
// a seed and made by clicks, drags or the move box in turn. The lines between
// the page and each engine Worker (pelvorn-uci, spoken to in UCI lines:
// the game's engine, and the advisor for hints, the engine's view and the
// analysis) are observed at the Worker itself, apart from the page's code.
// Parts:
// - a whole game as white on a desktop window (light scheme), with a
//   take-back, a take-back from the move list, stepping through the game, the
//   FEN copied and the PGN saved and read back; before it a first move whose
//   answer must come again in a later game (an engine started afresh per game);
// - a whole game as black on a phone (dark scheme), with a reload that resumes
//   it and a PGN round trip through the load box;
// - a promotion through the chooser, and the chooser, a picked-up piece and a
//   drag left pending while a new game, a change of side or a reload comes;
// - levels, a hint, the engine's view and the analysis of a game with its
//   graph, stopped once and run to its end;
// - the phone held sideways: the status in view; the licences as text; the
//   icons and the description; the page offline after the first visit.
// Throughout: the board (once the engine's reply is drawn: the page takes
// your move while it is), the marks (last move, check, legal targets), the
// move list, the announcements and the engine's move in words match the
// game whenever the page asks for a move; every refused press says why and sends nothing; the saved log is
// what the page and its engine said; nothing is loaded from elsewhere.
// The screenshots go to --screenshots (make screenshots names docs/).
//
//   node browser.js --site DIR --modules DIR --server-modules DIR [--chromium PATH]
//                   [--seed N] [--screenshots DIR] [--workdir DIR]
'use strict';

const fs = require('fs');
const os = require('os');
const path = require('path');

const { readArgs } = require('../../tools/args');

const options = readArgs(process.argv.slice(2), {
  program: 'browser test',
  usage: 'node browser.js --site DIR --modules DIR --server-modules DIR [--chromium PATH] [--seed N] ' +
    '[--screenshots DIR] [--workdir DIR]',
  options: { site: 'path!', modules: 'path!', 'server-modules': 'path!', chromium: 'text', seed: ['integer', 7],
    screenshots: 'path', workdir: 'path' },
});
if (!fs.existsSync(path.join(options.site, 'index.html'))) {
  process.stderr.write(`browser test: no site in ${options.site} (make web builds it)\n`);
  process.exit(1);
}

const { chromium } = require(path.join(options.modules, 'playwright-core'));
const { Chess } = require(path.join(options.modules, 'chess.js'));
const { serve } = require(path.join(__dirname, '..', '..', 'web', 'serve.js'));
const { Fault, launchChromium, makeRng } = require('./support.js');
const check = (condition, message) => {
  if (!condition) throw new Fault(message);
};
const json = (value) => JSON.stringify(value);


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
  return rng.weighted(moves, weight);
}

function squares() {
  const all = [];
  for (const file of 'abcdefgh') for (let rank = 1; rank <= 8; rank++) all.push(file + rank);
  return all;
}

// A square the piece on `from` cannot reach and that holds none of its own
// pieces (clicking an own piece would just pick that one up instead).
function unreachableSquare(chess, from, rng) {
  const reachable = new Set(chess.moves({ square: from, verbose: true }).map((m) => m.to));
  const own = chess.get(from).color;
  const list = squares().filter((s) => {
    const piece = chess.get(s);
    return s !== from && !reachable.has(s) && !(piece && piece.color === own);
  });
  return list[Math.floor(rng() * list.length)];
}

// Records every line between the page and each engine Worker it starts,
// and every text the page's notice line shows. While window.__pelvornHold
// is set, what the engines say is recorded but kept from the page until
// window.__pelvornRelease() hands it over.
function recordLines() {
  const workers = [];
  window.__pelvornWorkers = workers;
  // The game's engines the page has spoken to, in order: the spare it
  // keeps started for the next game is not one until it is spoken to.
  window.__pelvornEngines = () => workers.filter((w) => w.sent.length > 0);
  const advisors = [];
  window.__pelvornAdvisors = advisors;
  const held = [];
  window.__pelvornHold = false;
  window.__pelvornRelease = () => {
    window.__pelvornHold = false;
    for (const deliver of held.splice(0)) deliver();
  };
  const notices = [];
  window.__pelvornNotices = notices;
  document.addEventListener('DOMContentLoaded', () => {
    const line = document.getElementById('notice');
    if (line) new MutationObserver(() => notices.push(line.textContent)).observe(line, { childList: true, characterData: true, subtree: true });
  });
  // The sounds the page plays, by file name.
  const sounds = [];
  window.__pelvornSounds = sounds;
  const play = HTMLMediaElement.prototype.play;
  HTMLMediaElement.prototype.play = function playing() {
    sounds.push(this.src.split('/').pop());
    return play.call(this);
  };
  const NativeWorker = window.Worker;
  window.Worker = class extends NativeWorker {
    constructor(...args) {
      super(...args);
      const record = { sent: [], received: [], terminated: false };
      (String(args[0]).includes('?advisor') ? advisors : workers).push(record);
      this.record = record;
      this.addEventListener('message', (event) => {
        if (event.data && event.data.type === 'line') record.received.push(event.data.text);
      });
      let handler = null;
      this.setHandler = (value) => { handler = value; };
      super.onmessage = (event) => {
        const deliver = () => handler && handler.call(this, event);
        if (window.__pelvornHold) held.push(deliver);
        else deliver();
      };
    }

    set onmessage(value) {
      this.setHandler(value);
    }

    postMessage(message, transfer) {
      if (message && message.type === 'line') this.record.sent.push(message.text);
      return transfer === undefined ? super.postMessage(message) : super.postMessage(message, transfer);
    }

    terminate() {
      this.record.terminated = true;
      return super.terminate();
    }
  };
}

// The UCI line that gives the engine the game in `chess` (from `fen`, if
// it was set up).
function positionLine(chess, fen = null) {
  const moves = chess.history({ verbose: true }).map((m) => m.lan);
  return `position ${fen ? `fen ${fen}` : 'startpos'}${moves.length ? ` moves ${moves.join(' ')}` : ''}`;
}

// The lines that start an engine on a game: the handshake, then the whole
// game and "go" to the level's depth when it is the engine's turn.
const HANDSHAKE = ['uci', 'ucinewgame'];
function replayLines(chess, human, depth, fen = null) {
  const lines = [...HANDSHAKE];
  if (!chess.isGameOver() && chess.turn() !== human) lines.push(positionLine(chess, fen), `go depth ${depth}`);
  return lines;
}

// The engine's moves in the lines it sent, and the mate its last search saw
// (the "score mate" of its last "info" line before its last move), or null.
const engineMoveLines = (received) => received.filter((l) => l.startsWith('bestmove '));
function lastMateSeen(received) {
  const end = received.map((l) => l.startsWith('bestmove ')).lastIndexOf(true);
  for (let i = end - 1; i >= 0 && !received[i].startsWith('bestmove '); i--) {
    const m = /^info\b.*\bscore (cp|mate) (-?\d+)/.exec(received[i]);
    if (m) return m[1] === 'mate' ? Number(m[2]) : null;
  }
  return null;
}

// The move of a bestmove line, or null.
function engineMove(line) {
  return line.startsWith('bestmove ') ? line.split(' ')[1] : null;
}

// The mate the engine saw with the bestmove at `at` of `received`, in the
// page's count (the moves after its own, or yours), or null.
function mateSeen(received, at) {
  const from = received.slice(0, at).map((l) => l.startsWith('bestmove ')).lastIndexOf(true) + 1;
  const info = received.slice(from, at).reverse().find((l) => / score /.test(l));
  const m = info && / score mate (-?\d+)/.exec(info);
  if (!m) return null;
  const n = Number(m[1]);
  return n > 1 ? n - 1 : n < 0 ? -n : null;
}

class PageGame {
  constructor(page, rng, stats, viewport) {
    this.page = page;
    this.rng = rng;
    this.stats = stats;
    this.viewport = viewport;
    this.chess = new Chess();
    this.side = 'w';
    this.fen = null; // the position the game was set up in, if it was
    this.seen = { worker: -1, received: 0 };
  }

  // The lines of the page's current engine, and how many it has started.
  async lines() {
    return this.page.evaluate(() => {
      const workers = window.__pelvornEngines();
      const last = workers[workers.length - 1] || { sent: [], received: [] };
      return {
        workers: workers.length,
        live: workers.filter((w) => !w.terminated).length,
        sent: [...last.sent],
        received: [...last.received],
      };
    });
  }

  async waitForEngines(count, what) {
    await this.page.waitForFunction((n) => window.__pelvornEngines().length >= n, count, { timeout: 5000 })
      .catch(() => { throw new Fault(`${what}: no fresh engine`); });
  }

  async state() {
    return this.page.evaluate(() => document.body.dataset.state);
  }

  // The level chosen: the depth of each "go".
  async depth() {
    return Number(await this.page.inputValue('#level'));
  }

  async waitForState(states, seconds = 60) {
    await this.page.waitForFunction((wanted) => wanted.includes(document.body.dataset.state), states,
      { timeout: seconds * 1000 });
    return this.state();
  }

  async squareCentre(square) {
    await this.page.locator('#board').scrollIntoViewIfNeeded();
    const box = await this.page.locator(`#board rect[data-square="${square}"]`).boundingBox();
    check(box, `no square ${square} on the board`);
    return { x: box.x + box.width / 2, y: box.y + box.height / 2 };
  }

  async clickSquare(square) {
    const { x, y } = await this.squareCentre(square);
    await this.page.mouse.click(x, y);
  }

  async drag(from, to) {
    const a = await this.squareCentre(from);
    const b = await this.squareCentre(to);
    await this.page.mouse.move(a.x, a.y);
    await this.page.mouse.down();
    await this.page.mouse.move((a.x + b.x) / 2, (a.y + b.y) / 2, { steps: 4 });
    await this.page.mouse.move(b.x, b.y, { steps: 4 });
    await this.page.mouse.up();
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

  // The board shows `chess`: at once, or within `settle` ms.
  async checkBoard(what, chess = this.chess, settle = 0) {
    const expected = {};
    for (const row of chess.board()) for (const p of row) if (p) expected[p.square] = p.color + p.type;
    const same = (a, b) => Object.keys(a).length === Object.keys(b).length && Object.keys(a).every((k) => a[k] === b[k]);
    const deadline = Date.now() + settle;
    let shown;
    for (;;) {
      shown = await this.shownPosition();
      if (same(shown, expected)) return;
      if (Date.now() >= deadline) break;
      await this.page.waitForTimeout(50);
    }
    throw new Fault(`${what}: the board shows ${json(shown)}, expected ${json(expected)}`);
  }

  async checkMoveList(what) {
    const shown = await this.page.$$eval('#moves button.move:not(.later)', (buttons) => buttons.map((b) => b.textContent));
    const history = this.chess.history();
    check(json(shown) === json(history), `${what}: the move list shows ${json(shown)}, expected ${json(history)}`);
  }

  // The last move, whoever made it, and the king in check are marked; the
  // FEN shown is the position's.
  async checkMarks(what, chess = this.chess) {
    const history = chess.history({ verbose: true });
    const last = history[history.length - 1];
    const marks = await this.page.evaluate(() => ({
      lastMove: document.getElementById('board').dataset.lastMove,
      squares: document.querySelectorAll('#board .marker-square').length,
      check: document.getElementById('board').dataset.check,
      danger: document.querySelectorAll('#board .marker-circle-danger').length,
      fen: document.getElementById('fen').value,
    }));
    check(marks.lastMove === (last ? last.lan : ''), `${what}: the marked move is ${json(marks.lastMove)}, expected ${last && last.lan}`);
    check(marks.squares === (last ? 2 : 0), `${what}: ${marks.squares} squares marked as the last move`);
    let king = '';
    if (chess.inCheck()) {
      for (const row of chess.board()) for (const p of row) if (p && p.type === 'k' && p.color === chess.turn()) king = p.square;
    }
    check(marks.check === king && marks.danger === (king ? 1 : 0),
      `${what}: the king in check is marked ${json(marks.check)} (${marks.danger} marks), expected ${json(king)}`);
    check(marks.fen === chess.fen(), `${what}: the FEN shown is ${marks.fen}, expected ${chess.fen()}`);
  }

  // What the page says of the engine's words: its own wording of the
  // announcement that came with the engine's last move, if that is the last
  // move of the game; nothing otherwise, and never the engine's own text.
  async checkAnnouncement(what) {
    const { received } = await this.lines();
    const shown = await this.page.textContent('#announcement');
    check(!/score|info|#/.test(shown), `${what}: the engine's raw words shown: ${json(shown)}`);
    let expected = null;
    const lastMove = received.map((l) => l.startsWith('bestmove ')).lastIndexOf(true);
    const history = this.chess.history({ verbose: true });
    const engineMovedLast = history.length > 0 && history[history.length - 1].color !== this.side;
    if (lastMove >= 0 && engineMovedLast && engineMove(received[lastMove]) === history[history.length - 1].lan) {
      expected = mateSeen(received, lastMove);
    }
    if (expected) {
      check(shown.includes(String(expected)) && /mate/.test(shown), `${what}: the engine saw a mate in ${expected}, the page says ${json(shown)}`);
      this.stats.announcements++;
    } else {
      check(shown === '', `${what}: a stale announcement is shown: ${json(shown)}`);
    }
  }

  // The engine's last move, if it is the last move of the game, in words
  // for a screen reader ("Pelvorn plays knight to f6, check."); nothing once
  // you have moved, nor for a move an earlier engine made.
  async checkEngineMove(what) {
    const { received } = await this.lines();
    const shown = await this.page.textContent('#engine-move');
    const history = this.chess.history({ verbose: true });
    const last = history[history.length - 1];
    const moves = received.map(engineMove).filter(Boolean);
    if (!last || last.color === this.side || moves[moves.length - 1] !== last.lan) {
      check(shown === '', `${what}: the engine's move is said after another: ${json(shown)}`);
      return;
    }
    const castles = { 'O-O': 'castles kingside', 'O-O-O': 'castles queenside' }[last.san.replace(/[+#]$/, '')];
    const ending = last.san.endsWith('#') ? ', checkmate.' : last.san.endsWith('+') ? ', check.' : '.';
    check(shown.startsWith('Pelvorn plays ') && shown.includes(castles || ` ${last.to}`) && shown.endsWith(ending) &&
      (ending !== '.' || !/check/.test(shown)), `${what}: the engine's ${last.san} is said as ${json(shown)}`);
    // And heard: the last sound is the move's.
    const heard = await this.page.evaluate(() => window.__pelvornSounds.at(-1));
    const sound = this.chess.isGameOver() ? 'end' : last.san.includes('+') ? 'check' : last.captured ? 'capture' : 'move';
    check(heard === `${sound}.wav`, `${what}: the engine's ${last.san} sounds ${json(heard)}, expected ${sound}.wav`);
    this.stats.saidMoves++;
  }

  // Every engine move since the last look, made in our own chess.js.
  async syncEngineMoves() {
    const { workers, received } = await this.lines();
    if (this.seen.worker !== workers) this.seen = { worker: workers, received: 0 };
    for (; this.seen.received < received.length; this.seen.received++) {
      const text = engineMove(received[this.seen.received]);
      if (!text) continue;
      this.chess.move({ from: text.slice(0, 2), to: text.slice(2, 4), promotion: text[4] });
      this.stats.engineMoves++;
    }
  }

  // The page as it asks for a move or shows the end: everything at once,
  // for the board takes presses from then on; at the end, once drawn.
  async checkShown(what, settle = 0) {
    await this.checkBoard(what, this.chess, settle);
    await this.checkMoveList(what);
    await this.checkMarks(what);
    await this.checkAnnouncement(what);
    await this.checkEngineMove(what);
    await this.checkMaterial(what);
    await this.checkEngineView(what);
    const hint = await this.page.evaluate(() => document.getElementById('board').dataset.hint);
    check(!hint, `${what}: a hint of an earlier position is shown: ${hint}`);
  }

  // The engine's view, once asked for: after each of its moves its last
  // search's score for white and its best line, which begins with the move
  // it played; hidden otherwise.
  async checkEngineView(what) {
    const shown = await this.page.evaluate(() => ({
      hidden: document.getElementById('engine-view').hidden,
      label: document.getElementById('eval-label').textContent,
      line: document.getElementById('best-line').textContent,
    }));
    const { received } = await this.lines();
    const history = this.chess.history({ verbose: true });
    const last = history[history.length - 1];
    const moves = engineMoveLines(received);
    const engineLast = last && last.color !== this.side && moves.length && moves[moves.length - 1].split(' ')[1] === last.lan;
    if (!this.viewWanted || !engineLast) {
      check(shown.hidden, `${what}: the engine's view is shown (${json(shown)})`);
      return;
    }
    check(!shown.hidden, `${what}: the engine's view is not shown`);
    const end = received.map((l) => l.startsWith('bestmove ')).lastIndexOf(true);
    const info = received.slice(0, end).reverse().find((l) => /^info\b.*\bscore /.test(l));
    const [, kind, value] = /\bscore (cp|mate) (-?\d+)/.exec(info);
    const forWhite = Number(value) * (last.color === 'w' ? 1 : -1);
    const label = shown.label.replace('−', '-');
    if (kind === 'cp') check(Math.round(Number(label) * 100) === forWhite, `${what}: ${info} is shown as ${shown.label}`);
    else check(label === `#${forWhite}`, `${what}: ${info} is shown as ${shown.label}`);
    check(shown.line.startsWith(`Best line: ${Math.ceil(history.length / 2)}${last.color === 'w' ? '.' : '…'} ${last.san}`),
      `${what}: the best line ${json(shown.line)} after ${last.san}`);
    this.stats.views++;
  }

  // Under the board, the pieces each side has taken: as many as are off the
  // board (in a game from the initial position without promotions), the
  // side ahead with its lead.
  async checkMaterial(what) {
    const history = this.chess.history({ verbose: true });
    if (this.fen || history.some((m) => m.promotion)) return;
    const text = await this.page.evaluate(() => ['taken-w', 'taken-b'].map((id) => document.getElementById(id).textContent));
    const glyphs = text.join('').replace(/[^♔-♟]/g, '').length;
    const captures = history.filter((m) => m.captured).length;
    check(glyphs === captures, `${what}: ${glyphs} pieces shown as taken after ${captures} captures (${json(text)})`);
    const value = { p: 1, n: 3, b: 3, r: 5, q: 9 };
    let balance = 0;
    for (const m of history) if (m.captured) balance += (m.color === 'w' ? 1 : -1) * value[m.captured];
    const leads = text.map((t) => Number((/\+(\d+)$/.exec(t) || [0, 0])[1]));
    check(leads[0] === Math.max(0, balance) && leads[1] === Math.max(0, -balance), `${what}: the leads shown ${json(text)}, balance ${balance}`);
  }

  // A press that the page refuses: it says why, and sends nothing.
  async refused(what, act, reason) {
    const before = await this.lines();
    const said = await this.page.evaluate(() => window.__pelvornNotices.length);
    await act();
    await this.page.waitForTimeout(150);
    const after = await this.lines();
    check(after.workers === before.workers && after.sent.length === before.sent.length,
      `${what} sent ${json(after.sent.slice(before.sent.length))}`);
    const notices = await this.page.evaluate((from) => window.__pelvornNotices.slice(from), said);
    check(notices.some((text) => reason.test(text)), `${what}: the page says ${json(notices)}, expected ${reason}`);
    this.stats.refusals++;
  }

  // Picks up a piece and clicks where it cannot go; clicks a piece of the
  // engine's; types a move that is not one.
  async refusals() {
    const movable = [...new Set(this.chess.moves({ verbose: true }).map((m) => m.from))];
    const from = movable[Math.floor(this.rng() * movable.length)];
    const to = unreachableSquare(this.chess, from, this.rng);
    await this.refused(`the click ${from}-${to}`, async () => {
      await this.clickSquare(from);
      await this.clickSquare(to);
    }, /Not a legal move/);
    const theirs = squares().filter((s) => this.chess.get(s) && this.chess.get(s).color !== this.side);
    await this.refused('a click on an engine piece', () => this.clickSquare(this.rng.pick(theirs)), /Pick up one of your pieces/);
    await this.refused('the typed move "Ke9"', async () => {
      await this.page.fill('#move-input', 'Ke9');
      await this.page.press('#move-input', 'Enter');
    }, /Not a legal move here/);
    await this.page.fill('#move-input', '');
    check(await this.state() === 'your-move', 'after the refusals');
    await this.checkBoard('after the refusals');
  }

  // One move of yours, made with the mouse (click, click; or a drag) or
  // typed (standard notation or coordinates), right when the page asks.
  async humanMove(how = this.rng.pick(['click', 'click', 'drag', 'san', 'coordinates'])) {
    const move = humanMove(this.chess, this.rng);
    const before = await this.lines();
    const depth = await this.depth();
    const piece = 'qrbn'[Math.floor(this.rng() * 4)];
    let lan = move.from + move.to + (move.promotion ? piece : '');
    if (how === 'san' || how === 'coordinates') {
      const typed = how === 'san' ? this.chess.move({ from: move.from, to: move.to, promotion: lan[4] }).san : lan;
      if (how === 'san') this.chess.undo();
      await this.page.fill('#move-input', typed);
      await this.page.press('#move-input', 'Enter');
    } else {
      if (how === 'click') {
        await this.clickSquare(move.from);
        // The squares the piece may go to are marked (of the promotions only the queen's).
        const targets = new Set(this.chess.moves({ square: move.from, verbose: true })
          .filter((m) => !m.promotion || m.promotion === 'q').map((m) => m.to));
        const marked = await this.page.$$eval('#board .marker-dot, #board .marker-bevel', (els) => els.length);
        check(marked === targets.size, `${move.from} picked up: ${marked} squares marked, expected ${targets.size}`);
        await this.clickSquare(move.to);
      } else {
        await this.drag(move.from, move.to);
      }
      if (move.promotion) {
        // The page asks; the choice is ours.
        const button = this.page.locator(`#board .promotion-dialog-button-group[data-piece="${move.color}${piece}"]`);
        await button.waitFor({ timeout: 5000 });
        const box = await button.boundingBox();
        await this.page.mouse.click(box.x + box.width / 2, box.y + box.height / 2);
        this.stats.chooser.push(`${move.from}${move.to}=${piece}`);
      }
    }
    if (move.promotion) this.stats.promotions.push(`${move.from}${move.to}=${piece}`);
    const made = this.chess.move({ from: move.from, to: move.to, promotion: lan[4] });
    lan = made.lan;
    // The whole game and "go" at the level's depth; nothing once the game is over.
    const due = this.chess.isGameOver() ? [] : [positionLine(this.chess, this.fen), `go depth ${depth}`];
    const deadline = Date.now() + 5000;
    let sent;
    do {
      sent = (await this.lines()).sent.slice(before.sent.length);
      if (sent.length >= due.length) break;
      await this.page.waitForTimeout(20);
    } while (Date.now() < deadline);
    if (json(sent) !== json(due)) throw new Fault(`your ${made.san} (${how}, ply ${this.chess.history().length}) sent ${json(sent)}, expected ${json(due)}; the page: ${await this.page.inputValue("#fen")} ${await this.page.textContent("#status")} ${await this.page.textContent("#notice")}; ours: ${this.chess.pgn()}`);
    this.stats.humanMoves++;
    this.stats.ways[how] = (this.stats.ways[how] || 0) + 1;
    // A press at once, on a square that was empty: whatever the page is
    // doing, it says why the press does nothing.
    const empty = squares().filter((s) => !this.chess.get(s));
    await this.refused(`a press right after your ${made.san}`, () => this.clickSquare(this.rng.pick(empty)),
      /thinking|being drawn|Pick up one of your pieces|game is over/);
  }

  // Holds what the engines say from the page (recordLines) for `act`.
  async holding(act) {
    await this.page.evaluate(() => { window.__pelvornHold = true; });
    try {
      await act();
    } finally {
      await this.page.evaluate(() => window.__pelvornRelease());
    }
  }

  // How many moves the current engine has sent (seen at the Worker,
  // whether or not the page has them yet); `engineMoved(count)` waits for
  // more than `count`.
  async engineMoves() {
    return (await this.lines()).received.filter((l) => l.startsWith('bestmove ')).length;
  }

  async engineMoved(count) {
    await this.page.waitForFunction((n) => {
      const w = window.__pelvornEngines();
      return w[w.length - 1].received.filter((l) => l.startsWith('bestmove ')).length > n;
    }, count, { timeout: 60000 });
    await this.syncEngineMoves();
  }

  // Your move, then while the engine thinks a step back to the start: once
  // it has moved, the page says so, and the board stays where you look
  // until » brings you back to the game.
  async lookBackWhileThinking() {
    await this.holding(async () => {
      await this.humanMove('san');
      if (this.chess.isGameOver()) return;
      await this.page.click('#step-first');
      const notice = await this.page.textContent('#notice');
      check(/^The starting position/.test(notice), `looking back while the engine thinks: the notice ${json(notice)}`);
    });
    if (this.chess.isGameOver()) return;
    await this.waitForState(['your-move', 'over']);
    await this.syncEngineMoves();
    const san = this.chess.history().at(-1);
    const notice = await this.page.textContent('#notice');
    check(notice.includes(san) && notice.includes('»'), `the engine moved ${san} while you looked back: the notice ${json(notice)}`);
    await this.checkBoard('the engine moved while you looked back', new Chess(), 5000);
    await this.page.click('#step-last');
    await this.checkBoard('back at the game after looking back', this.chess, 5000);
    this.stats.lookedBack = true;
  }

  // A move of yours made at once as the engine's reply is drawn: the board
  // takes it then and there.
  async moveDuringReply() {
    await this.holding(async () => {
      const count = await this.engineMoves();
      await this.humanMove('click');
      if (!this.chess.isGameOver()) await this.engineMoved(count);
    });
    if (this.chess.isGameOver()) return;
    // The reply's animation has just begun.
    await this.humanMove('click');
    this.stats.duringReply = true;
  }

  // Starts a game with the button, throwing away one in progress if asked.
  async newGame(colour) {
    const before = await this.lines();
    await this.page.click(colour === 'w' ? '#play-white' : '#play-black');
    if (await this.page.locator('#confirm').isVisible()) await this.page.click('#confirm-discard');
    await this.waitForEngines(before.workers + 1, 'a new game');
    this.side = colour;
    this.chess = new Chess();
    this.fen = null;
    await this.waitForState(['your-move', 'thinking']);
  }

  // Plays on until the game ends; `at(ply)` is called whenever the page
  // asks for a move, before the move is made.
  async playOut(at = async () => {}) {
    for (let turn = 0; ; turn++) {
      check(turn < 400, 'the game does not end');
      const state = await this.waitForState(['your-move', 'over']);
      await this.syncEngineMoves();
      if (state === 'over') break;
      await this.checkShown(`${this.chess.history().length} plies in`, 1000);
      check(this.chess.turn() === this.side && !this.chess.isGameOver(),
        `the page waits for your move, but chess.js has ${this.chess.fen()}`);
      if (await at(this.chess.history().length)) continue;
      await this.humanMove();
    }
    await this.page.waitForTimeout(200);
    await this.syncEngineMoves();
    await this.checkShown('at the end', 5000);
    await this.checkEnding();
  }

  // The page shows the end as chess.js sees it; a press on the board now
  // says that the game is over.
  async checkEnding() {
    const status = await this.page.textContent('#status');
    const c = this.chess;
    const { sent, received } = await this.lines();
    // Every "go" answered, and none after the end.
    const asked = sent.filter((l) => l.startsWith('go ')).length;
    check(asked === received.filter((l) => l.startsWith('bestmove ')).length, `${asked} "go" sent at the end, not all answered`);
    let expected;
    if (c.isCheckmate()) {
      const engineMated = c.turn() !== this.side;
      expected = engineMated ? 'Checkmate: you win.' : 'Checkmate: Pelvorn wins.';
      // Your mate is not sent for a search; the engine's was seen as one.
      if (engineMated) check(!sent.includes(positionLine(c, this.fen)), 'the mated position was sent to the engine');
      else check(lastMateSeen(received) === 1, 'the engine did not see its mate');
    } else if (c.isStalemate()) {
      expected = 'Stalemate';
    } else {
      check(c.isGameOver(), `the page ended the game in ${c.fen()}, which chess.js plays on`);
      expected = 'Draw';
    }
    check(status.startsWith(expected), `the page shows ${json(status)}, expected ${json(expected)}…`);
    const own = squares().filter((s) => c.get(s) && c.get(s).color === this.side);
    await this.refused('a click after the end', () => this.clickSquare(this.rng.pick(own)), /game is over/);
    this.stats.endings.push(status);
  }

  // The first `ply` moves of the game.
  cut(ply) {
    const chess = new Chess();
    for (const san of this.chess.history().slice(0, ply)) chess.move(san);
    return chess;
  }

  // A take-back (or a load, or a reload) to the game `target`: a fresh
  // engine, the old one ended, the game replayed into it, and "go" if it is
  // the engine's turn.
  async checkTakeBack(what, act, target, reload = false, fen = null) {
    const before = await this.lines();
    await act();
    await this.waitForEngines(reload ? 1 : before.workers + 1, what);
    await this.waitForState(['your-move', 'thinking', 'over']);
    const after = await this.lines();
    this.chess = target;
    this.fen = fen;
    const started = reload ? after.workers : after.workers - before.workers;
    check(started === 1 && after.live === 1, `${what}: ${started} engines started, ${after.live} running`);
    const expected = replayLines(target, this.side, await this.depth(), fen);
    check(json(after.sent.slice(0, expected.length)) === json(expected), `${what}: the new engine got ${json(after.sent)}, expected ${json(expected)}`);
    this.stats.takeBacks++;
  }

  // The variations in the move list: the moves of each, as shown.
  async variations() {
    return this.page.$$eval('#moves .variation', (blocks) => blocks.map((b) =>
      [...b.querySelectorAll('button.variation-move')].map((x) => x.textContent)));
  }

  // Back through the move list to the position after `ply` (yours to move),
  // another move there: a fresh engine on the new line, the old line kept
  // as a variation. A click in it goes on along the old line; × takes the
  // new one out; Redo goes on along the rest of the old line.
  async variation(ply) {
    const old = this.chess.history({ verbose: true });
    const sans = old.map((m) => m.san);
    const before = await this.lines();
    await this.page.click(`#moves button.move[data-ply="${ply}"]`);
    await this.checkBoard('a move in the list clicked', this.cut(ply), 5000);
    check((await this.lines()).sent.length === before.sent.length, 'a click in the list sent lines');
    const earlier = this.cut(ply);
    const other = this.rng.pick(earlier.moves({ verbose: true }).filter((m) => m.lan !== old[ply].lan && !m.promotion));
    const branched = this.cut(ply);
    branched.move(other.san);
    await this.checkTakeBack('another move in an earlier position', async () => {
      await this.page.fill('#move-input', other.san);
      await this.page.press('#move-input', 'Enter');
    }, branched);
    await this.waitForState(['your-move', 'over']);
    await this.syncEngineMoves();
    const kept = await this.variations();
    check(kept.some((v) => json(v) === json(sans.slice(ply))), `the old line ${sans.slice(ply).join(' ')} is not kept: ${json(kept)}`);
    // On along the old line from the engine's answer to your old move.
    const back = this.cut(0);
    for (const san of sans.slice(0, ply + 2)) back.move(san);
    await this.checkTakeBack('a click in the old line', async () => {
      await this.page.click(`#moves .variation button.variation-move:nth-of-type(2)`);
    }, back);
    await this.waitForState(['your-move']);
    const now = await this.variations();
    const at = now.findIndex((v) => v[0] === other.san);
    check(at >= 0 && now.filter((v) => v[0] === other.san).length === 1, `after going back to the old line the variations are ${json(now)}`);
    const removes = this.page.locator('#moves .variation button.remove');
    await removes.nth(at).click();
    const left = await this.variations();
    check(left.length === now.length - 1 && !left.some((v) => v[0] === other.san), `the new line was not taken out: ${json(left)}`);
    const redone = this.cut(0);
    for (const san of sans.slice(0, ply + 4)) redone.move(san);
    await this.checkTakeBack('a redo', () => this.page.click('#redo'), redone);
    this.stats.variations++;
  }

  // Steps back through the game by button and by key: the board shows the
  // earlier positions, your own moves marked as well as the engine's; the
  // board refuses a move meanwhile; nothing is sent; End returns.
  async stepThrough() {
    const before = await this.lines();
    const history = this.chess.history();
    // Stepping moves the list's mark; it does not build the list again,
    // which in a long game would hold up each step.
    await this.page.evaluate(() => { document.querySelector('#moves button.move').kept = true; });
    const marked = () => this.page.evaluate(() => {
      const current = document.querySelectorAll('#moves [aria-current]');
      return current.length === 1 ? Number(current[0].dataset.ply) : -current.length;
    });
    await this.page.click('#step-back');
    check(await marked() === history.length - 1, `one step back: the list marks ${await marked()}`);
    const earlier = new Chess();
    for (const san of history.slice(0, -1)) earlier.move(san);
    await this.checkBoard('one step back', earlier, 5000);
    await this.checkMarks('one step back', earlier);
    const own = squares().filter((s) => earlier.get(s) && earlier.get(s).color === this.side);
    await this.refused('a click while looking back', () => this.clickSquare(this.rng.pick(own)), /earlier position/);
    await this.page.click('#step-back');
    await this.page.keyboard.press('Home');
    await this.checkBoard('at the start', new Chess(), 5000);
    await this.checkMarks('at the start', new Chess());
    // The button pressed last is disabled at the start; the focus moves on.
    const focused = await this.page.evaluate(() => document.activeElement.id);
    check(focused === 'step-forward', `the focus at the start is on ${json(focused)}`);
    await this.page.keyboard.press('ArrowRight');
    await this.page.keyboard.press('ArrowRight');
    const second = new Chess();
    for (const san of history.slice(0, 2)) second.move(san);
    await this.checkBoard('two steps on', second, 5000);
    await this.checkMarks('two steps on', second);
    check(await marked() === 2, `two steps on: the list marks ${await marked()}`);
    check(await this.page.evaluate(() => document.querySelector('#moves button.move').kept === true),
      'stepping built the move list again');
    await this.page.keyboard.press('End');
    await this.checkBoard('back at the game', this.chess, 5000);
    await this.checkMarks('back at the game');
    const after = await this.lines();
    check(after.workers === before.workers && after.sent.length === before.sent.length, 'stepping sent lines');
    this.stats.steps = true;
  }

  // The board turned by the Flip button, `times` clicks in a row: white at
  // the bottom or at the top, as the count says; nothing sent.
  async flip(times, whiteAtBottom) {
    const before = await this.lines();
    for (let i = 0; i < times; i++) await this.page.click('#flip');
    const deadline = Date.now() + 5000;
    let bottom;
    for (;;) {
      const a1 = await this.page.locator('#board rect[data-square="a1"]').boundingBox();
      const h8 = await this.page.locator('#board rect[data-square="h8"]').boundingBox();
      bottom = a1 && h8 && a1.y > h8.y;
      if (bottom === whiteAtBottom) break;
      check(Date.now() < deadline, `after ${times} flips white is at the ${bottom ? 'bottom' : 'top'}`);
      await this.page.waitForTimeout(50);
    }
    await this.checkBoard(`after ${times} flips`, this.chess, 5000);
    const after = await this.lines();
    check(after.sent.length === before.sent.length, 'a flip sent lines');
  }

  // The FEN copied to the clipboard is the position's.
  async copyFen() {
    await this.page.click('#copy-fen');
    const copied = await this.page.evaluate(() => navigator.clipboard.readText());
    check(copied === this.chess.fen(), `copied FEN ${json(copied)}, expected ${this.chess.fen()}`);
  }

  // The game saved as PGN: the standard tags, the result, the moves.
  async savedPgn(dir) {
    await this.page.click('#pgn-panel summary');
    const [download] = await Promise.all([this.page.waitForEvent('download'), this.page.click('#save-pgn')]);
    const file = path.join(dir, 'pelvorn.pgn');
    await download.saveAs(file);
    await this.page.click('#pgn-panel summary');
    const text = fs.readFileSync(file, 'utf8');
    const read = new Chess();
    read.loadPgn(text);
    const headers = read.getHeaders();
    for (const tag of ['Event', 'Site', 'Date', 'Round', 'White', 'Black', 'Result']) {
      check(headers[tag] && headers[tag] !== '?', `the PGN's ${tag} tag is ${json(headers[tag])}`);
    }
    check(/^\d{4}\.\d\d\.\d\d$/.test(headers.Date), `the PGN's date ${headers.Date}`);
    // The engine is named with its level.
    const engine = `Pelvorn (level ${await this.depth()})`;
    check(headers[this.side === 'w' ? 'White' : 'Black'] === 'You' && headers[this.side === 'w' ? 'Black' : 'White'] === engine,
      `the PGN's players ${headers.White} - ${headers.Black}`);
    const c = this.chess;
    const result = c.isCheckmate() ? (c.turn() === 'w' ? '0-1' : '1-0') : c.isGameOver() ? '1/2-1/2' : '*';
    check(headers.Result === result && text.trim().endsWith(result), `the PGN's result ${headers.Result}, expected ${result}`);
    check(json(read.history()) === json(c.history()), `the PGN's moves ${json(read.history())}`);
    return text;
  }

  // A game loaded from PGN: the moves as given, a fresh engine replayed to
  // them, play going on from the last move.
  async loadPgn(text, what) {
    await this.page.click('#pgn-panel summary');
    await this.page.fill('#pgn-input', text);
    const read = new Chess();
    read.loadPgn(text);
    await this.checkTakeBack(what, async () => {
      await this.page.click('#load-pgn');
      if (await this.page.locator('#confirm').isVisible()) await this.page.click('#confirm-discard');
    }, read);
    await this.page.click('#pgn-panel summary');
    this.stats.pgnLoads++;
  }
}

// The saved dialogue: exactly the lines sent ("> ") and received ("< ")
// by the game's engine, in their order; each "go" answered by one
// bestmove; the page shows the same.
async function checkLog(page, dir) {
  const [download] = await Promise.all([page.waitForEvent('download'), page.click('#save-log')]);
  check(download.suggestedFilename() === 'pelvorn-uci.log', `saved as ${download.suggestedFilename()}`);
  const file = path.join(dir, 'pelvorn-uci.log');
  await download.saveAs(file);
  const log = fs.readFileSync(file, 'utf8');
  const { sent, received } = await page.evaluate(() => {
    const workers = window.__pelvornEngines();
    return workers[workers.length - 1];
  });
  const lines = log.split('\n');
  check(lines.pop() === '', 'the log does not end with a line feed');
  const strays = lines.filter((l) => !l.startsWith('> ') && !l.startsWith('< '));
  check(strays.length === 0, `the log holds other lines: ${json(strays.slice(0, 5))}`);
  const logSent = lines.filter((l) => l.startsWith('> ')).map((l) => l.slice(2));
  const logReceived = lines.filter((l) => l.startsWith('< ')).map((l) => l.slice(2));
  check(json(logSent) === json(sent), 'the log\'s sent lines differ from what the page sent');
  check(json(logReceived) === json(received), 'the log\'s received lines differ from what the engine wrote');
  check(sent.slice(0, 2).join() === HANDSHAKE.join() && received.includes('uciok'), `the dialogue begins ${json(lines.slice(0, 4))}`);
  check(sent.filter((l) => l.startsWith('go ')).length === received.filter((l) => l.startsWith('bestmove ')).length,
    'a "go" without its bestmove');
  await page.click('#log-panel summary');
  await page.waitForFunction((text) => document.getElementById('log').textContent === text, log, { timeout: 5000 });
  await page.click('#log-panel summary');
  return lines.length;
}

function newStats() {
  return { humanMoves: 0, engineMoves: 0, refusals: 0, promotions: [], chooser: [], endings: [], takeBacks: 0,
    pgnLoads: 0, announcements: 0, saidMoves: 0, variations: 0, views: 0, ways: {}, steps: false };
}

function describe(stats) {
  const ways = Object.entries(stats.ways).map(([k, v]) => `${v} ${k}`).join(', ');
  return `${stats.humanMoves} moves of yours (${ways}), ${stats.engineMoves} of the engine, ${stats.refusals} refusals, ` +
    `${stats.takeBacks} take-backs, ${stats.variations} variations, ${stats.views} engine's views, promotions ${stats.promotions.join(' ') || 'none'}, ` +
    `${stats.announcements} announcements, ${stats.saidMoves} engine moves read out; "${stats.endings.join('", "')}"`;
}

// The site's background colour: light or dark, as the scheme asks.
async function checkScheme(page, scheme) {
  const rgb = await page.evaluate(() => getComputedStyle(document.body).backgroundColor);
  const [r, g, b] = rgb.match(/\d+/g).map(Number);
  const light = (0.2126 * r + 0.7152 * g + 0.0722 * b) / 255;
  check(scheme === 'dark' ? light < 0.3 : light > 0.7, `the ${scheme} scheme has the background ${rgb}`);
}

// axe-core over the page as it stands, the log panel open: no serious or
// critical violation. The findings are written to `dir` for reading.
async function checkAccessibility(page, what, dir) {
  const axe = fs.readFileSync(path.join(options.modules, 'axe-core', 'axe.min.js'), 'utf8');
  await page.evaluate(axe);
  const closed = !(await page.evaluate(() => document.getElementById('log-panel').open));
  if (closed) await page.click('#log-panel summary');
  const violations = await page.evaluate(async () => (await window.axe.run(document)).violations
    .map((v) => ({ id: v.id, impact: v.impact, help: v.help, nodes: v.nodes.map((n) => n.target.join(' ')) })));
  // The log scrolls: the keyboard reaches it.
  await page.focus('#log');
  check(await page.evaluate(() => document.activeElement.id === 'log'), `${what}: the log panel takes no focus`);
  if (closed) await page.click('#log-panel summary');
  fs.writeFileSync(path.join(dir, `axe-${what.replace(/\W+/g, '-')}.json`), JSON.stringify(violations, null, 1));
  const grave = violations.filter((v) => v.impact === 'serious' || v.impact === 'critical');
  check(grave.length === 0, `${what}: axe-core finds ${grave.map((v) => `${v.impact} ${v.id} (${v.help}) at ${v.nodes.join(', ')}`).join('; ')}`);
}

// Every part in a context of its own: nothing carried over.
class Session {
  constructor(browser, url, problems) {
    this.browser = browser;
    this.url = url;
    this.problems = problems;
  }

  async open(viewport, scheme = 'light', extra = {}) {
    const context = await this.browser.newContext({ viewport, colorScheme: scheme, acceptDownloads: true, ...extra });
    await context.grantPermissions(['clipboard-read', 'clipboard-write'], { origin: new URL(this.url).origin });
    // Everything comes from the site itself: nothing from elsewhere.
    context.on('request', (request) => {
      if (!request.url().startsWith(this.url) && !/^(data|blob):/.test(request.url())) {
        this.problems.push(`a request for ${request.url()}`);
      }
    });
    const page = await context.newPage();
    page.on('pageerror', (error) => this.problems.push(`page error: ${error.message}`));
    // Chromium asks for /favicon.ico of a document without one, the licence
    // texts here; the page itself names its icon.
    const browsers = (url) => new URL(url).pathname === '/favicon.ico';
    context.on('response', (response) => {
      if (response.status() >= 400 && !browsers(response.url())) this.problems.push(`${response.status()} for ${response.url()}`);
    });
    page.on('console', (m) => {
      if (m.type() === 'error' && !browsers(m.location().url || this.url)) this.problems.push(`console error: ${m.text()}`);
    });
    await page.addInitScript(recordLines);
    await page.goto(this.url);
    await page.waitForFunction(() => document.body.dataset.state === 'your-move', null, { timeout: 60000 });
    const board = await page.locator('#board').boundingBox();
    check(board.x >= 0 && board.x + board.width <= viewport.width + 0.5 &&
      board.width >= 0.8 * Math.min(viewport.width, viewport.height, 500),
      `the board (${Math.round(board.width)} px at ${Math.round(board.x)}) does not fit a ${viewport.width}x${viewport.height} window`);
    await checkScheme(page, scheme);
    return { context, page };
  }
}

async function shoot(page, name) {
  if (!options.screenshots) return;
  fs.mkdirSync(options.screenshots, { recursive: true });
  await page.evaluate(() => window.scrollTo(0, 0));
  await page.screenshot({ path: path.join(options.screenshots, name) });
}

// The desktop game as white, after a first move whose answer must come
// again: every game and take-back gets a fresh engine.
async function desktopGame(session, rng, dir) {
  const viewport = { width: 1100, height: 820 };
  const { context, page } = await session.open(viewport);
  const stats = newStats();
  const play = new PageGame(page, rng, stats, viewport);
  await play.waitForState(['your-move']);
  const focusOn = (id, what) => page.waitForFunction((wanted) => document.activeElement && document.activeElement.id === wanted,
    id, { timeout: 2000 }).catch(async () => {
    throw new Fault(`${what}: the focus is on ${json(await page.evaluate(() => document.activeElement && document.activeElement.id))}, expected ${id}`);
  });
  const opening = async () => {
    await page.fill('#move-input', 'd4');
    await page.press('#move-input', 'Enter');
    await play.waitForState(['your-move']);
    const { received } = await play.lines();
    return received.find((l) => l.startsWith('bestmove '));
  };
  const first = await opening();
  // Asked before the game in progress is thrown away: "Keep playing" keeps it.
  await page.click('#play-white');
  check(await page.locator('#confirm').isVisible(), 'no question before a game in progress is thrown away');
  await page.click('#confirm-keep');
  check(await page.$$eval('#moves button.move', (b) => b.length) === 2, 'the game was thrown away though kept');
  await focusOn('move-input', 'after "Keep playing"');
  await play.newGame('w');
  await focusOn('move-input', 'after a new game');
  const done = new Set();
  const once = (name) => !done.has(name) && done.add(name);
  await play.playOut(async (ply) => {
    if (ply === 0 && once('refusals')) await play.refusals();
    if (ply === 6 && once('steps')) {
      await play.stepThrough();
      await play.copyFen();
      // Two flips in a row turn it back, though the board turns once at a
      // time; one more, and the game goes on turned.
      await play.flip(2, true);
      await play.flip(1, false);
    }
    if (ply === 8 && once('take-back')) {
      await play.flip(1, true);
      // Take-back of your last move and its answer: your turn again.
      await play.checkTakeBack('take-back', () => page.click('#take-back'), play.cut(ply - 2));
      await focusOn('move-input', 'after a take-back');
      return true;
    }
    if (ply === 20 && once('view')) {
      // The engine's view, asked for: from its next move on.
      await page.click('#show-view');
      play.viewWanted = true;
    }
    if (ply === 12 && once('look back')) {
      await play.lookBackWhileThinking();
      return true;
    }
    if (ply === 14 && once('during the reply')) {
      await play.moveDuringReply();
      return true;
    }
    if (ply === 10 && once('list')) {
      // Back to your own third move from the move list, and another move there.
      await play.variation(4);
      return true;
    }
    return false;
  });
  // A seed whose game ends too soon to try them all is no test of them.
  const missing = ['refusals', 'steps', 'take-back', 'list', 'look back', 'during the reply', 'view'].filter((name) => !done.has(name));
  check(missing.length === 0, `the game ended before ${missing.join(', ')} (try another --seed)`);
  await shoot(page, 'web-desktop-light.png');
  await checkAccessibility(page, 'desktop, light', dir);
  await page.emulateMedia({ colorScheme: 'dark' });
  await checkScheme(page, 'dark');
  await shoot(page, 'web-desktop-dark.png');
  await checkAccessibility(page, 'desktop, dark', dir);
  await page.emulateMedia({ colorScheme: 'light' });
  const pgn = await play.savedPgn(dir);
  const logLines = await checkLog(page, dir);
  // The same first move in a later game brings the same answer.
  await play.newGame('w');
  const again = await opening();
  check(again === first, `1.d4 was answered with ${first} on a fresh page, with ${again} after a game`);
  const { workers, live } = await play.lines();
  check(live === 1, `${live} engines running after ${workers} started`);
  await context.close();
  return { stats, pgn, logLines, workers };
}

// The phone game as black, dark: a reload resumes it; a PGN round trip.
async function phoneGame(session, rng, dir) {
  const viewport = { width: 390, height: 844 };
  const { context, page } = await session.open(viewport, 'dark', { hasTouch: false });
  const stats = newStats();
  const play = new PageGame(page, rng, stats, viewport);
  await play.newGame('b');
  let reloaded = false;
  let roundTrip = false;
  await play.playOut(async (ply) => {
    if (ply === 5 && !reloaded) {
      reloaded = true;
      await play.checkTakeBack('a reload', async () => {
        await page.reload();
        await page.waitForFunction(() => document.body.dataset.state !== 'starting');
      }, play.cut(ply), true);
      check(await page.textContent('#notice') !== '', 'the resumed game is not said to be resumed');
      return true;
    }
    if (ply === 9 && !roundTrip) {
      roundTrip = true;
      const text = await play.savedPgn(dir);
      const kept = play.chess.history();
      await play.newGame('b');
      await play.waitForState(['your-move']);
      await play.loadPgn(text, 'PGN loaded');
      check(json(play.chess.history()) === json(kept), 'the PGN round trip changed the game');
      return true;
    }
    return false;
  });
  await shoot(page, 'web-phone-dark.png');
  await page.emulateMedia({ colorScheme: 'light' });
  await checkScheme(page, 'light');
  await shoot(page, 'web-phone-light.png');
  await page.emulateMedia({ colorScheme: 'dark' });
  await checkLog(page, dir);
  await context.close();
  return stats;
}

// The advisor's lines: those of every advisor the page has started.
async function advisorLines(page) {
  return page.evaluate(() => window.__pelvornAdvisors.map((w) => ({ sent: [...w.sent], received: [...w.received], terminated: w.terminated })));
}

// Levels, a hint, the engine's view and the analysis of a game. The level
// chooser offers levels.json's levels with their ratings; the game is
// played at level 1, then level 2 (each "go" at the level's depth, which
// humanMove checks), and its PGN and saved game name the level. A hint is
// the advisor's move for the position, drawn as an arrow until you move;
// the engine's view is hidden until asked for. The analysis is stopped
// once, then run to its end: a score for each position, the graph, the
// marks by their thresholds, a click on a mark showing its position.
async function engineInsight(session, rng, dir) {
  const viewport = { width: 1100, height: 820 };
  const { context, page } = await session.open(viewport);
  const stats = newStats();
  const play = new PageGame(page, rng, stats, viewport);
  await play.waitForState(['your-move']);
  const offered = await page.$$eval('#level option', (options) => options.map((o) => [o.value, o.textContent]));
  const table = await page.evaluate(async () => (await fetch('levels.json')).json());
  check(offered.length === table.levels.length && table.levels.every((l, i) => offered[i][0] === String(l.depth) &&
    offered[i][1] === `Level ${l.depth} (${l.rating === null ? 'not yet rated' : `about ${l.rating}`})`),
    `the levels offered ${json(offered)} are not levels.json's`);
  await page.selectOption('#level', '1');
  const arrows = () => page.locator('#board .arrows > g').count();
  let hinted = false;
  let viewed = false;
  await play.playOut(async (ply) => {
    if (ply === 10) await page.selectOption('#level', '2');
    if (ply >= 2 && !hinted) {
      hinted = true;
      const before = (await advisorLines(page)).flatMap((w) => w.sent).length;
      const game = await play.lines();
      await page.click('#hint');
      await page.waitForFunction(() => document.getElementById('board').dataset.hint, null, { timeout: 30000 });
      const hint = await page.evaluate(() => document.getElementById('board').dataset.hint);
      const legal = play.chess.moves({ verbose: true }).find((m) => m.lan === hint);
      check(legal, `the hint ${hint} is not a move in ${play.chess.fen()}`);
      check(await arrows() === 1, `the hint is drawn as ${await arrows()} arrows`);
      check((await page.textContent('#notice')).includes(legal.san), `the hint is said as ${json(await page.textContent('#notice'))}`);
      const asked = (await advisorLines(page)).flatMap((w) => w.sent).slice(before).filter((l) => !HANDSHAKE.includes(l));
      check(asked[0] === positionLine(play.chess) && /^go depth \d+$/.test(asked[1]), `the hint asked ${json(asked)}`);
      const after = await play.lines();
      check(after.workers === game.workers && after.sent.length === game.sent.length, 'a hint sent lines to the game\'s engine');
      await play.humanMove('click');
      check(await arrows() === 0, 'the hint\'s arrow stays after your move');
      return true;
    }
    if (ply >= 6 && !viewed) {
      // Asked for during the game: checkShown checks it after each engine
      // move from now on, until it is no longer asked for.
      viewed = true;
      await page.click('#show-view');
      play.viewWanted = true;
    }
    if (ply >= 14 && play.viewWanted) {
      await page.click('#show-view');
      play.viewWanted = false;
    }
    return false;
  });
  check(hinted && viewed, 'the game ended before the hint and the engine\'s view (try another --seed)');
  const plies = play.chess.history().length;
  const engine = play.side === 'w' ? 'Black' : 'White';
  const pgn = await play.savedPgn(dir);
  check(pgn.includes(`[${engine} "Pelvorn (level 2)"]`), `the PGN does not name the level: ${pgn.split('\n\n')[0]}`);
  // The analysis, stopped as it starts: the advisor ends, fewer positions scored.
  await page.click('#analysis-panel summary');
  await page.selectOption('#analysis-depth', '4');
  await page.click('#analyse');
  const used = (await advisorLines(page)).length - 1;
  await page.click('#analysis-stop');
  await page.waitForFunction(() => /^Stopped after \d+ of \d+ positions\.$/.test(document.getElementById('analysis-state').textContent),
    null, { timeout: 30000 });
  check((await advisorLines(page))[used].terminated, 'the analysis stopped, its engine runs on');
  // Then run to its end, at another depth, in a fresh engine.
  await page.selectOption('#analysis-depth', '3');
  await page.click('#analyse');
  await page.waitForFunction(() => document.getElementById('analysis-state').textContent === 'Analysed at depth 3.', null, { timeout: 120000 });
  const advisor = (await advisorLines(page)).find((w, i) => i > used && w.sent.includes('go depth 3'));
  check(advisor, 'the analysis after a stop started no fresh engine');
  const positions = advisor.sent.filter((l) => l.startsWith('position '));
  const expected = [];
  const replay = new Chess();
  expected.push(positionLine(replay));
  for (const san of play.chess.history()) {
    replay.move(san);
    expected.push(positionLine(replay));
  }
  check(json(positions.slice(-expected.length)) === json(expected), `the analysis scored ${positions.length} positions, not the game's ${plies + 1}`);
  check(advisor.sent.filter((l) => l === 'go depth 3').length >= plies + 1, 'the analysis did not search at the depth chosen');
  const points = (await page.getAttribute('#analysis-line', 'points')).trim().split(/\s+/);
  check(points.length === plies + 1 && await page.locator('#analysis-graph').isVisible(), `the graph has ${points.length} points for ${plies + 1} positions`);
  check(await page.locator('#analysis-progress').isHidden(), 'the progress bar stays after the analysis');
  // In analysis the engine's view shows the analysis's, for the position in view.
  await page.locator('#engine-view').waitFor({ state: 'visible', timeout: 5000 })
    .catch(() => { throw new Fault('the engine\'s view is hidden in analysis'); });
  const seen = await page.evaluate(() => [document.getElementById('eval-label').textContent, document.getElementById('best-line').textContent]);
  // The game's last position, if mated, shows its result.
  const mated = play.chess.isCheckmate();
  check(mated ? seen[0] === (play.chess.turn() === 'w' ? '0-1' : '1-0') && seen[1].endsWith('(checkmate, from the analysis)')
    : /^([+−]\d+\.\d\d|0\.00|#−?\d+)$/.test(seen[0]) && seen[1].includes('(depth 3, from the analysis)'),
    `the engine's view in analysis: ${json(seen)}`);
  const marks = await page.$$eval('#analysis-marks li', (items) => items.map((li) => ({ mark: li.className, text: li.textContent, ply: li.querySelector('button')?.dataset.ply })));
  const least = { inaccuracy: 0.5, mistake: 1, blunder: 2 };
  for (const m of marks) {
    if (m.mark === 'none') continue;
    const loss = Number((/loses (\d+\.\d\d)/.exec(m.text) || [])[1]);
    check(m.mark in least && loss >= least[m.mark] && m.text.includes({ inaccuracy: '?!', mistake: '?', blunder: '??' }[m.mark]),
      `the mark ${json(m)}`);
  }
  // The move list carries the same marks, as their symbols.
  const listed = await page.$$eval('#moves button.move[data-mark]', (buttons) => buttons.map((b) => `${b.dataset.ply}${b.dataset.mark}`));
  const symbols = { inaccuracy: '?!', mistake: '?', blunder: '??' };
  const expectedList = marks.filter((m) => m.ply).map((m) => `${m.ply}${symbols[m.mark]}`);
  check(json(listed) === json(expectedList), `the move list marks ${json(listed)}, the analysis ${json(expectedList)}`);
  // A click on the graph's right end shows the last position.
  const graph = await page.locator('#analysis-graph').boundingBox();
  await page.mouse.click(graph.x + graph.width - 1, graph.y + graph.height / 2);
  await play.checkBoard('the graph clicked at its end', play.chess, 5000);
  const marked = marks.find((m) => m.ply);
  if (marked) {
    await page.click(`#analysis-marks button[data-ply="${marked.ply}"]`);
    await play.checkBoard('a mark of the analysis clicked', play.cut(Number(marked.ply)), 5000);
  }
  await shoot(page, 'web-analysis.png');
  // The analysis, the engine's view and the level chooser in view: axe-core finds nothing grave.
  await checkAccessibility(page, 'analysis, light', dir);
  await page.emulateMedia({ colorScheme: 'dark' });
  await checkAccessibility(page, 'analysis, dark', dir);
  await page.emulateMedia({ colorScheme: 'light' });
  // The level is saved with the game.
  await page.reload();
  await page.waitForFunction(() => document.body.dataset.state !== 'starting', null, { timeout: 60000 });
  check(await page.inputValue('#level') === '2', `after a reload the level is ${await page.inputValue('#level')}`);
  await context.close();
  return { stats, plies, marks: marks.filter((m) => m.mark !== 'none').length };
}

// A position a pawn's step from promotion, by PGN.
const PROMOTION_PGN = '1. a4 b5 2. axb5 a6 3. bxa6 Bb7 4. a7 Bc6 *';

// The chooser, a picked-up piece and a drag left pending when a new game, a
// change of side or a reload comes: none of them reaches the new game.
async function pendingInput(session, rng) {
  const viewport = { width: 1100, height: 820 };
  const { context, page } = await session.open(viewport);
  const stats = newStats();
  const play = new PageGame(page, rng, stats, viewport);
  const chooser = page.locator('#board .promotion-dialog-button-group[data-piece="wn"]');
  const toPromotion = async () => {
    await play.waitForState(['your-move']);
    await play.loadPgn(PROMOTION_PGN, 'the promotion position');
    await play.waitForState(['your-move']);
    await play.clickSquare('a7');
    await play.clickSquare('b8');
    await chooser.waitFor({ timeout: 5000 });
    return chooser.boundingBox();
  };
  const nothingPending = async (what, expected) => {
    await play.waitForState(['your-move', 'thinking']);
    check(await chooser.count() === 0, `${what}: the chooser is still open`);
    const { sent } = await play.lines();
    check(json(sent) === json(expected), `${what}: the new engine got ${json(sent)}, expected ${json(expected)}`);
    check(!(await page.isDisabled('#play-white')) && !(await page.isDisabled('#play-black')), `${what}: the new-game buttons are disabled`);
  };
  const fresh = HANDSHAKE;
  for (const [what, act, expected] of [
    ['a new game', () => play.newGame('w'), fresh],
    ['a change of side', () => play.newGame('b'), [...fresh, 'position startpos', `go depth ${await play.depth()}`]],
    ['a reload', () => page.reload(), null],
  ]) {
    if (play.side !== 'w') await play.newGame('w');
    const box = await toPromotion();
    const saved = play.chess;
    await act();
    if (what === 'a reload') {
      play.chess = saved;
      await nothingPending(what, replayLines(saved, 'w', await play.depth()));
    } else {
      await nothingPending(what, expected);
    }
    // Where the chooser's knight was: no old move is sent.
    const before = await play.lines();
    await page.mouse.click(box.x + box.width / 2, box.y + box.height / 2);
    await page.waitForTimeout(300);
    const after = await play.lines();
    check(after.sent.length === before.sent.length && !after.sent.some((l) => / a7b8\w?$/.test(l)),
      `${what}: a click where the chooser was sent ${json(after.sent.slice(before.sent.length))}`);
    await play.waitForState(['your-move']);
  }
  // A piece picked up, and one being dragged, as a new game comes (by the
  // keyboard, the mouse being busy): the new game gets neither, though the
  // knight stands on b1 in both.
  for (const how of ['picked up', 'dragged']) {
    await play.newGame('w');
    await play.waitForState(['your-move']);
    await page.fill('#move-input', 'd4');
    await page.press('#move-input', 'Enter');
    await play.waitForState(['your-move']);
    const b1 = await play.squareCentre('b1');
    const c3 = await play.squareCentre('c3');
    if (how === 'picked up') {
      await page.mouse.click(b1.x, b1.y);
    } else {
      await page.mouse.move(b1.x, b1.y);
      await page.mouse.down();
      await page.mouse.move((b1.x + c3.x) / 2, (b1.y + c3.y) / 2, { steps: 3 });
    }
    const before = await play.lines();
    await page.focus('#play-white');
    await page.keyboard.press('Enter');
    check(await page.locator('#confirm').isVisible(), `a piece ${how}: no question before the game is thrown away`);
    await page.keyboard.press('Tab');
    await page.keyboard.press('Enter');
    await play.waitForEngines(before.workers + 1, `a piece ${how}`);
    await play.waitForState(['your-move']);
    if (how === 'picked up') {
      await page.mouse.click(c3.x, c3.y);
    } else {
      await page.mouse.move(c3.x, c3.y, { steps: 3 });
      await page.mouse.up();
    }
    await page.waitForTimeout(300);
    const { sent } = await play.lines();
    check(json(sent) === json(fresh), `a piece ${how} as a new game came: the new engine got ${json(sent)}`);
    await play.checkBoard(`a piece ${how} as a new game came`, new Chess());
  }
  // The promotion through the chooser, played.
  await play.newGame('w');
  const box = await toPromotion();
  await page.mouse.click(box.x + box.width / 2, box.y + box.height / 2);
  await page.waitForFunction(() => {
    const w = window.__pelvornEngines();
    return w[w.length - 1].sent.some((l) => l.endsWith(' a7b8n'));
  }, null, { timeout: 5000 });
  play.chess.move('axb8=N');
  stats.chooser.push('a7b8=n');
  await play.waitForState(['your-move', 'over']);
  await play.syncEngineMoves();
  await play.checkShown('after the promotion to a knight', 1000);
  await context.close();
  return stats;
}

// A file of three games: the first annotated (a variation that opens with
// a comment, NAGs, a nested variation, a NAG inside a promotion), the
// others plain.
const ANNOTATED_GAME = `[Event "Club championship"]
[Site "Riga"]
[Date "1959.??.??"]
[Round "3"]
[White "Alpha, A."]
[Black "Beta, B."]
[Result "*"]
[Annotator "Gamma"]

{A sharp game.} 1. a4 $1 b5 ({The Sicilian way:} 1... c5 2. Nf3 (2. c3 d5) 2... d6)
2. axb5 {opens the file} a6 $2 $18 3. bxa6 Bb7 4. axb7 Nc6 5. bxa8=$146 Nb8 *
`;
const ANNOTATED_SANS = ['a4', 'b5', 'axb5', 'a6', 'bxa6', 'Bb7', 'axb7', 'Nc6', 'bxa8=Q', 'Nb8'];
const PLAIN_GAMES = ['[White "Delta"]\n[Black "Epsilon"]\n[Result "*"]\n\n1. d4 d5 2. c4 e6 3. Nc3 *\n',
  '[White "Zeta"]\n[Black "Eta"]\n[Result "*"]\n\n1. Nf3 Nf6 *\n'];

// PGN files: a file of several games picked, one of them chosen; an error
// with its line and column; a file dropped on the page; the annotated game
// saved again with its tags, comments, NAGs and variations.
async function pgnFiles(session, rng, dir) {
  const viewport = { width: 1100, height: 820 };
  const { context, page } = await session.open(viewport);
  const stats = newStats();
  const play = new PageGame(page, rng, stats, viewport);
  const file = path.join(dir, 'three-games.pgn');
  fs.writeFileSync(file, [ANNOTATED_GAME, ...PLAIN_GAMES].join('\n'));
  await page.click('#pgn-panel summary');
  await page.setInputFiles('#pgn-file', file);
  await page.locator('#pgn-choice').waitFor({ timeout: 5000 });
  const titles = await page.$$eval('#pgn-games option', (options) => options.map((o) => o.textContent));
  check(json(titles) === json(['1. Alpha, A. – Beta, B., 1959.??.??, *', '2. Delta – Epsilon, *', '3. Zeta – Eta, *']),
    `the file's games are offered as ${json(titles)}`);
  const second = new Chess();
  second.loadPgn(PLAIN_GAMES[0]);
  await play.checkTakeBack('the second game of a file', async () => {
    await page.selectOption('#pgn-games', '1');
    await page.click('#load-chosen');
  }, second);
  check(await page.locator('#pgn-choice').isHidden(), 'the choice of games stays after a game is loaded');
  await play.waitForState(['your-move']);
  check(await page.evaluate(() => document.getElementById('pgn-panel').open), 'the PGN panel closed on a load');
  await page.fill('#pgn-input', '1. e4 e5\n2. Nf3 %%% *');
  await page.click('#load-pgn');
  const error = await page.textContent('#pgn-error');
  check(/line 2, column 8/.test(error) && error.length < 120, `a broken PGN is refused with ${json(error)}`);
  // The opening's name under the board, for the ply shown.
  const ruy = new Chess();
  ruy.loadPgn('1. e4 e5 2. Nf3 Nc6 3. Bb5 a6 4. Ba4 Nf6 *');
  await play.checkTakeBack('a Ruy Lopez loaded', async () => {
    await page.fill('#pgn-input', ruy.pgn());
    await page.click('#load-pgn');
    if (await page.locator('#confirm').isVisible()) await page.click('#confirm-discard');
  }, ruy);
  for (const [step, name] of [[null, 'Ruy Lopez, Morphy Defence'], ['#step-back', 'Ruy Lopez'], ['#step-last', 'Ruy Lopez, Morphy Defence']]) {
    if (step) await page.click(step);
    const shown = await page.waitForFunction((n) => document.getElementById('opening').textContent === n, name, { timeout: 5000 })
      .then(() => name, async () => page.textContent('#opening'));
    check(shown === name, `the opening shown as ${json(shown)}, expected ${json(name)}`);
  }
  // Dropped on the page: the annotated game.
  const annotated = new Chess();
  for (const san of ANNOTATED_SANS) annotated.move(san);
  await play.checkTakeBack('a file dropped on the page', async () => {
    const transfer = await page.evaluateHandle((text) => {
      const data = new DataTransfer();
      data.items.add(new File([text], 'annotated.pgn', { type: 'application/x-chess-pgn' }));
      return data;
    }, ANNOTATED_GAME);
    await page.dispatchEvent('main', 'drop', { dataTransfer: transfer });
    await page.locator('#confirm').waitFor({ timeout: 5000 });
    await page.click('#confirm-discard');
  }, annotated);
  const [download] = await Promise.all([page.waitForEvent('download'), page.click('#save-pgn')]);
  const saved = path.join(dir, 'annotated-again.pgn');
  await download.saveAs(saved);
  const text = fs.readFileSync(saved, 'utf8').replace(/\s+/g, ' ');
  for (const kept of ['[White "Alpha, A."]', '[Annotator "Gamma"]', '{A sharp game.}', '1. a4 $1 b5 ({The Sicilian way:} 1... c5',
    '(2. c3 d5)', '{opens the file}', 'a6 $2 $18', 'bxa8=Q $146']) {
    check(text.includes(kept), `the loaded game saved again lacks ${kept}:\n${text}`);
  }
  stats.pgnLoads += 2;
  await context.close();
  return `${titles.length} games offered, ${stats.pgnLoads} loaded`;
}

// Two tabs: a new tab takes up the game saved last; then each plays on and
// a reload of each brings back its own game, not the other's.
async function twoTabs(session) {
  const viewport = { width: 1100, height: 820 };
  const { context, page: first } = await session.open(viewport);
  const moveList = (page) => page.$$eval('#moves button.move:not(.later)', (b) => b.map((x) => x.textContent));
  const typed = async (page, san, plies) => {
    await page.fill('#move-input', san);
    await page.press('#move-input', 'Enter');
    await page.waitForFunction((n) => document.querySelectorAll('#moves button.move:not(.later)').length === n &&
      document.body.dataset.state === 'your-move', plies, { timeout: 60000 });
    return moveList(page);
  };
  const opening = await typed(first, 'e4', 2);
  const second = await context.newPage();
  second.on('pageerror', (error) => session.problems.push(`page error: ${error.message}`));
  await second.addInitScript(recordLines);
  await second.goto(session.url);
  await second.waitForFunction(() => document.body.dataset.state === 'your-move', null, { timeout: 60000 });
  check(json(await moveList(second)) === json(opening), `a new tab shows ${json(await moveList(second))}, expected ${json(opening)}`);
  const inSecond = await typed(second, 'd4', 4);
  const inFirst = await typed(first, 'Nf3', 4);
  for (const [page, expected, which] of [[second, inSecond, 'the second'], [first, inFirst, 'the first']]) {
    await page.reload();
    await page.waitForFunction((n) => document.querySelectorAll('#moves button.move').length === n, expected.length, { timeout: 60000 });
    const shown = await moveList(page);
    check(json(shown) === json(expected), `${which} tab reloaded shows ${json(shown)}, expected its own ${json(expected)}`);
  }
  await context.close();
  return `${inFirst.join(' ')} | ${inSecond.join(' ')}`;
}

// The link to a game, opened in a fresh page (nothing saved there): the
// same game, the address cleared of it, and a reload goes on with it.
async function sharedLink(session) {
  const viewport = { width: 1100, height: 820 };
  const { context, page } = await session.open(viewport);
  await page.fill('#move-input', 'c4');
  await page.press('#move-input', 'Enter');
  await page.waitForFunction(() => document.querySelectorAll('#moves button.move').length === 2 &&
    document.body.dataset.state === 'your-move', null, { timeout: 60000 });
  const moveList = (p) => p.$$eval('#moves button.move:not(.later)', (b) => b.map((x) => x.textContent));
  const played = await moveList(page);
  const link = await page.inputValue('#link');
  check(link.startsWith(session.url) && new URL(link).hash.length > 1, `the link ${json(link)}`);
  await context.close();
  const fresh = await session.browser.newContext({ viewport });
  const opened = await fresh.newPage();
  opened.on('pageerror', (error) => session.problems.push(`page error: ${error.message}`));
  await opened.addInitScript(recordLines);
  await opened.goto(link);
  await opened.waitForFunction(() => document.body.dataset.state === 'your-move', null, { timeout: 60000 });
  check(json(await moveList(opened)) === json(played), `the link opens ${json(await moveList(opened))}, expected ${json(played)}`);
  check(new URL(opened.url()).hash === '', `the address keeps the link's moves: ${opened.url()}`);
  const game = new Chess();
  for (const san of played) game.move(san);
  const sent = await opened.evaluate(() => window.__pelvornEngines()[0].sent);
  check(json(sent) === json(replayLines(game, 'w', Number(await opened.inputValue('#level')))), `the linked game's engine got ${json(sent)}`);
  await opened.reload();
  await opened.waitForFunction(() => document.querySelectorAll('#moves button.move').length === 2, null, { timeout: 60000 });
  check(json(await moveList(opened)) === json(played), 'a reload after a link lost its game');
  // Sounds turned off stay off, after a reload too.
  await opened.click('#sound');
  await opened.reload();
  await opened.waitForFunction(() => document.body.dataset.state === 'your-move', null, { timeout: 60000 });
  check(await opened.getAttribute('#sound', 'aria-pressed') === 'false', 'the sounds are on again after a reload');
  await opened.fill('#move-input', 'Nc3');
  await opened.press('#move-input', 'Enter');
  await opened.waitForFunction(() => document.querySelectorAll('#moves button.move').length === 4 &&
    document.body.dataset.state === 'your-move', null, { timeout: 60000 });
  const heard = await opened.evaluate(() => window.__pelvornSounds);
  check(heard.length === 0, `with the sounds off the page played ${json(heard)}`);
  await fresh.close();
  return played.join(' ');
}

// Games from a position: a FEN pasted (the engine to move, which answers at
// once), one refused, and a position set up on the board with the editor.
async function positions(session, rng) {
  const viewport = { width: 1100, height: 820 };
  const { context, page } = await session.open(viewport);
  const play = new PageGame(page, rng, newStats(), viewport);
  const pasted = 'r1bqkbnr/pppp1ppp/2n5/4p3/4P3/5N2/PPPP1PPP/RNBQKB1R b KQkq - 3 3';
  await page.click('#setup-panel summary');
  await page.fill('#setup-fen', pasted);
  await play.checkTakeBack('a game from a pasted FEN', () => page.click('#setup-play'), new Chess(pasted), false, pasted);
  await play.waitForState(['your-move']);
  await play.syncEngineMoves();
  await play.checkShown('after the engine\'s answer to the FEN', 1000);
  await play.humanMove('click');
  await play.waitForState(['your-move', 'over']);
  await play.syncEngineMoves();
  await play.checkShown('two moves on from the FEN', 1000);
  const before = await play.lines();
  await page.fill('#setup-fen', '8/8/8/8/8/8/8/8 w - - 0 1');
  await page.click('#setup-play');
  const error = await page.textContent('#setup-error');
  check(/^Not a position to play from: /.test(error) && (await play.lines()).workers === before.workers, `a FEN without kings: ${json(error)}`);
  // Set up on the board: an empty board, then the kings and a rook.
  await page.click('#edit-board');
  await page.click('#editor-clear');
  for (const [piece, square] of [['wk', 'e1'], ['bk', 'e8'], ['wr', 'a1'], ['bp', 'd4'], ['erase', 'd4']]) {
    await page.click(`#palette button[data-piece="${piece}"]`);
    await play.clickSquare(square);
  }
  const set = await page.inputValue('#setup-fen');
  check(set === '4k3/8/8/8/8/8/8/R3K3 w Q - 0 1', `the editor's FEN ${json(set)}`);
  await play.checkTakeBack('a position set up on the board', async () => {
    await page.click('#setup-play');
    if (await page.locator('#confirm').isVisible()) await page.click('#confirm-discard');
  }, new Chess(set), false, set);
  check(await page.locator('#editor').isHidden(), 'the editor stays open in the game');
  await play.waitForState(['your-move']);
  await play.checkShown('the position set up', 1000);
  await context.close();
  return `from ${pasted} and ${set}`;
}

// The analysis of a loaded game (the scholar's mate) by the advisor: each
// position searched, the graph over the game, and the blunder that let the
// mate in marked, with a better move; the game's engine gets nothing.
async function loadedAnalysis(session, rng) {
  const viewport = { width: 1100, height: 820 };
  const { context, page } = await session.open(viewport);
  const play = new PageGame(page, rng, newStats(), viewport);
  const game = '1. e4 e5 2. Qh5 Nc6 3. Bc4 Nf6 4. Qxf7# 1-0';
  await play.loadPgn(game, 'the game to analyse');
  const before = await play.lines();
  await page.click('#analysis-panel summary');
  await page.click('#analyse');
  await page.waitForFunction(() => /^Analysed at depth \d+\.$/.test(document.getElementById('analysis-state').textContent), null, { timeout: 120000 });
  const shown = await page.evaluate(() => ({
    points: document.getElementById('analysis-line').getAttribute('points').trim().split(/\s+/).length,
    marks: [...document.querySelectorAll('#analysis-marks li')].map((li) => li.textContent),
    nf6: document.querySelector('#moves button.move[data-ply="6"]').dataset.mark,
    stop: document.getElementById('analysis-stop').disabled,
  }));
  const read = new Chess();
  read.loadPgn(game);
  const expected = [positionLine(new Chess())];
  const replay = new Chess();
  for (const san of read.history()) {
    replay.move(san);
    expected.push(positionLine(replay));
  }
  const searched = (await advisorLines(page)).flatMap((w) => w.sent).filter((l) => l.startsWith('position '));
  check(json(searched) === json(expected), `the analysis searched ${json(searched)}`);
  check(shown.points === 8, `the graph has ${shown.points} points for 7 moves`);
  check(shown.nf6 === '??' && shown.marks.some((m) => /^3… Nf6\?\? blunder, loses \d+\.\d\d; better /.test(m)),
    `the blunder 3... Nf6: ${json(shown.nf6)}, ${json(shown.marks)}`);
  check(shown.stop, 'Stop is still offered after the analysis');
  const after = await play.lines();
  check(after.workers === before.workers && after.sent.length === before.sent.length, 'the analysis sent lines to the game\'s engine');
  await context.close();
  return shown.marks.join('; ');
}

// A phone held sideways: the status in view, before and after a move; the
// licences shown as text.
async function sideways(session) {
  const viewport = { width: 844, height: 390 };
  const { context, page } = await session.open(viewport, 'light', { isMobile: true, hasTouch: true });
  const inView = async (what) => {
    const box = await page.locator('#status').boundingBox();
    check(box && box.y >= 0 && box.y + box.height <= viewport.height && box.x + box.width <= viewport.width + 0.5,
      `${what}: the status at ${json(box)} is out of a ${viewport.width}x${viewport.height} view`);
  };
  await inView('at the start');
  await page.fill('#move-input', 'e4');
  await page.press('#move-input', 'Enter');
  await page.waitForFunction(() => document.querySelectorAll('#moves button.move').length === 2 &&
    document.body.dataset.state === 'your-move', null, { timeout: 60000 });
  await inView('after a move');
  // The move list's buttons are a finger's size.
  const sizes = await page.$$eval('#moves button', (buttons) => buttons.map((b) => b.getBoundingClientRect())
    .map((r) => Math.min(r.width, r.height)));
  check(sizes.length === 2 && sizes.every((size) => size >= 44), `the move list's buttons on a touch screen: ${json(sizes)} px`);
  await shoot(page, 'web-phone-sideways.png');
  for (const name of ['cm-chessboard', 'chess.js', 'pgn-parser']) {
    const link = page.locator('footer a', { hasText: name });
    const href = await link.getAttribute('href');
    const response = await page.request.get(new URL(href, session.url).toString());
    check(/^text\/plain/.test(response.headers()['content-type']), `the ${name} licence is sent as ${response.headers()['content-type']}`);
    const [popup] = await Promise.all([page.waitForEvent('load'), link.click()]);
    void popup;
    const text = await page.textContent('body');
    check(/Copyright/.test(text), `the ${name} licence does not show as text`);
    await page.goBack();
    await page.waitForFunction(() => document.body.dataset.state !== 'starting', null, { timeout: 60000 });
  }
  await context.close();
}

// After a first visit the page works offline: the service worker keeps it.
async function offline(session) {
  const viewport = { width: 1100, height: 820 };
  const { context, page } = await session.open(viewport);
  const manifest = await page.evaluate(async () => {
    const link = document.querySelector('link[rel="manifest"]');
    return (await fetch(link.href)).json();
  });
  check(manifest.start_url && manifest.icons && manifest.icons.length > 0 && manifest.display === 'standalone',
    `the manifest ${json(manifest)}`);
  // Every icon as the browser decodes it, at its stated size: the manifest's
  // (a maskable one among them, for the home screens that cut their own
  // shape) and the apple-touch-icon; and a description for search results.
  const icons = await page.evaluate(async (listed) => {
    const size = (href) => new Promise((resolve) => {
      const image = new Image();
      image.onload = () => resolve(`${image.naturalWidth}x${image.naturalHeight}`);
      image.onerror = () => resolve('broken');
      image.src = new URL(href, document.querySelector('link[rel="manifest"]').href).href;
    });
    const touch = document.querySelector('link[rel="apple-touch-icon"]');
    return {
      manifest: await Promise.all(listed.map(async (icon) => ({ ...icon, decoded: await size(icon.src) }))),
      touch: touch ? await size(touch.href) : 'missing',
      description: document.querySelector('meta[name="description"]')?.content || '',
    };
  }, manifest.icons);
  for (const icon of icons.manifest) {
    check(icon.decoded !== 'broken' && (icon.sizes === 'any' || icon.sizes === icon.decoded),
      `the manifest's icon ${icon.src} (${icon.sizes}) decodes as ${icon.decoded}`);
  }
  check(icons.manifest.some((icon) => icon.purpose === 'maskable' && icon.sizes === '512x512'), 'no maskable icon of 512x512');
  check(icons.touch === '180x180', `the apple-touch-icon: ${icons.touch}`);
  check(icons.description.length >= 50, `the meta description: "${icons.description}"`);
  await page.evaluate(() => navigator.serviceWorker.ready);
  await context.setOffline(true);
  await page.reload();
  await page.waitForFunction(() => document.body.dataset.state === 'your-move', null, { timeout: 60000 });
  await page.fill('#move-input', 'Nf3');
  await page.press('#move-input', 'Enter');
  await page.waitForFunction(() => document.querySelectorAll('#moves button.move').length === 2, null, { timeout: 60000 });
  check(await page.evaluate(() => !!navigator.serviceWorker.controller), 'the offline page is not the service worker\'s');
  await context.close();
}

async function main() {
  const dir = options.workdir || fs.mkdtempSync(path.join(os.tmpdir(), 'pelvorn-browser-'));
  fs.mkdirSync(dir, { recursive: true });
  const server = await serve(options.site, 0, { modules: options.serverModules });
  const url = `http://127.0.0.1:${server.address().port}/`;
  const browser = await launchChromium(chromium, options.chromium);
  const rng = makeRng(options.seed);
  const problems = [];
  const session = new Session(browser, url, problems);
  const report = [];
  const part = async (name, run) => {
    const started = Date.now();
    let result;
    try {
      result = await run();
    } catch (error) {
      if (error instanceof Fault) error.message = `${name}: ${error.message}`;
      throw error;
    }
    check(problems.length === 0, `${name}: ${problems.join('\n')}`);
    report.push(`${name}: ${result}; ${((Date.now() - started) / 1000).toFixed(0)} s`);
  };
  try {
    await part('desktop, white, light', async () => {
      const r = await desktopGame(session, rng, dir);
      return `${describe(r.stats)}; log ${r.logLines} lines; ${r.workers} engines started`;
    });
    await part('phone, black, dark', async () => describe(await phoneGame(session, rng, dir)));
    await part('pending input', async () => `chooser ${(await pendingInput(session, rng)).chooser.join(' ')}`);
    await part('levels, hint, view, analysis', async () => {
      const r = await engineInsight(session, rng, dir);
      return `${describe(r.stats)}; analysed ${r.plies} plies, ${r.marks} moves marked`;
    });
    await part('PGN files', async () => pgnFiles(session, rng, dir));
    await part('two tabs', async () => twoTabs(session));
    await part('shared link', async () => sharedLink(session));
    await part('positions', async () => positions(session, rng));
    await part('analysis of a loaded game', async () => loadedAnalysis(session, rng));
    await part('phone sideways, licences', async () => { await sideways(session); return 'status in view'; });
    await part('offline', async () => { await offline(session); return 'played offline'; });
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
