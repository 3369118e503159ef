// The engine channel: the UCI lines each engine gets, and that nothing of
// an engine the page has left behind, nor a bestmove no one waits for,
// reaches the game.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { Record } from '../../../web/site/record.js';
import { Channel, announcement } from '../../../web/site/channel.js';
import { Chess } from '../../../web/site/vendor/chess.js/chess.js';
import { GAMES, longGame } from './games.mjs';
import { standIn } from './stand-in.mjs';

const HANDSHAKE = ['uci', 'ucinewgame'];


// A channel over stand-in engines; `heard` lists what reached the page.
function channel(depth = 4) {
  const engines = [];
  const heard = [];
  const c = new Channel(() => standIn(engines), {
    move: (lan) => heard.push(`move ${lan}`),
    announce: (text) => heard.push(text),
  }, depth);
  return { c, engines, heard };
}

const position = (lans) => `position startpos${lans.length ? ` moves ${lans.join(' ')}` : ''}`;

test('an engine starts on the whole game in one position line, and goes only on its turn', () => {
  for (const [lans, human, go, depth] of [
    [[], 'w', false, 4], [[], 'b', true, 1], [GAMES.rich.slice(0, 3), 'w', true, 9], [GAMES.rich.slice(0, 3), 'b', false, 4],
    [GAMES.rich, 'b', true, 3], [GAMES.foolsMate, 'b', false, 4],
  ]) {
    const { c, engines } = channel(depth);
    c.start(Record.fromMoves(lans, human));
    const expected = [...HANDSHAKE, ...(go ? [position(lans), `go depth ${depth}`] : [])];
    assert.deepEqual(engines[0].sent, expected, `${human} after ${lans.join(' ')}`);
    assert.equal(c.thinking, go);
  }
  // A take-back deep into a long game costs one line, not a replay.
  const long = longGame(299, 1, Chess);
  const { c, engines } = channel();
  c.start(Record.fromMoves(long, 'w'));
  assert.deepEqual(engines[0].sent, [...HANDSHAKE, position(long), 'go depth 4']);
});

test('a game from a set-up position names its FEN', () => {
  const fen = '4k3/8/8/8/8/8/4P3/4K3 w - - 0 1';
  const { c, engines } = channel(3);
  c.start(new Record('b', undefined, fen));
  assert.deepEqual(engines[0].sent, [...HANDSHAKE, `position fen ${fen}`, 'go depth 3']);
  const record = new Record('w', undefined, fen);
  record.play('e2e4');
  c.start(record);
  assert.deepEqual(engines[1].sent, [...HANDSHAKE, `position fen ${fen} moves e2e4`, 'go depth 3']);
});

test('your moves: the whole game and "go" after each, nothing once the game is over', () => {
  const { c, engines, heard } = channel(2);
  const record = new Record('w');
  c.start(record);
  GAMES.repetition.forEach((lan, ply) => {
    record.play(lan);
    if (ply % 2 === 0) {
      c.played(record);
      assert.deepEqual(engines[0].sent.slice(-2), [position(GAMES.repetition.slice(0, ply + 1)), 'go depth 2']);
    } else {
      engines[0].say('info depth 1 score cp 3 nodes 20 time 0 nps 0 pv ' + lan);
      engines[0].say(`bestmove ${lan}`);
    }
  });
  assert.equal(heard.filter((h) => h.startsWith('move ')).length, 4);
  // The repetition ended the game with the engine's last move; after a mate of yours no "go".
  const mate = channel();
  const black = Record.fromMoves(GAMES.foolsMate.slice(0, 3), 'b');
  mate.c.start(black);
  const before = mate.engines[0].sent.length;
  black.play(GAMES.foolsMate[3]);
  mate.c.played(black);
  assert.equal(mate.engines[0].sent.length, before);
  assert.equal(mate.c.thinking, false);
});

test('an engine left behind is ended and nothing it says reaches the game; a bestmove no one waits for is dropped', () => {
  const { c, engines, heard } = channel();
  c.start(Record.fromMoves([], 'b'));
  c.start(Record.fromMoves(GAMES.rich.slice(0, 1), 'b'));
  assert.equal(engines[0].terminated, true);
  engines[0].say('info depth 4 score mate 2 pv e2e4');
  engines[0].say('bestmove e2e4');
  engines[1].say('bestmove e7e5'); // not its turn: no one asked
  assert.deepEqual(heard, []);
  c.start(Record.fromMoves([], 'b'));
  engines[1].say('bestmove e2e4');
  engines[2].say('info string hello');
  engines[2].say('info depth 3 score mate 3 nodes 9 pv d2d4 e7e5 d1d3');
  engines[2].say('bestmove d2d4 ponder e7e5');
  engines[2].say('bestmove e2e4'); // a second answer to one "go"
  assert.deepEqual(heard, ['move d2d4', 'Pelvorn sees a mate for itself in 2 moves.']);
  c.stop();
  engines[2].say('bestmove g1f3');
  assert.equal(engines[2].terminated, true);
  assert.equal(heard.length, 2);
  // The dialogue shows both sides, in order.
  assert.deepEqual(c.dialogue.slice(0, 3), ['> uci', '> ucinewgame', `> ${position([])}`]);
});

test('the engine’s mates in the page’s words', () => {
  for (const [score, said] of [
    [{ mate: 2 }, 'Pelvorn sees a mate for itself in 1 move.'],
    [{ mate: 5 }, 'Pelvorn sees a mate for itself in 4 moves.'],
    [{ mate: 1 }, null], // its move mates: the page says so from the rules
    [{ mate: -1 }, 'Pelvorn sees that you can mate in 1 move.'],
    [{ mate: -3 }, 'Pelvorn sees that you can mate in 3 moves.'],
    [{ cp: 900 }, null],
    [null, null],
  ]) {
    assert.equal(announcement(score), said, JSON.stringify(score));
  }
});
