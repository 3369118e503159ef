// The analysis of a game: the marks by the score a move loses, and the
// searches in turn, stoppable.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { Record } from '../../../web/site/record.js';
import { analyse, markMoves, whiteScore } from '../../../web/site/analysis.js';
import { GAMES } from './games.mjs';

test('a score for White', () => {
  for (const [info, turn, white] of [
    [{ cp: 30 }, 'w', 30], [{ cp: 30 }, 'b', -30], [{ mate: 2 }, 'b', -10000], [{ mate: -1 }, 'b', 10000], [{ mate: 0 }, 'w', -10000],
  ]) {
    assert.equal(whiteScore(info, turn), white, JSON.stringify(info));
  }
});

test('moves marked by what they lose', () => {
  const moves = Record.fromMoves(GAMES.foolsMate, 'w').moves;
  // 1. f3 loses 40 (fine), 1... e5 60 for black (an inaccuracy), 2. g4
  // lets a mate in (a blunder), 2... Qh4# is the best move.
  const scores = [20, -20, 40, -10000, -10000];
  const best = ['e2e4', 'e7e5', 'g1f3', 'd8h4', null];
  const marks = markMoves(scores, best, moves);
  assert.deepEqual(marks, [null, null, { kind: 'blunder', sign: '??', loss: 10040, better: 'g1f3' }, null]);
  const black = markMoves([0, 0, 110, 50, 110], ['e2e4', 'd7d5', 'g2g4', 'b8c6', null], moves);
  assert.deepEqual(black.map((m) => m && m.kind), [null, 'mistake', null, 'inaccuracy'],
    'a move the engine would have played itself is never marked');
});

test('each position searched in turn, and the analysis stoppable', async () => {
  const sent = [];
  let listener = null;
  let terminated = false;
  const engine = {
    send(line) {
      sent.push(line);
      if (line === 'go') setTimeout(() => { listener(`info depth 4 score cp ${sent.length} pv e2e4`); listener('bestmove e2e4'); });
    },
    onLine(l) { listener = l; },
    terminate() { terminated = true; },
  };
  const seen = [];
  const positions = ['position startpos', 'position startpos moves e2e4', 'position startpos moves e2e4 e7e5'];
  const results = await analyse(engine, positions, (done, total) => seen.push(`${done}/${total}`), () => seen.length === 2);
  assert.deepEqual(sent, ['uci', 'ucinewgame', positions[0], 'go', positions[1], 'go']);
  assert.deepEqual(seen, ['1/3', '2/3']);
  assert.deepEqual(results.map((r) => [r.info.cp, r.best]), [[4, 'e2e4'], [6, 'e2e4']]);
  assert.ok(terminated);
});
