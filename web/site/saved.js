// The saved game: the side you play, the day it began, the moves of the
// game in coordinates and the whole tree of moves tried (variations,
// comments and NAGs, a loaded game's tags), so that a reload goes on where
// you left off.
//
// Each tab keeps its own game in its session storage, which survives a
// reload of that tab only; the local storage holds the game saved last by
// any tab, which a new tab takes up. So two tabs never overwrite each
// other's game.
import { Chess } from './vendor/chess.js/chess.js';
import { Record } from './record.js';

export const SAVED = 'pelvorn-game';

// A node and what follows it, as plain data.
function pack(node) {
  const packed = { m: node.move.lan, k: node.children.map(pack) };
  if (node.comment) packed.c = node.comment;
  if (node.before) packed.b = node.before;
  if (node.nags) packed.g = node.nags;
  return packed;
}

export function saveGame(storages, record) {
  const text = JSON.stringify({
    human: record.human, started: record.started, level: record.level, startFen: record.startFen || undefined,
    moves: record.moves.map((m) => m.lan),
    tree: record.root.children.map(pack), headers: record.headers || undefined, gameComment: record.gameComment || undefined,
  });
  for (const storage of storages) {
    try {
      storage.setItem(SAVED, text);
    } catch (error) {
      // Storage may be full or refused; the game goes on unsaved.
    }
  }
}

// The tree of `packed` grown below `parent` in `record`; false if a move
// is not legal or not what it should be.
function unpack(record, parent, fen, packed) {
  for (const p of packed) {
    if (!p || typeof p.m !== 'string' || !Array.isArray(p.k)) return false;
    let made;
    try {
      made = new Chess(fen).move(p.m);
    } catch (error) {
      return false;
    }
    const node = record.grow(parent, made);
    if (typeof p.c === 'string') node.comment = p.c;
    if (typeof p.b === 'string') node.before = p.b;
    if (Array.isArray(p.g) && p.g.every((g) => /^\$\d+$/.test(g))) node.nags = p.g;
    if (!unpack(record, node, made.after, p.k)) return false;
  }
  return true;
}

// The saved game as a record, from the first of `storages` that holds one
// this page can play.
export function loadSaved(storages) {
  for (const storage of storages) {
    const record = read(storage);
    if (record) return record;
  }
  return null;
}

// The level the game was played at, where it was saved with one.
function withLevel(record, saved) {
  if (Number.isInteger(saved.level) && saved.level >= 1) record.level = saved.level;
  return record;
}

function read(storage) {
  let saved;
  try {
    saved = JSON.parse(storage.getItem(SAVED));
  } catch (error) {
    return null;
  }
  if (!saved || !['w', 'b'].includes(saved.human) || !Array.isArray(saved.moves)) return null;
  if (!saved.moves.every((lan) => typeof lan === 'string')) return null;
  const started = /^\d{4}\.\d\d\.\d\d$/.test(saved.started) ? saved.started : undefined;
  const startFen = typeof saved.startFen === 'string' ? saved.startFen : null;
  let record;
  try {
    record = Record.fromMoves(saved.moves, saved.human, started, startFen);
  } catch (error) {
    return null; // a FEN this chess.js refuses
  }
  if (!record) return null;
  // The tree around the game, where there is one (a game saved before
  // variations were kept has none).
  if (Array.isArray(saved.tree)) {
    const tree = new Record(saved.human, record.started, startFen);
    if (!unpack(tree, tree.root, tree.startChess().fen(), saved.tree)) return withLevel(record, saved);
    let at = tree.root;
    for (const lan of saved.moves) {
      at = at.children.find((c) => c.move.lan === lan);
      if (!at) return withLevel(record, saved);
    }
    tree.goTo(at);
    if (saved.headers && typeof saved.headers === 'object') tree.headers = saved.headers;
    if (typeof saved.gameComment === 'string') tree.gameComment = saved.gameComment;
    return withLevel(tree, saved);
  }
  return withLevel(record, saved);
}
