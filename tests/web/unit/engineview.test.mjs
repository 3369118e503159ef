// The engine's view from its "info" lines: the score for white, the bar,
// the best line.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { Chess } from '../../../web/site/vendor/chess.js/chess.js';
import { parseInfo, viewOf } from '../../../web/site/engineview.js';

const AFTER_E4 = 'rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR b KQkq - 0 1';

test('an info line read', () => {
  assert.deepEqual(parseInfo('info depth 4 score cp 0 nodes 6024 time 1 nps 5456521 pv c7c5 c2c4 b8c6 d2d3'),
    { depth: 4, cp: 0, pv: ['c7c5', 'c2c4', 'b8c6', 'd2d3'] });
  assert.deepEqual(parseInfo('info depth 2 score mate -3 nodes 9 pv a1a2 e7e8q'), { depth: 2, mate: -3, pv: ['a1a2', 'e7e8q'] });
  assert.deepEqual(parseInfo('info depth 0 score mate 0'), { depth: 0, mate: 0, pv: [] });
  for (const line of ['bestmove e2e4', 'info string hello', 'info depth 3 nodes 10', 'uciok']) assert.equal(parseInfo(line), null, line);
});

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
