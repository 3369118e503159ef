// UCI lines as the page writes and reads them: the position of a game,
// the engine's "info" and "bestmove" lines (an "info" with no main line
// too, as for a mated position), and scores turned to white's point of
// view for the analysis.

// A mate is worth more than any material; nearer mates more than farther.
export const MATE = 100000;

// "position startpos moves e2e4 e7e5" for the game in `record` up to `ply`
// (its last by default): the whole game on one line, so that the engine's
// state never matters. A game from a set-up position names its FEN.
export function positionLine(record, ply = record.plies) {
  const start = record.startFen ? `fen ${record.startFen}` : 'startpos';
  const lans = record.moves.slice(0, ply).map((m) => m.lan);
  return `position ${start}${lans.length ? ` moves ${lans.join(' ')}` : ''}`;
}

// The numbers and the main line of an "info" line: { depth, score, pv }
// with the score as { cp } or { mate } from the side to move's point of
// view; null for an "info" without a score (an "info string").
export function parseInfo(line) {
  const words = line.trim().split(/\s+/);
  if (words[0] !== 'info') return null;
  const info = { depth: null, score: null, pv: [] };
  for (let i = 1; i < words.length; i++) {
    const word = words[i];
    if (word === 'string') return null;
    if (word === 'depth') info.depth = Number(words[++i]);
    else if (word === 'score' && (words[i + 1] === 'cp' || words[i + 1] === 'mate')) {
      info.score = { [words[i + 1]]: Number(words[i + 2]) };
      i += 2;
    } else if (word === 'pv') {
      info.pv = words.slice(i + 1);
      break;
    }
  }
  return info.score && Number.isFinite(Object.values(info.score)[0]) ? info : null;
}

// The move of a "bestmove" line ("0000" when there is none), or null.
export function parseBestmove(line) {
  const m = /^bestmove\s+(\S+)/.exec(line.trim());
  return m ? m[1] : null;
}

// A score as centipawns for the side to move, mates as ±(MATE - moves).
export function centipawns(score) {
  if ('mate' in score) {
    if (score.mate > 0) return MATE - score.mate;
    return -MATE - score.mate; // "mate 0" or "mate -N": the side to move is mated
  }
  return score.cp;
}

// A score for the side to move (`turn`: 'w' or 'b') from white's point of view.
export function forWhite(score, turn) {
  const value = centipawns(score);
  return turn === 'w' ? value : 0 - value; // 0, not -0, for a level black position
}
