// Analysis of a game: each position searched by an engine of its own, the
// scores turned to White's side, and each move marked by what it lost for
// the side that made it. The page's thresholds, in centipawns lost: an
// inaccuracy from 50, a mistake from 100, a blunder from 200 (a mate
// counts as 10000, so a move that lets one in or misses a sure one is a
// blunder).
import { parseInfo } from './engineview.js';

export const THRESHOLDS = [['blunder', 200, '??'], ['mistake', 100, '?'], ['inaccuracy', 50, '?!']];
const MATE = 10000;

// A search's score for White in centipawns, from its last info (`turn` is
// the side that was to move).
export function whiteScore(info, turn) {
  const sign = turn === 'w' ? 1 : -1;
  // Mate 0: the side to move is mated.
  if (info.mate !== undefined) return sign * (info.mate > 0 ? MATE : -MATE);
  return sign * info.cp;
}

// The marks of the moves of a game: `scores[i]` is White's score in the
// position after i moves, `best[i]` the engine's move there (null where
// the game is over), `moves[i]` the move played (chess.js's). For each
// move { kind, sign, loss, better } or null for a good one.
export function markMoves(scores, best, moves) {
  return moves.map((move, i) => {
    if (scores[i] === undefined || scores[i + 1] === undefined) return null;
    const loss = move.color === 'w' ? scores[i] - scores[i + 1] : scores[i + 1] - scores[i];
    const mark = THRESHOLDS.find(([, from]) => loss >= from);
    if (!mark || best[i] === move.lan) return null;
    return { kind: mark[0], sign: mark[2], loss, better: best[i] };
  });
}

// Searches each position of `positions` (UCI "position" lines) in turn with
// the engine `engine` (send, onLine, terminate); `progress(done, total)`
// hears of each; resolves with [{ info, best }] or stops early with what it
// has when `stopped()` says so.
export function analyse(engine, positions, progress, stopped) {
  return new Promise((resolve) => {
    const results = [];
    let info = null;
    const next = () => {
      if (results.length === positions.length || stopped()) {
        engine.terminate();
        resolve(results);
        return;
      }
      info = null;
      engine.send(positions[results.length]);
      engine.send('go');
    };
    engine.onLine((line) => {
      const read = parseInfo(line);
      if (read) info = read;
      if (!line.startsWith('bestmove ')) return;
      const best = line.split(' ')[1];
      results.push({ info, best: /^[a-h][1-8][a-h][1-8][qrbn]?$/.test(best) ? best : null });
      progress(results.length, positions.length);
      next();
    });
    engine.send('uci');
    engine.send('ucinewgame');
    next();
  });
}
