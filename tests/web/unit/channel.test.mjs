// The engine channel: the UCI lines each engine gets, and that nothing of
// an engine the page has left behind reaches the game.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { Record } from '../../../web/site/record.js';
import { Channel, announcement, mateIn, positionLine } from '../../../web/site/channel.js';
import { GAMES } from './games.mjs';

const HANDSHAKE = ['uci', 'ucinewgame'];
const position = (lans) => `position startpos${lans.length ? ` moves ${lans.join(' ')}` : ''}`;

// A channel over stand-in engines, which keep what they are sent; `heard`
// lists what reached the page.
function channel() {
  const engines = [];
  const heard = [];
  const c = new Channel(() => {
    const engine = {
      sent: [], stopped: false, listeners: [],
      send(line) { this.sent.push(line); },
      onLine(listener) { this.listeners.push(listener); },
      say(line) { for (const listener of this.listeners) listener(line); },
      terminate() { this.stopped = true; },
    };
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
    assert.deepEqual(engines[0].sent, [...HANDSHAKE, position(lans), ...(go ? ['go'] : [])], `${human} after ${lans.join(' ')}`);
    assert.equal(c.thinking, go);
  }
  const set = new Record('b', undefined, '4k3/8/8/8/8/8/4P3/4K3 w - - 0 1');
  set.play('e2e4');
  assert.equal(positionLine(set), 'position fen 4k3/8/8/8/8/8/4P3/4K3 w - - 0 1 moves e2e4');
});

test('each move of yours sends the game again and "go", until the game is over', () => {
  const { c, engines } = channel();
  const record = new Record('w');
  c.start(record);
  const lines = [];
  let seen = engines[0].sent.length;
  GAMES.repetition.forEach((lan, ply) => {
    if (ply % 2 === 0) {
      record.play(lan);
      c.played(record);
    } else {
      engines[0].say(`bestmove ${lan}`);
      record.play(lan);
    }
    lines.push(engines[0].sent.slice(seen));
    seen = engines[0].sent.length;
  });
  const upTo = (n) => position(GAMES.repetition.slice(0, n));
  assert.deepEqual(lines, [[upTo(1), 'go'], [], [upTo(3), 'go'], [], [upTo(5), 'go'], [], [upTo(7), 'go'], []]);
  // Your mate: nothing more for the engine to do.
  const mate = channel();
  const white = Record.fromMoves(['e2e4', 'f7f6', 'd2d4', 'g7g5'], 'w');
  mate.c.start(white);
  white.play('d1h5');
  mate.c.played(white);
  assert.deepEqual(mate.engines[0].sent, [...HANDSHAKE, position(['e2e4', 'f7f6', 'd2d4', 'g7g5'])]);
  assert.equal(mate.c.thinking, false);
});

test('an engine left behind is stopped and nothing it says reaches the game', () => {
  const { c, engines, heard } = channel();
  c.start(Record.fromMoves([], 'b'));
  c.start(Record.fromMoves(GAMES.rich.slice(0, 1), 'b'));
  assert.equal(engines[0].stopped, true);
  engines[0].say('info depth 4 score mate 3 pv e2e4');
  engines[0].say('bestmove e2e4');
  engines[1].say('bestmove e7e5');
  assert.deepEqual(heard, []);
  c.start(Record.fromMoves([], 'b'));
  engines[1].say('bestmove e2e4');
  engines[2].say('info depth 4 score mate 4 nodes 10 pv d2d4');
  engines[2].say('bestmove d2d4');
  engines[2].say('bestmove e2e4'); // no one waits for a second move
  assert.deepEqual(heard, ['move d2d4', 'Pelvorn sees a mate for itself in 3 moves.']);
  c.stop();
  engines[2].say('bestmove g1f3');
  assert.equal(engines[2].stopped, true);
  assert.equal(heard.length, 2);
  assert.match(c.log(), /^-> uci\n-> ucinewgame\n-> position startpos\n-> go\n<- info depth 4 score mate 4 nodes 10 pv d2d4\n<- bestmove d2d4\n/);
});

test('the mates the engine sees, in the page’s words', () => {
  for (const [line, mate, said] of [
    ['info depth 4 score mate 1 nodes 2162 time 0 nps 9566371 pv d8h4', 1, null],
    ['info depth 4 score mate 2 nodes 9 pv a1a8', 2, 'Pelvorn sees a mate for itself in 1 move.'],
    ['info depth 3 score mate 5 pv a1a8', 5, 'Pelvorn sees a mate for itself in 4 moves.'],
    ['info depth 4 score mate -1 pv a1a2', -1, 'Pelvorn sees that you can mate in 1 move.'],
    ['info depth 4 score mate -3 pv a1a2', -3, 'Pelvorn sees that you can mate in 3 moves.'],
    ['info depth 4 score cp 40 pv e2e4', null, null],
    ['bestmove e2e4 ponder e7e5', null, null],
  ]) {
    assert.equal(mateIn(line), mate, line);
    assert.equal(announcement(mateIn(line)), said, line);
  }
});
