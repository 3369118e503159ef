// The opening's name of a game, from the site's table of named lines, on
// the page and in the PGN of the page's own games.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import { Record } from '../../../web/site/record.js';
import { openingName, openingOf, readOpenings, useOpenings } from '../../../web/site/openings.js';
import { readPgn, writePgn } from '../../../web/site/pgn.js';

const TABLE = readOpenings(readFileSync(new URL('../../../tools/match/openings.txt', import.meta.url), 'utf8'));
const START = 'rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1';
const RUY = 'e4 e5 Nf3 Nc6 Bb5 a6 Ba4 Nf6';

const played = (sans, startFen = null) => {
  const record = new Record('w', '2026.12.25', startFen);
  for (const san of sans.split(' ').filter(Boolean)) assert.ok(record.play(san), san);
  return record;
};

test('a game is named by the lines of the table it follows', () => {
  for (const [sans, name, why] of [
    [RUY, 'Ruy Lopez, Morphy Defence', 'a line played out, though a longer one goes on from it'],
    ['e4 e5 Nf3 Nc6 Bb5', 'Ruy Lopez', 'inside every Ruy Lopez line: what their names share'],
    ['e4 e5 f4', "King's Gambit", 'inside the accepted and the declined'],
    ['e4 c5', 'Sicilian', 'inside the Sicilians'],
    [`${RUY} O-O`, 'Ruy Lopez, Closed', 'past one line, inside another'],
    [`${RUY} h3 b5 Bb3`, 'Ruy Lopez, Morphy Defence', 'left the table after a line: that line'],
    [`${RUY} O-O Be7 Re1 b5 Bb3 d6 c3 O-O h3`, 'Ruy Lopez, Closed', 'a game long past its line'],
    ["d4 d5 c4 e6 Nc3 Nf6 Bg5 Be7", "Queen's Gambit Declined", 'a line played out, whose longer line shares no name'],
    ['e4 c5 Nf3 d6 Bb5 Bd7', 'Sicilian, Moscow', 'the table has Bb5+, the game no check mark'],
    ['d4 Nf6 c4 e6 Nf3 Bb4+ Bd2 Qe7', 'Bogo-Indian', 'both with the check mark'],
    ['e4 e5 Nf3 Nc6 Bb5 Nf6 0-0 Nxe4', 'Ruy Lopez, Berlin Defence', 'castling with digits'],
    ['e4', '', "inside lines whose names share nothing"],
    ['d4 d5 c4 e6', '', "inside the QGD and Queen's Gambit Declined lines"],
    ['e4 e5 Nf3 Nc6 Bb5 h5', '', 'left the table before any line was played out'],
    ['h4 h5', '', 'no line begins so'],
    ['', '', 'no moves yet'],
  ]) {
    assert.equal(openingName(TABLE, sans.split(' ').filter(Boolean)), name, `${sans}: ${why}`);
  }
  for (const line of TABLE) assert.equal(openingName(TABLE, line.moves), line.name, 'each line names itself');
});

test('the table is read as the matches read it, and shared names end on whole words', () => {
  const table = readOpenings('# a comment | e4\n\nSicilian, Najdorf | 1. e4 c5 2. Nf3 d6\n' +
    'Sicilian, Nakamura | e4 c5 Nf3 g6\n  | d4\nno bar here\n');
  assert.deepEqual(table.map((l) => l.name), ['Sicilian, Najdorf', 'Sicilian, Nakamura']);
  assert.deepEqual(table[0].moves, ['e4', 'c5', 'Nf3', 'd6']);
  assert.equal(openingName(table, ['e4', 'c5', 'Nf3']), 'Sicilian');
});

test('the page names its game up to the ply shown, never one set up from a FEN', () => {
  useOpenings(TABLE);
  try {
    const record = played(`${RUY} O-O`);
    for (const [ply, name] of [[0, ''], [2, ''], [5, 'Ruy Lopez'], [8, 'Ruy Lopez, Morphy Defence'],
      [9, 'Ruy Lopez, Closed'], [undefined, 'Ruy Lopez, Closed']]) {
      assert.equal(openingOf(record, ply), name, `ply ${ply}`);
    }
    assert.equal(openingOf(played(RUY, START)), '', 'a game from a FEN, even the initial position');

    assert.match(writePgn(played(RUY)), /^\[Result "\*"\]\n\[Opening "Ruy Lopez, Morphy Defence"\]\n\n1\. e4/m);
    for (const [record, why] of [[played('h4 h5'), 'no opening'], [played(RUY, START), 'set up from a FEN'],
      [readPgn('[White "Delta"]\n[Black "Epsilon"]\n[Result "*"]\n\n1. e4 e5 2. Nf3 Nc6 3. Bb5 *\n', 'w').record,
        'a loaded game keeps its own tags']]) {
      assert.doesNotMatch(writePgn(record), /\[Opening /, why);
    }
  } finally {
    useOpenings([]);
  }
});
