// The engine's view of the game, from the "info" lines of its search (as
// uci.js reads them): its score, turned to white's side, as a bar and a
// figure, and its best line in standard notation.
import { Chess } from './vendor/chess.js/chess.js';
import { numbered } from './words.js';

// What the page shows of `info`, the engine's last for its search in `fen`
// (the position it moved in): { white, label, fraction, line }. `white` is
// the score for white in centipawns (mates as ±100000 less the moves),
// `label` that as people read it ("+0.35", "−1.20", "#3", "#−2"),
// `fraction` white's share of the bar (0.5 level, a pawn about 0.09 more),
// `line` the main line ("5… Nf6 6. Nc3").
export function viewOf(info, fen) {
  const chess = new Chess(fen);
  const sign = chess.turn() === 'w' ? 1 : -1;
  let white;
  let label;
  if (info.mate !== undefined) {
    const mate = info.mate * sign;
    white = (mate > 0 ? 100000 : -100000) - mate;
    label = `#${mate < 0 ? '−' : ''}${Math.abs(mate)}`;
  } else {
    white = info.cp * sign;
    label = `${white > 0 ? '+' : white < 0 ? '−' : ''}${(Math.abs(white) / 100).toFixed(2)}`;
  }
  const fraction = Math.abs(white) >= 50000 ? (white > 0 ? 1 : 0) : 1 / (1 + Math.exp(-white / 250));
  const sans = [];
  const history = new Chess(fen);
  let ply = 2 * (Number(fen.split(' ')[5]) - 1) + (history.turn() === 'w' ? 1 : 2);
  for (const lan of info.pv) {
    let move;
    try {
      move = history.move({ from: lan.slice(0, 2), to: lan.slice(2, 4), promotion: lan[4] });
    } catch (error) {
      break; // a line this page cannot follow ends there
    }
    sans.push(sans.length === 0 || move.color === 'w' ? numbered(ply, move.san) : move.san);
    ply++;
  }
  return { white, label, fraction, line: sans.join(' ') };
}
