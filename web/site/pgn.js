// A game in PGN, out and in. Out: the tags (the page's seven and the
// opening's name for its own games, a loaded game's own, SetUp and FEN for
// a game set up), the moves with their variations, comments and NAGs. In:
// every game of a file, read by @mliebelt/pgn-parser and checked move by
// move with chess.js; errors name where they are.
import { Chess } from './vendor/chess.js/chess.js';
import { parseGames } from './vendor/pgn-parser/pgn-parser.js';
import { Record } from './record.js';
import { engineName } from './levels.js';
import { openingOf } from './openings.js';

const ROSTER = ['Event', 'Site', 'Date', 'Round', 'White', 'Black', 'Result'];

// The record's tags: a loaded game's as they were (its result once the
// game has one on the board), the page's own otherwise.
function tags(record) {
  const result = record.result();
  const setUp = record.startFen ? { SetUp: '1', FEN: record.startFen } : {};
  if (record.headers) {
    // The roster's tags that a loaded game lacks are unknown.
    const kept = { Event: '?', Site: '?', Date: '????.??.??', Round: '?', White: '?', Black: '?', ...record.headers };
    if (result !== '*' || !kept.Result) kept.Result = result;
    return { ...kept, ...setUp };
  }
  // The engine is named with the level it plays at.
  const engine = Number.isInteger(record.level) ? engineName(record.level) : 'Pelvorn';
  const opening = openingOf(record);
  return {
    Event: 'Casual game', Site: 'pelvorn in the browser', Date: record.started, Round: '-',
    White: record.human === 'w' ? 'You' : engine, Black: record.human === 'b' ? 'You' : engine, Result: result,
    ...(opening ? { Opening: opening } : {}), ...setUp,
  };
}

const escape = (value) => String(value).replace(/\\/g, '\\\\').replace(/"/g, '\\"');
const comment = (text) => `{${text.replace(/}/g, ')')}}`;

// The tokens of the line that starts with `first` (a node), its variations
// in parentheses after the move they stand for.
function line(first, tokens) {
  let numbered = true; // black's move needs its number after a break
  for (let n = first; n; n = n.children[0]) {
    const fullmove = Number(n.move.before.split(' ')[5]);
    if (n.before) {
      tokens.push(comment(n.before));
      numbered = true;
    }
    if (n.move.color === 'w') tokens.push(`${fullmove}.`);
    else if (numbered) tokens.push(`${fullmove}...`);
    tokens.push(n.move.san, ...(n.nags || []));
    if (n.comment) tokens.push(comment(n.comment));
    numbered = Boolean(n.comment);
    const siblings = n.parent.children;
    if (siblings[0] === n && siblings.length > 1) {
      for (const variation of siblings.slice(1)) {
        tokens.push('(');
        line(variation, tokens);
        tokens.push(')');
      }
      numbered = true;
    }
  }
}

// The record as PGN, lines of at most 72 characters and a final line feed.
export function writePgn(record) {
  const all = tags(record);
  const order = [...ROSTER, ...Object.keys(all).filter((k) => !ROSTER.includes(k))];
  const head = order.filter((k) => all[k] !== undefined).map((k) => `[${k} "${escape(all[k])}"]`);
  const tokens = record.gameComment ? [comment(record.gameComment)] : [];
  if (record.root.children[0]) line(record.root.children[0], tokens);
  tokens.push(all.Result);
  const lines = [];
  let current = '';
  for (const token of tokens) {
    const glue = current === '' || current.endsWith('(') || token === ')' ? '' : ' ';
    if (current && (current + glue + token).length > 72) {
      lines.push(current);
      current = token;
    } else {
      current += glue + token;
    }
  }
  lines.push(current);
  return `${head.join('\n')}\n\n${lines.join('\n')}\n`;
}

// A position to start from, as a FEN: { fen } (chess.js's own writing of
// it) or { error }. The initial position itself is no set-up.
export function checkedFen(text) {
  let chess;
  try {
    chess = new Chess(text.trim());
  } catch (error) {
    return { error: error.message.replace(/^Invalid FEN: /, '').replace(/\.$/, '') };
  }
  if (chess.isGameOver()) return { error: 'the game is over in that position' };
  const fen = chess.fen();
  return { fen: fen === new Chess().fen() ? null : fen };
}

// The castling a placement allows: each king and rook on its first square.
export function castlingOf(placement) {
  const rows = placement.split('/').map((row) => row.replace(/\d/g, (n) => '.'.repeat(Number(n))));
  const at = (square) => rows[8 - Number(square[1])][square.charCodeAt(0) - 97];
  let rights = '';
  if (at('e1') === 'K' && at('h1') === 'R') rights += 'K';
  if (at('e1') === 'K' && at('a1') === 'R') rights += 'Q';
  if (at('e8') === 'k' && at('h8') === 'r') rights += 'k';
  if (at('e8') === 'k' && at('a8') === 'r') rights += 'q';
  return rights || '-';
}

// A NAG inside a promotion ("a1=$146+", as one site exports a novelty) is
// taken out, and the promotion taken to be a queen's.
function tidy(text) {
  return text.replace(/=(\$\d+)([+#]?)/g, '=Q$2 $1');
}

// The games in `text`: { games } (each { tags, moves }, as the parser gives
// them) or { error } saying where the text goes wrong.
export function readGames(text) {
  if (!text.trim()) return { error: 'paste a game into the box first' };
  let games;
  try {
    games = parseGames(tidy(text));
  } catch (error) {
    if (!error.location) return { error: error.message };
    const { line: row, column } = error.location.start;
    const found = error.found === null || error.found === undefined ? 'the end' : `“${error.found}”`;
    return { error: `line ${row}, column ${column}: ${found} is not PGN there` };
  }
  if (games.length === 0) return { error: 'no game found in the text' };
  return { games };
}

// A game's tags as the text they were written as (the parser reads some,
// such as dates and time controls, into parts).
function tagValues(game) {
  const values = {};
  for (const [name, value] of Object.entries(game.tags || {})) {
    if (name === 'messages') continue;
    if (Array.isArray(value)) values[name] = value.map((part) => part.value).join(':');
    else if (value && typeof value === 'object') values[name] = value.value;
    else values[name] = String(value);
  }
  return values;
}

// A short name for a game of the list: "White – Black, date, result".
export function gameTitle(game, index) {
  const t = tagValues(game);
  const who = t.White || t.Black ? `${t.White || '?'} – ${t.Black || '?'}` : `Game ${index + 1}`;
  const when = t.Date && !/^\?/.test(t.Date) ? `, ${t.Date}` : '';
  return `${who}${when}${t.Result ? `, ${t.Result}` : ''}`;
}

// The game `game` (one of readGames' games) as a record to play on as
// `human`: { record } or { error }.
export function toRecord(game, human) {
  const headers = tagValues(game);
  let start = null;
  if (headers.FEN) {
    start = checkedFen(headers.FEN);
    if (start.error) return { error: `its FEN tag: ${start.error}` };
  }
  const record = new Record(human, undefined, start && start.fen);
  record.headers = headers;
  if (game.gameComment && game.gameComment.comment) record.gameComment = game.gameComment.comment;
  const grow = (parent, fen, moves) => {
    let at = parent;
    let position = fen;
    for (const m of moves) {
      const chess = new Chess(position);
      let made;
      try {
        made = chess.move(m.notation.notation);
      } catch (error) {
        const number = Number(position.split(' ')[5]);
        return `${number}${chess.turn() === 'w' ? '.' : '...'} ${m.notation.notation} is not a legal move`;
      }
      const node = record.grow(at, made);
      if (m.commentMove) node.before = m.commentMove;
      if (m.commentAfter) node.comment = m.commentAfter;
      if (m.nag) node.nags = m.nag;
      // Its variations stand for it, from the same position.
      for (const variation of m.variations || []) {
        const error = grow(at, position, variation);
        if (error) return error;
      }
      at = node;
      position = made.after;
    }
    return null;
  };
  const error = grow(record.root, record.startChess().fen(), game.moves);
  if (error) return { error };
  const main = record.mainLine();
  record.goTo(main.length ? main[main.length - 1] : record.root);
  return { record };
}

// The first game of `text` as a record, for `human` to play on: { record }
// or { error }.
export function readPgn(text, human) {
  const read = readGames(text);
  return read.error ? read : toRecord(read.games[0], human);
}
