// What the move box takes: standard notation ("Nf3", "exd5", "O-O",
// "e8=Q") or coordinates ("g1f3", "e7e8q").

// The move that `text` names in `chess`'s position, as a chess.js move
// argument, or null when it names none.
export function typedMove(chess, text) {
  const move = text.replace(/^([a-h][1-8])-?([a-h][1-8])=?([qrbnQRBN])?$/, (all, from, to, piece) =>
    from + to + (piece ? piece.toLowerCase() : ''));
  try {
    chess.move(move);
    chess.undo();
  } catch (error) {
    return null;
  }
  return move;
}
