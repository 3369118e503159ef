// The captured pieces and the material balance beside the board.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { material } from '../../../web/site/material.js';

test('what each side has taken, and the balance', () => {
  for (const [fen, w, b, balance] of [
    ['rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1', [], [], 0],
    // 1. e4 d5 2. exd5 Qxd5: a pawn each.
    ['rnb1kbnr/ppp1pppp/8/3q4/8/8/PPPP1PPP/RNBQKBNR w KQkq - 0 3', ['p'], ['p'], 0],
    // White has taken a knight and a pawn, black a bishop: white a pawn up.
    ['r1bqkbnr/pppp1ppp/8/8/8/8/PPPPPPPP/RN1QKBNR w KQkq - 0 5', ['n', 'p'], ['b'], 1],
    // Black's queen and rook gone, white's two pawns: +12.
    ['1nb1kbnr/pppppppp/8/8/8/8/PPPPPP2/RNBQKBNR w KQk - 0 9', ['q', 'r'], ['p', 'p'], 12],
    // A pawn promoted to a second queen: no capture of its own, +9 more.
    ['4k3/8/8/8/8/8/8/QQ2K3 w - - 0 1', ['q', 'r', 'r', 'b', 'b', 'n', 'n', 'p', 'p', 'p', 'p', 'p', 'p', 'p', 'p'],
      ['r', 'r', 'b', 'b', 'n', 'n', 'p', 'p', 'p', 'p', 'p', 'p', 'p'], 18],
  ]) {
    assert.deepEqual(material(fen), { w, b, balance }, fen);
  }
});
