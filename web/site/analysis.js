// The analysis of a game: each position scored by the engine, each move
// judged by how much it lost for the side that made it, against what the
// engine would have played there.
import { MATE } from './uci.js';

// The page's thresholds, in centipawns lost by a move (its help says so).
export const THRESHOLDS = [
  { mark: 'blunder', symbol: '??', loss: 200 },
  { mark: 'mistake', symbol: '?', loss: 100 },
  { mark: 'inaccuracy', symbol: '?!', loss: 50 },
];

// Beyond ten pawns or a mate one side has won: a drop from a mate in 3 to
// ten pawns up still wins, and is no mistake.
export const CEILING = 1000;

export const clamp = (value) => Math.max(-CEILING, Math.min(CEILING, value));

// The mark of a move that lost `loss` centipawns, or null.
export function markFor(loss) {
  return THRESHOLDS.find((t) => loss >= t.loss) || null;
}

// The moves judged: `evals[i]` is the white's-view score of the position
// after `i` plies (0: the start), `best[i]` the engine's move there (or
// null), `moves[i]` the move played from it (chess.js's, with `color` and
// `lan`). Each move gets { ply, loss, mark, symbol, better }, `better`
// being the engine's move where it differs from the move played.
export function judge(evals, best, moves) {
  const judged = [];
  for (let i = 0; i < moves.length && i + 1 < evals.length; i++) {
    const move = moves[i];
    const sign = move.color === 'w' ? 1 : -1;
    const loss = Math.max(0, sign * (clamp(evals[i]) - clamp(evals[i + 1])));
    const mark = markFor(loss);
    const better = mark && best[i] && best[i] !== move.lan ? best[i] : null;
    judged.push({ ply: i + 1, loss, mark: mark ? mark.mark : null, symbol: mark ? mark.symbol : '', better });
  }
  return judged;
}

// The points of the evaluation graph over `evals`, in a box `width` by
// `height` with white's advantage upwards: "x,y x,y …".
export function graphPoints(evals, width, height) {
  const n = Math.max(1, evals.length - 1);
  return evals.map((value, i) => {
    const x = (i * width) / n;
    const y = height / 2 - (clamp(value) / CEILING) * (height / 2);
    return `${Math.round(x * 10) / 10},${Math.round(y * 10) / 10}`;
  }).join(' ');
}

export { MATE };
