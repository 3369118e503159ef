// The captured pieces and the material balance of a position: what each
// side has taken (the pieces of the other side missing from a full set)
// and the difference in material, counted pawn 1, knight and bishop 3,
// rook 5, queen 9. A promoted piece counts in the balance as what it is.

const VALUE = { p: 1, n: 3, b: 3, r: 5, q: 9, k: 0 };
const FULL = { p: 8, n: 2, b: 2, r: 2, q: 1 };
const ORDER = ['q', 'r', 'b', 'n', 'p'];

// { w: [types white has taken, most valuable first], b: [...], balance }:
// balance is white's material less black's.
export function material(fen) {
  const counts = { w: { p: 0, n: 0, b: 0, r: 0, q: 0, k: 0 }, b: { p: 0, n: 0, b: 0, r: 0, q: 0, k: 0 } };
  for (const char of fen.split(' ')[0]) {
    const type = char.toLowerCase();
    if (VALUE[type] === undefined) continue;
    counts[char === type ? 'b' : 'w'][type]++;
  }
  const taken = (victim) => {
    // A promotion takes a pawn off the board without a capture: each piece
    // above the full set stands for one of its pawns.
    let promoted = 0;
    for (const type of ['n', 'b', 'r', 'q']) promoted += Math.max(0, counts[victim][type] - FULL[type]);
    const missing = [];
    for (const type of ORDER) {
      let n = FULL[type] - counts[victim][type] - (type === 'p' ? promoted : 0);
      while (n-- > 0) missing.push(type);
    }
    return missing;
  };
  const sum = (side) => Object.entries(counts[side]).reduce((total, [type, n]) => total + VALUE[type] * n, 0);
  return { w: taken('b'), b: taken('w'), balance: sum('w') - sum('b') };
}
