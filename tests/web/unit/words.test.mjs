// The page's sentences: moves counted as players count them, moves in
// words for a screen reader.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { Chess } from '../../../web/site/vendor/chess.js/chess.js';
import { Record } from '../../../web/site/record.js';
import { inWords, lookingBack, moves, numbered, playedMeanwhile } from '../../../web/site/words.js';
import { GAMES } from './games.mjs';

test('plies counted as moves', () => {
  for (const [plies, said] of [[0, '0 moves'], [1, '1 move'], [2, '1 move'], [3, '2 moves'], [80, '40 moves'], [538, '269 moves']]) {
    assert.equal(moves(plies), said, `${plies} plies`);
  }
  for (const [ply, said] of [[1, '1. e4'], [2, '1… e4'], [23, '12. e4'], [24, '12… e4']]) assert.equal(numbered(ply, 'e4'), said);
});

test('a move in words', () => {
  const said = (fen, san) => inWords(new Chess(fen).move(san));
  const START = new Chess().fen();
  for (const [fen, san, words] of [
    [START, 'Nf3', 'knight to f3'],
    [START, 'e4', 'pawn to e4'],
    ['rnbqkbnr/ppp1pppp/8/3p4/4P3/8/PPPP1PPP/RNBQKBNR w KQkq d6 0 2', 'exd5', 'pawn takes pawn on d5'],
    ['rnbqkbnr/ppp1p1pp/8/3pPp2/8/8/PPPP1PPP/RNBQKBNR w KQkq f6 0 3', 'exf6', 'pawn takes pawn on f6, en passant'],
    ['r3k2r/8/8/8/8/8/8/R3K2R w KQkq - 0 1', 'O-O', 'castles kingside'],
    ['r3k2r/8/8/8/8/8/8/R3K2R b KQkq - 0 1', 'O-O-O', 'castles queenside'],
    ['4k3/P7/8/8/8/8/8/4K3 w - - 0 1', 'a8=Q+', 'pawn to a8, becomes a queen, check'],
    ['1n2k3/P7/8/8/8/8/8/4K3 w - - 0 1', 'axb8=N', 'pawn takes knight on b8, becomes a knight'],
    ['rnbqkbnr/pppp1ppp/8/4p3/6P1/5P2/PPPPP2P/RNBQKBNR b KQkq - 0 2', 'Qh4#', 'queen to h4, checkmate'],
    ['4k3/8/8/8/8/8/3r4/4K2R w K - 0 1', 'Kxd2', 'king takes rook on d2'],
  ]) {
    assert.equal(said(fen, san), words, san);
  }
});

test('what the notice says while you look back, and when the engine moves meanwhile', () => {
  const record = Record.fromMoves(GAMES.rich.slice(0, 9), 'w');
  assert.equal(lookingBack(record, 0), 'The starting position, of a game of 5 moves; the game goes on at ».');
  assert.equal(lookingBack(record, 3), 'The position after 2. e5, of a game of 5 moves; the game goes on at ».');
  assert.equal(lookingBack(record, 4), 'The position after 2… d5, of a game of 5 moves; the game goes on at ».');
  record.play('Ra7');
  assert.equal(playedMeanwhile(record), 'Pelvorn has played 5… Ra7: » returns to the game.');
});
