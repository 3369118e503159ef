// The game's record: take-back targets, the positions along a game, the
// end of a game in the page's words.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { Chess } from '../../../web/site/vendor/chess.js/chess.js';
import { Record } from '../../../web/site/record.js';
import { GAMES } from './games.mjs';

const lans = (r) => r.moves.map((m) => m.lan);
const record = (lans, human = 'w') => Record.fromMoves(lans, human, '2026.01.02');

test('a take-back goes to the last position in which you were to move', () => {
  const lans = GAMES.rich;
  for (const [human, plies, target] of [
    ['w', 0, -1], ['w', 1, 0], ['w', 2, 0], ['w', 3, 2], ['w', 16, 14],
    ['b', 0, -1], ['b', 1, -1], ['b', 2, 1], ['b', 3, 1], ['b', 4, 3],
  ]) {
    assert.equal(record(lans.slice(0, plies), human).takeBackTarget(), target, `${human} after ${plies} plies`);
  }
});

test('a take-back keeps the moves before it, the side and the day', () => {
  const whole = record(GAMES.rich, 'b');
  const cut = whole.cut(9);
  assert.deepEqual(cut.moves.map((m) => m.lan), GAMES.rich.slice(0, 9));
  assert.equal(cut.chess.fen(), whole.moves[8].after);
  assert.equal(cut.human, 'b');
  assert.equal(cut.started, '2026.01.02');
  assert.equal(whole.plies, 16, 'the game cut from is kept whole');
});

test('each position of a game is the one its moves lead to', () => {
  const whole = record(GAMES.rich);
  const replay = new Chess();
  for (let ply = 0; ply <= whole.plies; ply++) {
    if (ply > 0) replay.move(GAMES.rich[ply - 1]);
    const shown = whole.positionAt(ply);
    assert.equal(shown.fen, replay.fen(), `ply ${ply}`);
    assert.equal(shown.turn, replay.turn(), `ply ${ply}`);
    assert.equal(shown.last ? shown.last.lan : null, ply ? GAMES.rich[ply - 1] : null, `ply ${ply}`);
  }
  assert.ok([...Array(17).keys()].every((ply) => whole.positionAt(ply).check === null));
  const mate = record(GAMES.foolsMate);
  assert.deepEqual([0, 1, 2, 3, 4].map((ply) => mate.positionAt(ply).check), [null, null, null, null, 'e1']);
});

test('the end of a game, in the page’s words and as a result', () => {
  for (const [lans, human, ending, result, pageOnly] of [
    [GAMES.foolsMate, 'w', 'Checkmate: Pelvorn wins.', '0-1', false],
    [GAMES.foolsMate, 'b', 'Checkmate: you win.', '0-1', false],
    [GAMES.repetition, 'w', 'Draw by threefold repetition.', '1/2-1/2', true],
    [GAMES.repetition.slice(0, 7), 'w', null, '*', false],
  ]) {
    const r = record(lans, human);
    assert.equal(r.ending(), ending);
    assert.equal(r.result(), result);
    assert.equal(r.drawOnlyThePageSees(), pageOnly);
  }
});

test('a move that is not legal leaves the record as it was', () => {
  const r = record(GAMES.rich.slice(0, 2));
  for (const move of ['e2e4', 'Ke3', { from: 'a1', to: 'a8' }, 'nonsense']) assert.equal(r.play(move), null);
  assert.equal(r.plies, 2);
  assert.equal(Record.fromMoves(['e2e4', 'e2e4'], 'w'), null);
});

test('going back and playing another move keeps the old line as a variation', () => {
  const r = record(GAMES.rich.slice(0, 6));
  r.backTo(2);
  assert.deepEqual(r.continuation().map((n) => n.move.lan), GAMES.rich.slice(2, 6));
  assert.equal(r.redoTarget().move.lan, GAMES.rich[3], 'a redo goes to your next turn');
  r.play('d2d4');
  assert.deepEqual(lans(r), ['e2e4', 'a7a6', 'd2d4']);
  const [old] = r.variationsAt(2);
  assert.equal(old.move.lan, 'e4e5');
  assert.deepEqual(r.continuation(), [], 'nothing to redo after a new move');
  // Playing the old move again follows the old line; it is the main line again.
  r.backTo(2);
  r.play('e4e5');
  assert.equal(r.continuation().length, 3);
  assert.equal(r.variationsAt(2)[0].move.lan, 'd2d4');
  // Going into a variation makes it the game.
  r.goTo(r.variationsAt(2)[0]);
  assert.deepEqual(lans(r), ['e2e4', 'a7a6', 'd2d4']);
  assert.equal(r.chess.fen(), r.moves[2].after);
  assert.deepEqual(r.mainLine().map((n) => n.move.lan), lans(r));
  // Taken out, a variation is gone; the game's own line cannot be.
  r.remove(r.variationsAt(2)[0]);
  r.remove(r.line[2]);
  assert.deepEqual(r.variationsAt(2), []);
  assert.deepEqual(lans(r), ['e2e4', 'a7a6', 'd2d4']);
});

test('a redo goes to your next turn along the old line, or to its end', () => {
  for (const [human, plies, back, target] of [['w', 6, 2, 4], ['w', 6, 0, 2], ['b', 6, 1, 3], ['w', 3, 2, 3], ['w', 4, 4, null]]) {
    const r = record(GAMES.rich.slice(0, plies), human);
    r.backTo(back);
    const to = r.redoTarget();
    assert.equal(to ? r.mainLine().indexOf(to) + 1 : null, target, `${human}: ${plies} plies, back to ${back}`);
  }
});
