// The engine's help beside the game: a hint for your move and the analysis
// of the game, each from an engine of its own, so that the game's engine
// learns nothing from them and its replies stay the same.
import { createEngine } from './uci/index.mjs';
import { positionLine } from './channel.js';
import { analyse, markMoves, whiteScore } from './analysis.js';
import { Chess } from './vendor/chess.js/chess.js';
import { inWords } from './words.js';
import { $ } from './view.js';

// The buttons of both, for the page's `game` and `view`.
export function setUpHelp(game, view) {
  // A hint: the engine's move for you in the position shown, from an engine
  // of its own (the game's engine learns nothing from it, so its replies stay
  // the same), drawn as an arrow while that position is shown.
  let hinter = null;
  $('hint').addEventListener('click', () => {
    if (!view.boardActive()) {
      view.notice('A hint is for a position in which you are to move.');
      return;
    }
    const record = game.record;
    const { version } = record;
    const ply = view.shownPly();
    const fen = record.chessAt(ply).fen();
    if (hinter) hinter.terminate();
    const engine = createEngine({ workerUrl: new URL('uci/worker.js?hint', location.href) });
    hinter = engine;
    engine.onLine((line) => {
      if (!line.startsWith('bestmove ') || hinter !== engine) return;
      engine.terminate();
      hinter = null;
      if (record !== game.record || record.version !== version || view.shownPly() !== ply) return;
      const lan = line.split(' ')[1];
      let move;
      try {
        move = new Chess(fen).move({ from: lan.slice(0, 2), to: lan.slice(2, 4), promotion: lan[4] });
      } catch (error) {
        return;
      }
      game.hint = { record, version, ply, lan };
      view.showHint();
      view.notice(`Hint: ${move.san} (${inWords(move)}).`);
    });
    for (const line of ['uci', 'ucinewgame', positionLine(record.cut(ply)), 'go']) engine.send(line);
    view.notice('Looking for a hint…');
  });

  // The analysis of the game, by an engine of its own, with its progress;
  // Stop keeps what has been searched. A game changed meanwhile drops it.
  let analysing = null;
  $('analyse').addEventListener('click', async () => {
    const record = game.record;
    const { version } = record;
    const start = record.startFen ? `fen ${record.startFen}` : 'startpos';
    const lans = record.moves.map((m) => m.lan);
    const positions = lans.map((lan, ply) => ply).concat(lans.length)
      .map((ply) => `position ${start}${ply ? ` moves ${lans.slice(0, ply).join(' ')}` : ''}`);
    const token = {};
    analysing = token;
    $('stop-analysis').disabled = false;
    $('analyse').disabled = true;
    const progress = $('analysis-progress');
    progress.hidden = false;
    progress.value = 0;
    const engine = createEngine({ workerUrl: new URL('uci/worker.js?analysis', location.href) });
    const results = await analyse(engine, positions, (done, total) => { progress.value = done / total; },
      () => analysing !== token);
    if (analysing === token) analysing = null;
    $('stop-analysis').disabled = true;
    $('analyse').disabled = false;
    if (record !== game.record || record.version !== version) return;
    const scores = results.map((r, ply) => whiteScore(r.info || { cp: 0 }, record.positionAt(ply).turn));
    game.analysis = { record, version, scores, marks: markMoves(scores, results.map((r) => r.best), record.moves) };
    view.showMoves();
  });
  $('stop-analysis').addEventListener('click', () => { analysing = null; });
}
