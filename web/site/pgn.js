// A game in PGN, out and in: the page writes the seven standard tags and
// the moves, and reads games from the initial position.
import { Chess } from './vendor/chess.js/chess.js';
import { Record } from './record.js';

// The record as PGN, lines of at most 72 characters and a final line feed.
export function writePgn(record) {
  const c = new Chess();
  for (const move of record.moves) c.move(move.san);
  c.setHeader('Event', 'Casual game');
  c.setHeader('Site', 'pelvorn in the browser');
  c.setHeader('Date', record.started);
  c.setHeader('Round', '-');
  c.setHeader('White', record.human === 'w' ? 'You' : 'Pelvorn');
  c.setHeader('Black', record.human === 'b' ? 'You' : 'Pelvorn');
  c.setHeader('Result', record.result());
  return c.pgn({ maxWidth: 72 }) + '\n';
}

// A game read from `text`, to be played on as `human`: { record } or
// { error } with the reason it cannot be loaded.
export function readPgn(text, human) {
  if (!text.trim()) return { error: 'paste a game into the box first' };
  const chess = new Chess();
  try {
    chess.loadPgn(text);
  } catch (error) {
    return { error: error.message };
  }
  const headers = chess.getHeaders();
  if (headers.SetUp === '1' || headers.FEN) return { error: 'only games from the initial position can be loaded' };
  const record = new Record(human);
  for (const move of chess.history({ verbose: true })) record.play({ from: move.from, to: move.to, promotion: move.promotion });
  return { record };
}
