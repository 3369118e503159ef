// What the engine tells beyond its moves: the level it plays at, hints,
// and the analysis of a game, move by move, with a graph, whose view of
// the position shown (the bar and the best line of engineview.js) stands
// in the engine's view while the analysis is open. Hints and the analysis
// come from the advisor (advisor.js), an engine apart from the game's.
import { Chess } from './vendor/chess.js/chess.js';
import { ARROW_TYPE } from './vendor/cm-chessboard/src/extensions/arrows/Arrows.js';
import { MATE, forWhite } from './uci.js';
import { viewOf } from './engineview.js';
import { THRESHOLDS, graphPoints, judge } from './analysis.js';
import { levelLabel } from './levels.js';
import { numbered } from './words.js';
import { $ } from './view.js';

// The depth of hints: pelvorn's own at least.
const VIEW_DEPTH = 4;
const GRAPH = { width: 300, height: 80 };

// A move in coordinates, made in `fen`, in standard notation (or as it came).
function sanOf(fen, lan) {
  try {
    return new Chess(fen).move({ from: lan.slice(0, 2), to: lan.slice(2, 4), promotion: lan[4] }).san;
  } catch (error) {
    return lan;
  }
}

export class Insight {
  // `game` and `view` are the page's; `advisor` answers; `levels` is the
  // table (levels.js); `onLevel(depth)` is told of a level chosen;
  // `step(ply)` shows a position of the game.
  constructor({ game, view, advisor, levels, onLevel, step }) {
    Object.assign(this, { game, view, advisor, levels, onLevel, step });
    this.analysing = null; // the analysis under way: { cancelled }
    this.hinted = null; // the position of the arrow on the board
    for (const level of levels.levels) {
      $('level').add(new Option(levelLabel(level), String(level.depth)));
      $('analysis-depth').add(new Option(`${level.depth} plies`, String(level.depth)));
    }
    $('analysis-depth').value = String(levels.levels.some((l) => l.depth === VIEW_DEPTH) ? VIEW_DEPTH : levels.default);
    $('level').addEventListener('change', () => {
      onLevel(Number($('level').value));
      this.showLevel();
    });
    $('hint').addEventListener('click', () => this.hint());
    $('analyse').addEventListener('click', () => this.analyse());
    $('analysis-stop').addEventListener('click', () => this.stop());
    $('analysis-panel').addEventListener('toggle', () => this.update());
    view.analysisView = (ply) => this.analysisView(ply);
    // A click on the graph shows the position under it.
    $('analysis-graph').addEventListener('click', (event) => {
      const a = this.current();
      if (!a || a.evals.length < 2) return;
      const box = $('analysis-graph').getBoundingClientRect();
      this.step(Math.round(((event.clientX - box.left) / box.width) * (a.evals.length - 1)));
    });
    $('analysis-marks').addEventListener('click', (event) => {
      const button = event.target.closest('button[data-ply]');
      if (button) this.step(Number(button.dataset.ply));
    });
    $('analysis-help').textContent = `A move that loses at least ${THRESHOLDS.map((t) => `${(t.loss / 100).toFixed(1)} pawns is ${
      t.mark === 'inaccuracy' ? 'an' : 'a'} ${t.mark} (${t.symbol})`).join(', ')}, by the engine's score before and after it; ` +
      'beyond ten pawns a side has won, and a drop there counts no more.';
  }

  showLevel() {
    const depth = this.game.record.level;
    $('level').value = String(depth);
  }

  // The analysis of the game on the board, if it is still this game's.
  current() {
    const a = this.game.analysis;
    if (!a || a.record !== this.game.record) return null;
    const lans = this.game.record.moves.map((m) => m.lan);
    return a.lans.every((lan, i) => lans[i] === lan) && a.lans.length <= lans.length ? a : null;
  }

  // The analysis's view of the position after `ply` while the analysis is
  // open (engineview.js's { white, label, fraction, line }), or null.
  analysisView(ply) {
    const a = this.current();
    if (!a || !$('analysis-panel').open || ply >= a.infos.length || !a.infos[ply]) return null;
    const info = a.infos[ply];
    const { fen, turn } = this.game.record.positionAt(ply);
    if (info.score.mate === 0) {
      // The side to move is mated: the game's result stands for a score.
      const white = turn === 'b';
      return { white: white ? MATE : -MATE, label: white ? '1-0' : '0-1', fraction: white ? 1 : 0, line: '(checkmate, from the analysis)' };
    }
    const seen = viewOf({ depth: info.depth, ...info.score, pv: info.pv }, fen);
    return { ...seen, line: `${seen.line} (depth ${a.depth}, from the analysis)`.trim() };
  }

  // After any change to the game or the ply in view.
  update() {
    const ply = this.view.shownPly();
    if (this.hinted !== null && this.hinted !== `${this.game.record.version}:${ply}`) this.clearHint();
    $('hint').disabled = !this.view.yourTurn() || this.game.viewing !== null;
    $('analyse').disabled = this.analysing !== null || this.game.record.plies === 0;
    this.showAnalysis();
    this.view.showEngineView();
  }

  // The engine's best move for you, drawn as an arrow.
  hint() {
    if (!this.view.yourTurn() || this.game.viewing !== null) return;
    const record = this.game.record;
    const version = record.version;
    $('hint').disabled = true;
    this.view.notice('Looking for a hint…');
    this.advisor.ask(record, record.plies, Math.max(VIEW_DEPTH, record.level || 0)).then((answer) => {
      if (record !== this.game.record || record.version !== version || this.game.viewing !== null) return;
      $('hint').disabled = !this.view.yourTurn();
      if (!answer || !answer.best) {
        this.view.notice(answer ? 'No hint: there is no move.' : 'The hint was stopped.');
        return;
      }
      const from = answer.best.slice(0, 2);
      const to = answer.best.slice(2, 4);
      const san = sanOf(record.chess.fen(), answer.best);
      this.clearHint();
      this.view.board.addArrow(ARROW_TYPE.default, from, to);
      this.hinted = `${version}:${record.plies}`;
      $('board').dataset.hint = answer.best;
      this.view.notice(`Hint: ${san}.`);
    });
  }

  clearHint() {
    this.view.board.removeArrows();
    this.hinted = null;
    $('board').dataset.hint = '';
  }

  // Each position of the game scored at the chosen depth, one after the
  // other, with a progress bar; the marks and the graph once done.
  async analyse() {
    const record = this.game.record;
    const depth = Number($('analysis-depth').value);
    const plies = record.plies;
    // The game as it stands now: a take-back meanwhile changes the record, not what is analysed.
    const game = { moves: [...record.moves], startFen: record.startFen };
    const firstTurn = record.positionAt(0).turn;
    const turnAt = (ply) => (ply === 0 ? firstTurn : game.moves[ply - 1].color === 'w' ? 'b' : 'w');
    const run = { cancelled: false };
    this.analysing = run;
    $('analysis-panel').open = true;
    $('analysis-stop').disabled = false;
    $('analyse').disabled = true;
    const progress = $('analysis-progress');
    progress.hidden = false;
    progress.max = plies + 1;
    progress.value = 0;
    $('analysis-state').textContent = `Analysing ${plies + 1} positions at depth ${depth}…`;
    const evals = [];
    const best = [];
    const infos = [];
    for (let ply = 0; ply <= plies && !run.cancelled; ply++) {
      const answer = await this.advisor.ask(game, ply, depth);
      if (!answer) break;
      evals.push(answer.info ? forWhite(answer.info.score, turnAt(ply)) : 0);
      best.push(answer.best);
      infos.push(answer.info);
      progress.value = ply + 1;
    }
    this.analysing = null;
    $('analysis-stop').disabled = true;
    progress.hidden = true;
    const done = evals.length === plies + 1;
    $('analysis-state').textContent = done ? `Analysed at depth ${depth}.` : `Stopped after ${evals.length} of ${plies + 1} positions.`;
    if (evals.length > 0 && record === this.game.record) {
      const moves = game.moves.slice(0, evals.length - 1);
      this.game.analysis = { record, lans: moves.map((m) => m.lan), depth, evals, best, judged: judge(evals, best, moves), infos };
    }
    this.update();
  }

  // Stops the analysis: the position being searched is the last.
  stop() {
    if (!this.analysing) return;
    this.analysing.cancelled = true;
    this.advisor.cancel();
  }

  // The marks of the analysis on the moves of the list, as their symbols.
  markList(a) {
    const judged = new Map(a ? a.judged.filter((j) => j.mark).map((j) => [String(j.ply), j]) : []);
    for (const button of document.querySelectorAll('#moves button.move[data-ply]')) {
      const j = judged.get(button.dataset.ply);
      if (j) {
        button.dataset.mark = j.symbol;
        button.title = `A ${j.mark}: loses ${(j.loss / 100).toFixed(2)}`;
      } else if (button.dataset.mark) {
        delete button.dataset.mark;
      }
    }
  }

  // The graph and the marked moves of the analysis, if it is this game's.
  showAnalysis() {
    const a = this.current();
    this.markList(a);
    const graph = $('analysis-graph');
    graph.toggleAttribute('hidden', !a); // an SVG element has no hidden property
    $('analysis-marks').replaceChildren();
    if (!a) return;
    $('analysis-line').setAttribute('points', graphPoints(a.evals, GRAPH.width, GRAPH.height));
    const ply = this.view.shownPly();
    const x = a.evals.length > 1 ? (Math.min(ply, a.evals.length - 1) * GRAPH.width) / (a.evals.length - 1) : 0;
    $('analysis-now').setAttribute('x1', x);
    $('analysis-now').setAttribute('x2', x);
    for (const j of a.judged) {
      if (!j.mark) continue;
      const move = this.game.record.moves[j.ply - 1];
      const item = document.createElement('li');
      item.className = j.mark;
      const button = document.createElement('button');
      button.type = 'button';
      button.dataset.ply = j.ply;
      button.textContent = `${numbered(j.ply, move.san)}${j.symbol}`;
      item.append(button, ` ${j.mark}, loses ${(j.loss / 100).toFixed(2)}`);
      if (j.better) item.append(`; better ${sanOf(move.before, j.better)}`);
      $('analysis-marks').append(item);
    }
    if (!$('analysis-marks').children.length) {
      $('analysis-marks').append(Object.assign(document.createElement('li'), { className: 'none', textContent: 'No inaccuracy, mistake or blunder.' }));
    }
  }
}
