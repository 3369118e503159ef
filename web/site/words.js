// The page's sentences about the game: counts in moves as players count
// them (white's move and black's answer are one), moves in words for a
// screen reader, and what a notice says while you look back.

// The refusal of a press while the engine's move is drawn; it goes when
// the board is ready.
export const STILL_DRAWING = 'Pelvorn’s move is still being drawn: a moment.';

const PIECE = { p: 'pawn', n: 'knight', b: 'bishop', r: 'rook', q: 'queen', k: 'king' };

export function pieceName(type) {
  return PIECE[type];
}

// "1 move", "2 moves".
export function moves(plies) {
  const n = Math.ceil(plies / 2);
  return `${n} move${n === 1 ? '' : 's'}`;
}

// A ply as the move list numbers it: "12. Nf3", "12… Nf6".
export function numbered(ply, san) {
  const number = Math.ceil(ply / 2);
  return `${number}${ply % 2 === 1 ? '.' : '…'} ${san}`;
}

// A move (chess.js's description of it) in words: "knight to f6, check",
// "pawn takes bishop on c3", "castles kingside", "pawn to e8, becomes a
// queen, checkmate".
export function inWords(move) {
  let text;
  if (move.flags.includes('k')) text = 'castles kingside';
  else if (move.flags.includes('q')) text = 'castles queenside';
  else if (move.flags.includes('e')) text = `pawn takes pawn on ${move.to}, en passant`;
  else if (move.captured) text = `${PIECE[move.piece]} takes ${PIECE[move.captured]} on ${move.to}`;
  else text = `${PIECE[move.piece]} to ${move.to}`;
  if (move.promotion) text += `, becomes a ${PIECE[move.promotion]}`;
  if (move.san.endsWith('#')) text += ', checkmate';
  else if (move.san.endsWith('+')) text += ', check';
  return text;
}

// The notice while an earlier position of a game of `record` is shown.
export function lookingBack(record, ply) {
  const where = ply === 0 ? 'The starting position' : `The position after ${numbered(ply, record.moves[ply - 1].san)}`;
  return `${where}, of a game of ${moves(record.plies)}; the game goes on at ».`;
}

// The notice when the engine has moved while you look at an earlier position.
export function playedMeanwhile(record) {
  const ply = record.plies;
  return `Pelvorn has played ${numbered(ply, record.moves[ply - 1].san)}: » returns to the game.`;
}
