// The engine's view from its "info" lines: the score for white, the bar,
// the best line.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { Chess } from '../../../web/site/vendor/chess.js/chess.js';
import { viewOf } from '../../../web/site/engineview.js';

const AFTER_E4 = 'rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR b KQkq - 0 1';

test('the view for white, whoever searched', () => {
  for (const [fen, info, white, label, line] of [
    // Black to move and 0.35 better for black.
    [AFTER_E4, { cp: 35, pv: ['c7c5', 'g1f3'] }, -35, '−0.35', '1… c5 2. Nf3'],
    [new Chess().fen(), { cp: 120, pv: ['e2e4', 'e7e5', 'g1f3'] }, 120, '+1.20', '1. e4 e5 2. Nf3'],
    [new Chess().fen(), { cp: 0, pv: ['d2d4'] }, 0, '0.00', '1. d4'],
    // Black mates in 1 (the fool's mate).
    ['rnbqkbnr/pppp1ppp/8/4p3/6P1/5P2/PPPPP2P/RNBQKBNR b KQkq - 0 2', { mate: 1, pv: ['d8h4'] }, -99999, '#−1', '2… Qh4#'],
    // A line that leaves the rules stops where it does.
    [new Chess().fen(), { cp: 10, pv: ['e2e4', 'e2e4'] }, 10, '+0.10', '1. e4'],
  ]) {
    const view = viewOf(info, fen);
    assert.deepEqual([view.white, view.label, view.line], [white, label, line], `${fen} ${info.pv}`);
    assert.ok(view.fraction >= 0 && view.fraction <= 1);
    assert.equal(view.fraction > 0.5, white > 0);
  }
  assert.equal(viewOf({ cp: 0, pv: [] }, AFTER_E4).fraction, 0.5);
});
