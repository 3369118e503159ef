// The engine channel: the lines each engine gets, and that nothing of an
// engine the page has left behind reaches the game.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { Record } from '../../../web/site/record.js';
import { Channel, announcement } from '../../../web/site/channel.js';
import { GAMES } from './games.mjs';

const HANDSHAKE = ['xboard', 'protover 2', 'new', 'force'];

// A channel over stand-in engines, which keep what they are sent; `heard`
// lists what reached the page.
function channel() {
  const engines = [];
  const heard = [];
  const c = new Channel((onLine) => {
    const engine = { sent: [], stopped: false, onLine, send(line) { this.sent.push(line); }, stop() { this.stopped = true; } };
    engines.push(engine);
    return engine;
  }, { move: (text) => heard.push(`move ${text}`), announce: (text) => heard.push(text) });
  return { c, engines, heard };
}

test('an engine starts on the game so far, and moves only on its turn', () => {
  for (const [lans, human, go] of [
    [[], 'w', false], [[], 'b', true], [GAMES.rich.slice(0, 3), 'w', true], [GAMES.rich.slice(0, 3), 'b', false],
    [GAMES.foolsMate, 'b', false], [GAMES.repetition, 'b', false],
  ]) {
    const { c, engines } = channel();
    c.start(Record.fromMoves(lans, human));
    assert.deepEqual(engines[0].sent, [...HANDSHAKE, ...lans, ...(go ? ['go'] : [])], `${human} after ${lans.join(' ')}`);
    assert.equal(c.thinking, go);
  }
});

test('your moves: "go" after the first, "force" before a draw the engine would play on from', () => {
  const { c, engines } = channel();
  const record = new Record('w');
  c.start(record);
  const lines = [];
  GAMES.repetition.forEach((lan, ply) => {
    if (ply % 2 === 0) {
      record.play(lan);
      c.played(record);
    } else {
      engines[0].onLine(`move ${lan}`);
      record.play(lan);
    }
    lines.push(engines[0].sent.slice(HANDSHAKE.length + lines.flat().length));
  });
  assert.deepEqual(lines, [['g1f3', 'go'], [], ['f3g1'], [], ['g1f3'], [], ['f3g1'], []]);
  // The engine's last move made the draw; after a mate of yours no "force".
  const mate = channel();
  const black = Record.fromMoves(GAMES.foolsMate.slice(0, 1), 'b');
  mate.c.start(black);
  for (const [ply, lan] of GAMES.foolsMate.entries()) {
    if (ply === 0) continue;
    black.play(lan);
    if (ply % 2 === 1) mate.c.played(black);
    else mate.engines[0].onLine(`move ${lan}`);
  }
  assert.deepEqual(mate.engines[0].sent.slice(HANDSHAKE.length + 1), ['e7e5', 'go', 'd8h4']);
  assert.equal(mate.c.thinking, false);
});

test('an engine left behind is stopped and nothing it says reaches the game', () => {
  const { c, engines, heard } = channel();
  c.start(Record.fromMoves([], 'b'));
  c.start(Record.fromMoves(GAMES.rich.slice(0, 1), 'b'));
  assert.equal(engines[0].stopped, true);
  engines[0].onLine('move e2e4');
  engines[0].onLine('# I checkmate in 2 moves.');
  engines[1].onLine('move e7e5');
  assert.deepEqual(heard, []);
  c.start(Record.fromMoves([], 'b'));
  engines[1].onLine('move e2e4');
  engines[2].onLine('move d2d4');
  engines[2].onLine('move e2e4'); // no one waits for a second move
  engines[2].onLine('# I checkmate in 3 moves.');
  assert.deepEqual(heard, ['move d2d4', 'Pelvorn sees a mate for itself in 3 moves.']);
  c.stop();
  engines[2].onLine('move g1f3');
  assert.equal(engines[2].stopped, true);
  assert.deepEqual(heard.length, 2);
});

test('the engine’s announcements in the page’s words', () => {
  for (const [line, said] of [
    ['# I checkmate in 1 move.', 'Pelvorn sees a mate for itself in 1 move.'],
    ['# I checkmate in 4 moves.', 'Pelvorn sees a mate for itself in 4 moves.'],
    ['# I checkmate in 0 moves.', null],
    ["# I'm checkmated in 1 move.", 'Pelvorn sees that you can mate in 1 move.'],
    ["# I'm checkmated in 2 moves.", 'Pelvorn sees that you can mate in 2 moves.'],
    ['# Congratulations: Pelvorn is checkmated!', null],
    ['# Stalemate!', null],
    ['move e2e4', null],
  ]) {
    assert.equal(announcement(line), said, line);
  }
});
