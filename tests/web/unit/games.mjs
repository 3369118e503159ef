// Small games for the page's unit tests, in coordinates.
export const GAMES = {
  // En passant, a promotion to a queen, both castlings.
  rich: 'e2e4 a7a6 e4e5 d7d5 e5d6 e7e6 d6c7 d8d7 c7b8q a8a7 g1f3 f8d6 f1c4 g8f6 e1g1 e8g8'.split(' '),
  // Mate by black in two moves.
  foolsMate: 'f2f3 e7e5 g2g4 d8h4'.split(' '),
  // The start position a third time: a draw the engine does not claim.
  repetition: 'g1f3 g8f6 f3g1 f6g8 g1f3 g8f6 f3g1 f6g8'.split(' '),
};
