// What the page reads of the engine beyond its moves: its info lines and
// scores, the levels' table, the analysis's marks and graph, and the level
// kept with a saved game and named in its PGN.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import { Chess } from '../../../web/site/vendor/chess.js/chess.js';
import { Record } from '../../../web/site/record.js';
import { MATE, forWhite, parseBestmove, parseInfo, positionLine } from '../../../web/site/uci.js';
import { CEILING, judge, graphPoints } from '../../../web/site/analysis.js';
import { DEFAULT_LEVEL, engineName, levelLabel, readLevels } from '../../../web/site/levels.js';
import { writePgn } from '../../../web/site/pgn.js';
import { loadSaved, saveGame } from '../../../web/site/saved.js';
import { Advisor } from '../../../web/site/advisor.js';
import { GAMES } from './games.mjs';
import { standIn } from './stand-in.mjs';

test('info and bestmove lines as the engine writes them', () => {
  for (const [line, expected] of [
    ['info depth 4 score cp 25 nodes 6022 time 4 nps 1469138 pv c7c5 c2c4 b8c6 d2d3', { depth: 4, score: { cp: 25 }, pv: ['c7c5', 'c2c4', 'b8c6', 'd2d3'] }],
    ['info depth 3 score cp -140 nodes 10 time 0 nps 0', { depth: 3, score: { cp: -140 }, pv: [] }],
    ['info depth 5 score mate -2 nodes 1 pv h7h8q', { depth: 5, score: { mate: -2 }, pv: ['h7h8q'] }],
    ['info depth 0 score mate 0', { depth: 0, score: { mate: 0 }, pv: [] }],
    ['info string UCI_Elo 1400: depth 3', null],
    ['info depth 2 nodes 50', null],
    ['bestmove e2e4', null],
  ]) {
    assert.deepEqual(parseInfo(line), expected, line);
  }
  for (const [line, move] of [['bestmove e2e4 ponder e7e5', 'e2e4'], ['bestmove 0000', '0000'], ['info depth 1', null]]) {
    assert.equal(parseBestmove(line), move, line);
  }
});

test('scores turned to white’s view', () => {
  for (const [score, turn, white] of [
    [{ cp: 25 }, 'w', 25],
    [{ cp: 25 }, 'b', -25],
    [{ cp: 0 }, 'b', 0],
    [{ mate: 3 }, 'w', MATE - 3],
    [{ mate: 3 }, 'b', -(MATE - 3)],
    [{ mate: -2 }, 'w', -(MATE - 2)],
    [{ mate: 0 }, 'w', -MATE],
  ]) {
    assert.equal(forWhite(score, turn), white, JSON.stringify([score, turn]));
  }
});

test('the position line of any ply of a game', () => {
  const record = Record.fromMoves(GAMES.rich, 'w');
  assert.equal(positionLine(record, 0), 'position startpos');
  assert.equal(positionLine(record, 3), 'position startpos moves e2e4 a7a6 e4e5');
  assert.equal(positionLine(record), `position startpos moves ${GAMES.rich.join(' ')}`);
  // A game from a set-up position names its FEN.
  const fen = '4k3/8/8/8/8/8/4P3/4K3 b - - 0 1';
  assert.equal(positionLine({ startFen: fen, moves: [] }), `position fen ${fen}`);
  assert.equal(positionLine({ startFen: fen, moves: [{ lan: 'e8d7' }, { lan: 'e2e4' }] }, 1), `position fen ${fen} moves e8d7`);
});

// The marks by the drop in score for the side that moved, at the page's
// thresholds; mates and leads past the ceiling count as the ceiling.
test('an analysis marks inaccuracies, mistakes and blunders, with the better move', () => {
  const moves = new Chess();
  const played = 'e2e4 e7e5 g1f3 b8c6 f1c4 g8f6 f3g5 d7d5'.split(' ').map((lan) => moves.move(lan));
  const best = ['e2e4', 'e7e5', 'b1c3', 'b8c6', 'f1c4', 'f8c5', 'f3g5', 'd7d5', null];
  // After each ply, from white's side.
  const evals = [20, 30, 25, -25, -30, -20, 160, 60, 60 + 2 * CEILING];
  const judged = judge(evals, best, played);
  assert.deepEqual(judged.map((j) => [j.ply, j.loss, j.mark, j.symbol, j.better]), [
    [1, 0, null, '', null], // a gain for white is no loss
    [2, 0, null, '', null],
    [3, 50, 'inaccuracy', '?!', 'b1c3'], // exactly at the threshold
    [4, 0, null, '', null],
    [5, 0, null, '', null], // white's gain
    [6, 180, 'mistake', '?', 'f8c5'],
    [7, 100, 'mistake', '?', null], // the engine's own move: no better one offered
    [8, 940, 'blunder', '??', null], // a lead past the ceiling counts as the ceiling
  ]);
  const won = judge([3 * CEILING, CEILING + 60], ['d2d4', null], played.slice(0, 1));
  assert.deepEqual(won.map((j) => [j.loss, j.mark]), [[0, null]], 'a drop that stays beyond the ceiling is no loss');
  const blunder = judge([0, 0, -300], ['e2e4', 'e7e5', null], played.slice(0, 2));
  assert.deepEqual(blunder.map((j) => [j.mark, j.symbol]), [[null, ''], [null, '']]);
  const white = judge([0, -250], ['d2d4', null], played.slice(0, 1));
  assert.deepEqual(white.map((j) => [j.mark, j.symbol, j.better]), [['blunder', '??', 'd2d4']]);
  const mated = judge([MATE - 2, 300], ['e2e4', null], played.slice(0, 1));
  assert.equal(mated[0].mark, 'blunder', 'a mate thrown away for three pawns');
  // The graph: white's lead upwards, the ceiling at the edges.
  assert.equal(graphPoints([0, CEILING, -CEILING, MATE], 300, 80), '0,40 100,0 200,80 300,0');
});

test('the levels come from docs/levels.json, and a level is named in the PGN and kept when saved', () => {
  const table = JSON.parse(readFileSync(new URL('../../../docs/levels.json', import.meta.url), 'utf8'));
  const { levels, default: chosen } = readLevels(table);
  assert.ok(levels.length >= 2 && levels.every((l, i) => l.depth === i + 1), 'depths 1 and up, each once');
  assert.equal(chosen, DEFAULT_LEVEL);
  for (const level of levels) {
    const rating = table.levels.find((l) => l.depth === level.depth).rating;
    assert.equal(levelLabel(level), `Level ${level.depth} (${rating === null ? 'not yet rated' : `about ${rating}`})`);
  }
  assert.equal(levelLabel({ depth: 2, rating: 1250 }), 'Level 2 (about 1250)');
  assert.deepEqual(readLevels({ levels: 'none' }), { levels: [{ depth: DEFAULT_LEVEL, rating: null }], default: DEFAULT_LEVEL });
  assert.deepEqual(readLevels({ default: 7, levels: [{ depth: 2, rating: 'x' }, { depth: 1, rating: 900 }] }),
    { levels: [{ depth: 1, rating: 900 }, { depth: 2, rating: null }], default: 1 });
  const items = {};
  const storage = { getItem: (k) => items[k] ?? null, setItem: (k, v) => { items[k] = String(v); } };
  for (const [human, level, white, black] of [['w', 3, 'You', engineName(3)], ['b', 1, 'Pelvorn (level 1)', 'You']]) {
    const record = Record.fromMoves(GAMES.rich.slice(0, 4), human);
    record.level = level;
    const pgn = writePgn(record);
    assert.ok(pgn.includes(`[White "${white}"]`) && pgn.includes(`[Black "${black}"]`), pgn);
    saveGame([storage], record);
    assert.equal(loadSaved([storage]).level, level);
  }
});

test('the advisor answers its questions in order; a cancel answers the open ones null, and its old engine is not heard', async () => {
  const engines = [];
  const advisor = new Advisor(() => standIn(engines));
  const record = Record.fromMoves(GAMES.rich.slice(0, 2), 'w');
  const first = advisor.ask(record, 0, 3);
  const second = advisor.ask(record, 2, 5);
  assert.deepEqual(engines[0].sent, ['uci', 'ucinewgame', 'position startpos', 'go depth 3',
    'position startpos moves e2e4 a7a6', 'go depth 5']);
  engines[0].say('info depth 3 score cp 20 nodes 5 pv d2d4');
  engines[0].say('bestmove d2d4');
  engines[0].say('info depth 5 score mate -1 nodes 5 pv e4e5');
  engines[0].say('bestmove 0000');
  assert.deepEqual(await first, { best: 'd2d4', info: { depth: 3, score: { cp: 20 }, pv: ['d2d4'] } });
  assert.deepEqual(await second, { best: null, info: { depth: 5, score: { mate: -1 }, pv: ['e4e5'] } });
  const open = advisor.ask(record, 1, 4);
  advisor.cancel();
  assert.equal(engines[0].terminated, true);
  assert.equal(await open, null);
  const next = advisor.ask(record, 1, 4);
  engines[0].say('bestmove e2e4'); // the old engine's late answer
  assert.equal(engines.length, 2);
  engines[1].say('bestmove a7a6');
  assert.equal((await next).best, 'a7a6');
});
