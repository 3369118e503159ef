// The names of openings, from the site's openings.txt (the table the
// engine's matches start from: "NAME | moves in SAN" a line, '#' a comment).
// A game is named by the lines it follows from the initial position; a game
// set up from a FEN has no opening.

// A move as the table and a game both write it: no check, mate or comment
// marks, castling with letters.
const plain = (san) => san.replace(/[+#!?]+$/, '').replace(/0/g, 'O');

// [{ name, moves }] from the table's text; lines without a name are skipped.
export function readOpenings(text) {
  const lines = [];
  for (const raw of String(text).split('\n')) {
    const entry = raw.trim();
    const bar = entry.indexOf('|');
    if (entry.startsWith('#') || bar <= 0) continue;
    const moves = entry.slice(bar + 1).trim().split(/\s+/).filter((word) => word && !/^\d+\.+$/.test(word)).map(plain);
    if (moves.length) lines.push({ name: entry.slice(0, bar).trim(), moves });
  }
  return lines;
}

// The longest run of whole words that all `names` begin with, without the
// comma or space before the next word: "Ruy Lopez" for "Ruy Lopez, Closed"
// and "Ruy Lopez, Berlin Defence".
function shared(names) {
  const ends = (name, at) => at === name.length || /[\s,]/.test(name[at]);
  let kept = 0;
  for (let length = 0; ; length++) {
    if (names.every((name) => ends(name, length))) kept = length;
    if (names.some((name) => length >= name.length || name[length] !== names[0][length])) break;
  }
  return names[0].slice(0, kept).replace(/[\s,]+$/, '');
}

// The opening of the game whose moves are `sans` (from the initial
// position): a line it has just played out; else, while it is still inside
// lines of the table, what their names share; else, or when they share
// nothing, the longest line it has played out; '' when none.
export function openingName(lines, sans) {
  const game = sans.map(plain);
  if (game.length === 0) return '';
  const follows = (line, count) => line.moves.slice(0, count).every((move, i) => move === game[i]);
  const inside = lines.filter((l) => l.moves.length >= game.length && follows(l, game.length));
  const exact = inside.find((l) => l.moves.length === game.length);
  if (exact) return exact.name;
  const name = inside.length ? shared(inside.map((l) => l.name)) : '';
  if (name) return name;
  let longest = null;
  for (const l of lines) {
    if (l.moves.length < game.length && follows(l, l.moves.length) &&
        (!longest || l.moves.length > longest.moves.length)) longest = l;
  }
  return longest ? longest.name : '';
}

// The page's table, once loadOpenings has read it.
let known = [];

let deepest = 0; // the most moves of a line

// Names games by `lines` (readOpenings's) from now on.
export function useOpenings(lines) {
  known = lines;
  deepest = Math.max(0, ...lines.map((l) => l.moves.length));
}

// Reads the site's table; without it (offline before the first visit, say)
// no game is named.
export async function loadOpenings(url = 'openings.txt') {
  let text = '';
  try {
    const response = await fetch(url);
    if (response.ok) text = await response.text();
  } catch (error) {
    text = '';
  }
  useOpenings(readOpenings(text));
}

// The opening of `record`'s main line up to `ply` (all of it by default).
// Moves past the deepest line name nothing more: a long game is not read.
export function openingOf(record, ply = record.plies) {
  if (record.startFen) return '';
  return openingName(known, record.moves.slice(0, Math.min(ply, deepest + 1)).map((m) => m.san));
}
