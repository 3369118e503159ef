// The move box: what people type, and the move it names.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { Chess } from '../../../web/site/vendor/chess.js/chess.js';
import { typedMove } from '../../../web/site/notation.js';

const START = new Chess().fen();
// White pawns on a7 and b7 a step from promotion (b7 can also take on
// c8), knights on b3 and f3 for d2, castling both ways.
const PROMOTING = '2n1k2r/PP6/8/8/8/1N3N2/8/R3K2R w KQ - 0 1';
// After 1. e4 d5: the pawn on e4 may take on d5.
const CAPTURE = 'rnbqkbnr/ppp1pppp/8/3p4/4P3/8/PPPP1PPP/RNBQKBNR w KQkq d6 0 2';
// Black's pawn on b4 and bishop on e5 both may take on c3.
const B_FILE = 'rnbqk1nr/pppp1ppp/8/4b3/1p6/2N5/PPPPPPPP/R1BQKBNR b KQkq - 0 1';

test('a move typed as people type it', () => {
  for (const [fen, typed, from, to, promotion] of [
    [START, 'e4', 'e2', 'e4'], [START, 'E4', 'e2', 'e4'], [START, 'e2e4', 'e2', 'e4'], [START, 'e2 e4', 'e2', 'e4'],
    [START, 'e2-e4', 'e2', 'e4'], [START, 'E2E4', 'e2', 'e4'], [START, 'Nf3', 'g1', 'f3'], [START, 'nf3', 'g1', 'f3'],
    [START, 'NF3', 'g1', 'f3'], [START, 'Ng1f3', 'g1', 'f3'], [START, ' Nc3 ', 'b1', 'c3'], [START, 'Nf3!?', 'g1', 'f3'],
    [CAPTURE, 'exd5', 'e4', 'd5'], [CAPTURE, 'ed5', 'e4', 'd5'], [CAPTURE, 'e4xd5', 'e4', 'd5'], [CAPTURE, 'exd5+', 'e4', 'd5'],
    [PROMOTING, 'O-O', 'e1', 'g1'], [PROMOTING, 'o-o', 'e1', 'g1'], [PROMOTING, '0-0', 'e1', 'g1'],
    [PROMOTING, 'O-O-O', 'e1', 'c1'], [PROMOTING, 'ooo', 'e1', 'c1'], [PROMOTING, 'Nbd2', 'b3', 'd2'], [PROMOTING, 'nfd2', 'f3', 'd2'], [PROMOTING, 'Nf3xd2', 'f3', 'd2'],
    [B_FILE, 'bxc3', 'b4', 'c3'], [B_FILE, 'bc3', 'b4', 'c3'], [B_FILE, 'Bxc3', 'e5', 'c3'], [B_FILE, 'bd6', 'e5', 'd6'],
  ]) {
    assert.deepEqual(typedMove(new Chess(fen), typed), { move: promotion ? { from, to, promotion } : { from, to } }, `${typed} in ${fen}`);
  }
});

test('a promotion typed without its piece takes a queen, with it the piece named', () => {
  for (const [typed, from, to, promotion] of [
    ['a7a8', 'a7', 'a8', 'q'], ['a8', 'a7', 'a8', 'q'], ['bxc8', 'b7', 'c8', 'q'], ['b7b8', 'b7', 'b8', 'q'],
    ['a7a8n', 'a7', 'a8', 'n'], ['a7a8=N', 'a7', 'a8', 'n'], ['A7A8R', 'a7', 'a8', 'r'], ['a8=q', 'a7', 'a8', 'q'],
    ['a8q', 'a7', 'a8', 'q'], ['a8=B', 'a7', 'a8', 'b'], ['bxc8=N', 'b7', 'c8', 'n'], ['bc8n', 'b7', 'c8', 'n'],
  ]) {
    assert.deepEqual(typedMove(new Chess(PROMOTING), typed), { move: { from, to, promotion } }, typed);
  }
});

test('what names no move, or more than one, says so', () => {
  for (const [fen, typed, error] of [
    [START, 'Ke9', /^Not a legal move here: “Ke9”\. Write it as/],
    [START, 'e5', /^Not a legal move here/], [START, 'O-O', /^Not a legal move here/], [START, 'hello', /^Not a legal move here/],
    [START, 'e2e5', /^Not a legal move here/], [PROMOTING, 'a7a8k', /^Not a legal move here/],
    [PROMOTING, 'Nd2', /^“Nd2” could be Nbd2 or Nfd2: say which\.$/],
    [PROMOTING, 'nd2', /could be Nbd2 or Nfd2/],
  ]) {
    const { move, error: said } = typedMove(new Chess(fen), typed);
    assert.equal(move, undefined, typed);
    assert.match(said, error, typed);
  }
});
