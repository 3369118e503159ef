// Small games for the page's unit tests, in coordinates.
export const GAMES = {
  // En passant, a promotion to a queen, both castlings.
  rich: 'e2e4 a7a6 e4e5 d7d5 e5d6 e7e6 d6c7 d8d7 c7b8q a8a7 g1f3 f8d6 f1c4 g8f6 e1g1 e8g8'.split(' '),
  // Mate by black in two moves.
  foolsMate: 'f2f3 e7e5 g2g4 d8h4'.split(' '),
  // The start position a third time: a draw the engine does not claim.
  repetition: 'g1f3 g8f6 f3g1 f6g8 g1f3 g8f6 f3g1 f6g8'.split(' '),
};

// A game of `plies` moves still on at its end, the same for the same
// seed: quiet moves where there are any (so the material stays), a pawn's
// move before the fifty-move rule comes, and never a move that ends it.
export function longGame(plies, seed, Chess) {
  let state = seed >>> 0;
  const next = () => {
    state = (state * 1103515245 + 12345) >>> 0;
    return state / 2 ** 32;
  };
  const chess = new Chess();
  const lans = [];
  while (lans.length < plies) {
    const moves = chess.moves({ verbose: true });
    const quiet = moves.filter((m) => !m.captured && !m.promotion);
    const pawns = quiet.filter((m) => m.piece === 'p');
    const pool = (chess.moveNumber() % 20 === 0 || chess.fen().split(' ')[4] > 80) && pawns.length ? pawns : quiet.length ? quiet : moves;
    // The first of the pool, in a seeded order, that leaves the game on.
    let move = null;
    for (const candidates of [pool, moves]) {
      const left = [...candidates];
      while (!move && left.length) {
        const [m] = left.splice(Math.floor(next() * left.length), 1);
        chess.move(m);
        if (!chess.isGameOver()) move = m;
        chess.undo();
      }
      if (move) break;
    }
    if (!move) throw new Error(`the long game ends at ply ${lans.length}`);
    chess.move(move);
    lans.push(move.lan);
  }
  return lans;
}
