// The game in PGN, out and in, and the saved game a reload resumes.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { Chess } from '../../../web/site/vendor/chess.js/chess.js';
import { Record, today } from '../../../web/site/record.js';
import { readPgn, writePgn } from '../../../web/site/pgn.js';
import { SAVED, loadSaved, saveGame } from '../../../web/site/saved.js';
import { GAMES } from './games.mjs';

class Storage {
  constructor(items = {}) {
    this.items = { ...items };
  }

  getItem(key) {
    return key in this.items ? this.items[key] : null;
  }

  setItem(key, value) {
    this.items[key] = String(value);
  }
}

const lans = (record) => record.moves.map((m) => m.lan);

test('a game written as PGN reads back as the same game', () => {
  for (const [name, human, result] of [['rich', 'w', '*'], ['foolsMate', 'b', '0-1'], ['repetition', 'w', '1/2-1/2']]) {
    const record = Record.fromMoves(GAMES[name], human, '2026.03.04');
    const text = writePgn(record);
    const headers = new Chess();
    headers.loadPgn(text);
    assert.deepEqual(headers.getHeaders(), {
      Event: 'Casual game', Site: 'pelvorn in the browser', Date: '2026.03.04', Round: '-',
      White: human === 'w' ? 'You' : 'Pelvorn', Black: human === 'b' ? 'You' : 'Pelvorn', Result: result,
    }, name);
    assert.ok(text.endsWith(`${result}\n`), name);
    assert.ok(text.split('\n').every((line) => line.length <= 72), name);
    const read = readPgn(text, 'b');
    assert.deepEqual(lans(read.record), GAMES[name], name);
    assert.equal(read.record.human, 'b', 'a loaded game is played on as the side you play now');
  }
});

test('a PGN that cannot be played on is refused with its reason', () => {
  for (const [text, reason] of [
    ['  \n', /paste a game/],
    ['[SetUp "1"]\n[FEN "8/8/8/8/8/8/8/k6K w - - 0 1"]\n\n*', /initial position/],
    ['1. e4 e5 2. Ke3', /./],
  ]) {
    const read = readPgn(text, 'w');
    assert.equal(read.record, undefined, text);
    assert.match(read.error, reason, text);
  }
});

test('a saved game resumes as it was left', () => {
  for (const [name, human] of [['rich', 'w'], ['foolsMate', 'b'], ['repetition', 'w']]) {
    const storage = new Storage();
    saveGame(storage, Record.fromMoves(GAMES[name], human, '2025.12.31'));
    const resumed = loadSaved(storage);
    assert.deepEqual(lans(resumed), GAMES[name], name);
    assert.equal(resumed.human, human, name);
    assert.equal(resumed.started, '2025.12.31', name);
    assert.equal(resumed.chess.fen(), new Chess(resumed.moves.at(-1).after).fen(), name);
  }
  // A game saved before it had a date is dated today.
  const undated = loadSaved(new Storage({ [SAVED]: JSON.stringify({ human: 'w', moves: ['e2e4'] }) }));
  assert.equal(undated.started, today());
});

test('a saved game this page cannot play is not resumed', () => {
  for (const value of [
    'not json', 'null', '[]', JSON.stringify({ human: 'x', moves: [] }), JSON.stringify({ human: 'w', moves: 'e2e4' }),
    JSON.stringify({ human: 'w', moves: ['e2e4', 'e2e4'] }), JSON.stringify({ human: 'b', moves: [42] }),
  ]) {
    assert.equal(loadSaved(new Storage({ [SAVED]: value })), null, value);
  }
  assert.equal(loadSaved(new Storage()), null);
  const refusing = { getItem() { throw new Error('denied'); }, setItem() { throw new Error('full'); } };
  assert.equal(loadSaved(refusing), null);
  saveGame(refusing, new Record());
});
