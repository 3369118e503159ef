// The game's record: the moves from the start (the initial position or
// one set up from a FEN), the side you play and the day the game began.
// Each move is kept as chess.js gives it, with the position before and
// after it, so that stepping through a long game looks a position up
// instead of replaying the game to it.
import { Chess } from './vendor/chess.js/chess.js';

export const SIDE = { w: 'White', b: 'Black' };

// Today as PGN writes a date.
export function today(now = new Date()) {
  return `${now.getFullYear()}.${String(now.getMonth() + 1).padStart(2, '0')}.${String(now.getDate()).padStart(2, '0')}`;
}

// "1 move", "2 moves"; "1 ply", "3 plies".
export function count(n, one, many) {
  return `${n} ${n === 1 ? one : many}`;
}

// Plies as a player counts them: white's move and black's answer are one move.
export function movesOf(plies) {
  return Math.ceil(plies / 2);
}

// The record is a tree: each node holds a move (chess.js's description of
// it, with the positions before and after) and the moves played after it,
// the first of them the main line, the others its variations. The game is
// the main line up to the current node; the main line may go on beyond it
// (what a take-back left, which a redo goes along).
let nodes = 0;
function node(move, parent) {
  return { id: ++nodes, move, parent, children: [] };
}

export class Record {
  // A game of `human` from the initial position, or from `startFen`, begun
  // on `started`.
  constructor(human = 'w', started = today(), startFen = null) {
    this.human = human;
    this.started = started;
    this.startFen = startFen;
    this.root = node(null, null);
    this.node = this.root;
    this.chess = this.startChess();
    this.line = []; // the nodes of the game, from the first move on
    this.moves = []; // their moves
    this.version = 0; // counts the changes, for the view
    this.headers = null; // a loaded game's tags, kept for saving it again
    this.gameComment = null; // and its comment before the first move
  }

  // The moves in `lans` (coordinates, as the engine writes them) played from
  // the start; null if one of them is not legal there.
  static fromMoves(lans, human, started, startFen = null) {
    const record = new Record(human, started, startFen);
    for (const lan of lans) if (!record.play(lan)) return null;
    return record;
  }

  // The position the game began in.
  startChess() {
    return this.startFen ? new Chess(this.startFen) : new Chess();
  }

  get plies() {
    return this.moves.length;
  }

  get turn() {
    return this.chess.turn();
  }

  // Plays `move` (a chess.js move: text or { from, to, promotion }) on the
  // game: the move as chess.js describes it, or null if it is not legal.
  // A move already in the tree here is followed; a new one becomes the main
  // line, and what was the main line from here a variation.
  play(move) {
    let made;
    try {
      made = this.chess.move(move);
    } catch (error) {
      return null;
    }
    const children = this.node.children;
    let child = children.find((c) => c.move.lan === made.lan);
    if (child) children.splice(children.indexOf(child), 1);
    else child = node(made, this.node);
    children.unshift(child);
    this.node = child;
    this.line.push(child);
    this.moves.push(child.move);
    this.version++;
    return child.move;
  }

  // A node for `move` (chess.js's, made in `parent`'s position) after
  // `parent`'s other moves, or the one already there; the game stays.
  grow(parent, move) {
    let child = parent.children.find((c) => c.move.lan === move.lan);
    if (!child) {
      child = node(move, parent);
      parent.children.push(child);
      this.version++;
    }
    return child;
  }

  // The game at `target` (a node of the tree): its line becomes the main
  // line, and whatever was played after it stays for a redo.
  goTo(target) {
    const path = [];
    for (let n = target; n.parent; n = n.parent) {
      const siblings = n.parent.children;
      siblings.unshift(...siblings.splice(siblings.indexOf(n), 1));
      path.unshift(n);
    }
    this.chess = this.startChess();
    for (const n of path) this.chess.move({ from: n.move.from, to: n.move.to, promotion: n.move.promotion });
    this.node = target;
    this.line = path;
    this.moves = path.map((n) => n.move);
    this.version++;
  }

  // Back to the position after `ply` moves; the moves after it stay.
  backTo(ply) {
    this.goTo(ply === 0 ? this.root : this.line[ply - 1]);
  }

  // The main line's moves after the game's last, which a redo goes along.
  continuation() {
    const later = [];
    for (let n = this.node.children[0]; n; n = n.children[0]) later.push(n);
    return later;
  }

  // Where a redo goes: the next position of the continuation in which you
  // are to move, or its end; null when there is nothing to redo.
  redoTarget() {
    const later = this.continuation();
    const yours = later.find((n) => n.move.color !== this.human);
    return yours || later[later.length - 1] || null;
  }

  // The variations that leave the main line at its `ply`th move (0: the
  // first move), main line and continuation alike: the first node of each.
  variationsAt(ply) {
    const from = ply === 0 ? this.root : this.mainLine()[ply - 1];
    return from ? from.children.slice(1) : [];
  }

  // The main line from the first move to its end, past the game's last move.
  mainLine() {
    return [...this.line, ...this.continuation()];
  }

  // The node numbered `id` in the tree, or null.
  nodeById(id) {
    const walk = (n) => {
      if (n.id === id) return n;
      for (const child of n.children) {
        const found = walk(child);
        if (found) return found;
      }
      return null;
    };
    return walk(this.root);
  }

  // Takes `variation` (a node off the main line) and what follows it out of
  // the tree.
  remove(variation) {
    const siblings = variation.parent.children;
    const at = siblings.indexOf(variation);
    if (at > 0) {
      siblings.splice(at, 1);
      this.version++;
    }
  }

  // The game as it stood after `ply` moves, begun on the same day, without
  // the rest of the tree.
  cut(ply) {
    return Record.fromMoves(this.moves.slice(0, ply).map((m) => m.lan), this.human, this.started, this.startFen);
  }

  // The position after `ply` moves (0: the start): its FEN, the move that
  // led to it, whose turn it is and the square of a king in check.
  positionAt(ply) {
    if (ply >= this.plies) {
      return { fen: this.chess.fen(), last: this.moves[this.plies - 1] || null, turn: this.turn, check: checkedKing(this.chess) };
    }
    const chess = this.chessAt(ply);
    return { fen: chess.fen(), last: this.moves[ply - 1] || null, turn: chess.turn(), check: checkedKing(chess) };
  }

  // The position after `ply` moves, to look at or to try a move in.
  chessAt(ply) {
    if (ply >= this.plies) return this.chess;
    return ply === 0 ? this.startChess() : new Chess(this.moves[ply - 1].after);
  }

  // The last position before this one in which you were to move: your last
  // move undone, and the engine's answer to it if there is one; -1 when
  // there is none (as black, before your first move).
  takeBackTarget() {
    for (let ply = this.plies - 1; ply >= 0; ply--) if (this.moves[ply].color === this.human) return ply;
    return -1;
  }

  // What the rules say of the position: the text that ends the game, or null.
  ending() {
    const c = this.chess;
    const mover = c.turn();
    if (c.isCheckmate()) return `Checkmate: ${mover === this.human ? 'Pelvorn wins' : 'you win'}.`;
    if (c.isStalemate()) return `Stalemate: ${mover === this.human ? 'you cannot' : 'Pelvorn cannot'} move. A draw.`;
    if (c.isInsufficientMaterial()) return 'Draw: neither side can mate.';
    if (c.isThreefoldRepetition()) return 'Draw by threefold repetition.';
    if (c.isDrawByFiftyMoves()) return 'Draw by the fifty-move rule.';
    return null;
  }

  // A draw that the engine does not see itself and would play on from.
  drawOnlyThePageSees() {
    return !this.chess.isCheckmate() && !this.chess.isStalemate() && this.ending() !== null;
  }

  // The result as PGN writes it.
  result() {
    const c = this.chess;
    if (c.isCheckmate()) return c.turn() === 'w' ? '0-1' : '1-0';
    if (this.ending()) return '1/2-1/2';
    return '*';
  }
}

// The square of the king in check in `chess`, or null.
function checkedKing(chess) {
  if (!chess.inCheck()) return null;
  for (const row of chess.board()) {
    for (const piece of row) if (piece && piece.type === 'k' && piece.color === chess.turn()) return piece.square;
  }
  return null;
}
