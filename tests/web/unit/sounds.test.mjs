// Which sound a move makes.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { Chess } from '../../../web/site/vendor/chess.js/chess.js';
import { soundFor } from '../../../web/site/sounds.js';

test('a move, a capture, a check, the end', () => {
  for (const [fen, san, ended, sound] of [
    [new Chess().fen(), 'e4', false, 'move'],
    ['rnbqkbnr/ppp1pppp/8/3p4/4P3/8/PPPP1PPP/RNBQKBNR w KQkq d6 0 2', 'exd5', false, 'capture'],
    ['4k3/8/8/8/8/8/3r4/R3K3 w Q - 0 1', 'Ra8+', false, 'check'],
    ['4k3/8/8/8/8/8/3r4/R3K3 w Q - 0 1', 'Kxd2', false, 'capture'],
    ['4k3/8/8/8/8/8/3r4/R3K3 w Q - 0 1', 'Kxd2', true, 'end'],
    ['rnbqkbnr/pppp1ppp/8/4p3/6P1/5P2/PPPPP2P/RNBQKBNR b KQkq - 0 2', 'Qh4#', true, 'end'],
  ]) {
    assert.equal(soundFor(new Chess(fen).move(san), ended), sound, san);
  }
});
