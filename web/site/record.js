// The game's record: the moves from the start, the side you play and the
// day the game began. Each move is kept as chess.js gives it, with the
// position before and after it, so that stepping through a long game
// looks a position up instead of replaying the game to it.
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

export class Record {
  // A game of `human` from the initial position, begun on `started`.
  constructor(human = 'w', started = today()) {
    this.human = human;
    this.started = started;
    this.chess = new Chess();
    this.moves = [];
  }

  // The moves in `lans` (coordinates, as the engine writes them) played from
  // the start; null if one of them is not legal there.
  static fromMoves(lans, human, started) {
    const record = new Record(human, started);
    for (const lan of lans) if (!record.play(lan)) return null;
    return record;
  }

  get plies() {
    return this.moves.length;
  }

  get turn() {
    return this.chess.turn();
  }

  // Plays `move` (a chess.js move: text or { from, to, promotion }) on the
  // game: the move as chess.js describes it, or null if it is not legal.
  play(move) {
    let made;
    try {
      made = this.chess.move(move);
    } catch (error) {
      return null;
    }
    this.moves.push(made);
    return made;
  }

  // The game as it stood after `ply` moves, begun on the same day.
  cut(ply) {
    const record = new Record(this.human, this.started);
    for (const move of this.moves.slice(0, ply)) record.play({ from: move.from, to: move.to, promotion: move.promotion });
    return record;
  }

  // The position after `ply` moves (0: the start): its FEN, the move that
  // led to it, whose turn it is and the square of a king in check.
  positionAt(ply) {
    if (ply >= this.plies) {
      return { fen: this.chess.fen(), last: this.moves[this.plies - 1] || null, turn: this.turn, check: checkedKing(this.chess) };
    }
    const chess = ply === 0 ? new Chess() : new Chess(this.moves[ply - 1].after);
    return { fen: chess.fen(), last: this.moves[ply - 1] || null, turn: chess.turn(), check: checkedKing(chess) };
  }

  // The last position before this one in which you were to move: your last
  // move undone, and the engine's answer to it if there is one; -1 when
  // there is none (as black, before your first move).
  takeBackTarget() {
    for (let ply = this.plies - 1; ply >= 0; ply--) if ((ply % 2 === 0) === (this.human === 'w')) return ply;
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
