// What the move box takes: a move as people type it. Standard notation in
// any case ("Nf3", "nf3", "exd5", "ed5", "o-o", "0-0", "e8=Q", "e8q") or
// coordinates ("g1f3", "e2 e4", "e2-e4", "E7E8Q"). A promotion typed
// without its piece takes a queen, as UCI's coordinates without one would
// in most GUIs. A lower-case "b" is a pawn's file first, a bishop only if
// no pawn move fits; "B" the other way round.

const COORDINATES = /^([a-h][1-8])[\s\-x:]*([a-h][1-8])\s*=?\s*([qrbn])?$/;

// The ways the box may see a legal move written: its standard notation
// without check or mate sign, each with and without the capture's "x",
// and a piece's move also without the file or rank that tells it apart,
// or with its whole square.
function keys(move) {
  const plain = move.san.replace(/[+#]/g, '');
  const all = [plain, plain.replace('x', '')];
  if (move.piece !== 'p' && !plain.startsWith('O')) {
    const piece = move.piece.toUpperCase();
    all.push(`${piece}${move.to}`, `${piece}x${move.to}`, `${piece}${move.from}${move.to}`, `${piece}${move.from}x${move.to}`);
  }
  return all;
}

// `text` tidied into standard notation with its piece letter in upper case
// (when `piece` is set) and everything else in lower case.
function tidy(text, piece) {
  let san = text.replace(/\s+/g, '').replace(/[+#!?]+$/, '').toLowerCase();
  if (/^[o0]-?[o0]-?[o0]$/.test(san)) return 'O-O-O';
  if (/^[o0]-?[o0]$/.test(san)) return 'O-O';
  if (piece) san = san.charAt(0).toUpperCase() + san.slice(1);
  // "e8q", "e8=q", "exd8q": the promotion as "=Q".
  return san.replace(/^([a-h]x?[a-h]?[18])=?([qrbn])$/, (all, to, promoted) => `${to}=${promoted.toUpperCase()}`);
}

// The move that `text` names in `chess`'s position: { move } (a chess.js
// move argument: from, to, promotion) or { error } saying why it names none.
export function typedMove(chess, text) {
  const legal = chess.moves({ verbose: true });
  const found = (list) => {
    const promoting = list.filter((m) => m.promotion);
    if (promoting.length > 0) return { move: toArgument(promoting.find((m) => m.promotion === 'q') || promoting[0]) };
    return { move: toArgument(list[0]) };
  };
  const lower = text.trim().toLowerCase();
  const coordinates = COORDINATES.exec(lower);
  if (coordinates) {
    const [, from, to, piece] = coordinates;
    const fits = legal.filter((m) => m.from === from && m.to === to && (!piece || m.promotion === piece));
    if (fits.length > 0) return found(fits);
  }
  // An upper-case letter first is a piece's; a lower-case one a file's first.
  const order = /^[NBRQK]/.test(text.trim()) ? [true, false] : [false, true];
  for (const piece of order) {
    if (piece && !/^[nbrqk]/.test(lower)) break;
    const san = tidy(lower, piece);
    let fits = legal.filter((m) => keys(m).includes(san));
    // A promotion without its piece: the queen's.
    if (fits.length === 0 && /^[a-h]x?[a-h]?[18]$/.test(san)) fits = legal.filter((m) => keys(m).includes(`${san}=Q`));
    const distinct = [...new Set(fits.map((m) => m.san))];
    if (distinct.length > 1) return { error: `“${text.trim()}” could be ${distinct.join(' or ')}: say which.` };
    if (fits.length > 0) return found(fits);
  }
  return { error: `Not a legal move here: “${text.trim()}”. Write it as e4, Nf3, O-O, e8=Q or e2e4.` };
}

function toArgument(move) {
  return move.promotion ? { from: move.from, to: move.to, promotion: move.promotion } : { from: move.from, to: move.to };
}
