// The game in PGN, out and in, and the saved game a reload resumes.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { Chess } from '../../../web/site/vendor/chess.js/chess.js';
import { Record, today } from '../../../web/site/record.js';
import { castlingOf, gameTitle, readGames, readPgn, toRecord, writePgn } from '../../../web/site/pgn.js';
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
    ['[SetUp "1"]\n[FEN "8/8/8/8/8/9/8/k6K w - - 0 1"]\n\n*', /^its FEN tag: /],
    ['[SetUp "1"]\n[FEN "k7/8/1Q6/8/8/8/8/7K b - - 0 1"]\n\n*', /^its FEN tag: the game is over/],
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
    saveGame([storage], Record.fromMoves(GAMES[name], human, '2025.12.31'));
    const resumed = loadSaved([storage]);
    assert.deepEqual(lans(resumed), GAMES[name], name);
    assert.equal(resumed.human, human, name);
    assert.equal(resumed.started, '2025.12.31', name);
    assert.equal(resumed.chess.fen(), new Chess(resumed.moves.at(-1).after).fen(), name);
  }
  // A game saved before it had a date is dated today.
  const undated = loadSaved([new Storage({ [SAVED]: JSON.stringify({ human: 'w', moves: ['e2e4'] }) })]);
  assert.equal(undated.started, today());
});

test('a saved game this page cannot play is not resumed', () => {
  for (const value of [
    'not json', 'null', '[]', JSON.stringify({ human: 'x', moves: [] }), JSON.stringify({ human: 'w', moves: 'e2e4' }),
    JSON.stringify({ human: 'w', moves: ['e2e4', 'e2e4'] }), JSON.stringify({ human: 'b', moves: [42] }),
  ]) {
    assert.equal(loadSaved([new Storage({ [SAVED]: value })]), null, value);
  }
  assert.equal(loadSaved([new Storage()]), null);
  const refusing = { getItem() { throw new Error('denied'); }, setItem() { throw new Error('full'); } };
  assert.equal(loadSaved([refusing]), null);
  saveGame([refusing], new Record());
});

test('two tabs keep a game each; a new tab takes up the one saved last', () => {
  const local = new Storage();
  const tabA = new Storage();
  const tabB = new Storage();
  saveGame([tabA, local], Record.fromMoves(GAMES.rich.slice(0, 3), 'w'));
  saveGame([tabB, local], Record.fromMoves(GAMES.foolsMate.slice(0, 2), 'b'));
  saveGame([tabA, local], Record.fromMoves(GAMES.rich.slice(0, 5), 'w'));
  const order = (tab) => [tab, local];
  assert.deepEqual(lans(loadSaved(order(tabB))), GAMES.foolsMate.slice(0, 2), 'tab B after tab A moved');
  assert.deepEqual(lans(loadSaved(order(tabA))), GAMES.rich.slice(0, 5));
  assert.deepEqual(lans(loadSaved(order(new Storage()))), GAMES.rich.slice(0, 5), 'a new tab');
});

// A game with a variation that opens with a comment, comments after moves,
// NAGs after moves and inside a promotion, a nested variation.
const ANNOTATED = `[Event "Club championship"]
[Site "Riga"]
[Date "1959.??.??"]
[Round "3"]
[White "Alpha, A."]
[Black "Beta, B."]
[Result "1-0"]
[Annotator "Gamma"]

{A sharp game.} 1. e4 $1 e5 ({The Sicilian:} 1... c5 2. Nf3 (2. c3 d5) 2... d6)
2. Nf3 {develops} Nc6 $2 $18 3. Bb5 a6 1-0
`;

test('a loaded game keeps its tags, comments, NAGs and variations when saved again', () => {
  const read = readPgn(ANNOTATED, 'w');
  assert.equal(read.error, undefined);
  const record = read.record;
  assert.deepEqual(lans(record), ['e2e4', 'e7e5', 'g1f3', 'b8c6', 'f1b5', 'a7a6']);
  const text = writePgn(record);
  // The tags as they were, the movetext as PGN's export format has it.
  const tags = ANNOTATED.slice(0, ANNOTATED.indexOf('\n\n') + 2);
  assert.equal(text, `${tags}{A sharp game.} 1. e4 $1 e5 ({The Sicilian:} 1... c5 2. Nf3 (2. c3 d5)
2... d6) 2. Nf3 {develops} 2... Nc6 $2 $18 3. Bb5 a6 1-0
`);
  // Read again, and saved again, it is the same; so after a reload.
  assert.equal(writePgn(readPgn(text, 'b').record), text);
  const storage = new Storage();
  saveGame([storage], record);
  assert.equal(writePgn(loadSaved([storage])), text);
});

test('a file of several games: each listed, each loaded', () => {
  const file = `${ANNOTATED}\n[White "Delta"]\n[Black "Epsilon"]\n[Result "*"]\n\n1. d4 d5 2. c4 *\n\n1. Nf3 *\n`;
  const { games } = readGames(file);
  assert.deepEqual(games.map(gameTitle), ['Alpha, A. – Beta, B., 1959.??.??, 1-0', 'Delta – Epsilon, *', 'Game 3, *']);
  assert.deepEqual(lans(toRecord(games[1], 'w').record), ['d2d4', 'd7d5', 'c2c4']);
  assert.deepEqual(lans(toRecord(games[2], 'w').record), ['g1f3']);
});

test('a promotion with a NAG inside it', () => {
  const { record } = readPgn('1. a4 b5 2. axb5 a6 3. bxa6 Bb7 4. axb7 Nc6 5. bxa8=$146 Nb8 *', 'w');
  assert.equal(record.moves[8].san, 'bxa8=Q');
  assert.match(writePgn(record), /5\. bxa8=Q \$146 Nb8 \*/);
});

test('where a PGN goes wrong is named', () => {
  for (const [text, error] of [
    ['1. e4 e5\n2. Nf3 %%% *', /^line 2, column 8: “%” is not PGN there$/],
    ['[White "A"]\n\n1. e4 e5 2. Ke3 *', /^2\. Ke3 is not a legal move$/],
    ['1. e4 e5 (1... e4) *', /^1\.\.\. e4 is not a legal move$/],
  ]) {
    assert.match(readPgn(text, 'w').error, error, text);
  }
});

// A position set up, black to move: the game goes from there.
const SET_UP = 'r3k2r/8/8/8/8/8/8/R3K2R b KQkq - 0 30';

test('a game from a position set up: PGN, the saved game and take-backs', () => {
  const record = Record.fromMoves(['e8g8', 'e1c1', 'a8a1'], 'b', '2026.05.06', SET_UP);
  assert.deepEqual(record.moves.map((m) => m.san), ['O-O', 'O-O-O', 'Ra1+']);
  assert.equal(record.takeBackTarget(), 2, 'you play black, who moved first');
  assert.equal(record.positionAt(0).fen, SET_UP);
  const text = writePgn(record);
  assert.match(text, /\[SetUp "1"\]\n\[FEN "r3k2r\/8\/8\/8\/8\/8\/8\/R3K2R b KQkq - 0 30"\]/);
  assert.match(text, /\n30\.\.\. O-O 31\. O-O-O Ra1\+ \*\n$/);
  const read = readPgn(text, 'b').record;
  assert.equal(read.startFen, SET_UP);
  assert.deepEqual(lans(read), lans(record));
  const storage = new Storage();
  saveGame([storage], record);
  const resumed = loadSaved([storage]);
  assert.equal(resumed.startFen, SET_UP);
  assert.equal(resumed.chess.fen(), record.chess.fen());
  // The initial position written as a FEN is no set-up.
  assert.equal(readPgn(`[FEN "${new Chess().fen()}"]\n\n1. e4 *`, 'w').record.startFen, null);
});

test('the castling a position set up allows', () => {
  for (const [placement, rights] of [
    ['rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR', 'KQkq'], ['r3k3/8/8/8/8/8/8/4K2R', 'Kq'],
    ['4k3/8/8/8/8/8/8/R3K3', 'Q'], ['4k2r/8/8/8/8/8/8/3K3R', 'k'], ['8/8/8/8/8/8/8/8', '-'],
  ]) {
    assert.equal(castlingOf(placement), rights, placement);
  }
});
