// The page: a board on which you play pelvorn. chess.js checks your moves
// before they are sent and writes the move list; the engine (engine.js, a
// Web Worker) is spoken to in protocol lines, as a GUI speaks to it.
//
// Every game, and every take-back, gets an engine started afresh, to which
// the game so far is replayed ("new", "force", the moves, then "go" when it
// is the engine's turn): the engine keeps what it learnt while it runs, so
// only a fresh one answers the same game with the same moves every time.
// Each start has a number (game.id); what was pending under an older number
// (a promotion being chosen, a move being dragged, an engine's answer) is
// dropped when it comes back.
import { Chessboard, COLOR, FEN, INPUT_EVENT_TYPE } from './vendor/cm-chessboard/src/Chessboard.js';
import { Markers, MARKER_TYPE } from './vendor/cm-chessboard/src/extensions/markers/Markers.js';
import {
  PromotionDialog,
  PROMOTION_DIALOG_RESULT_TYPE,
} from './vendor/cm-chessboard/src/extensions/promotion-dialog/PromotionDialog.js';
import { Chess } from './vendor/chess.js/chess.js';
import { Engine } from './engine.js';

const $ = (id) => document.getElementById(id);
const SIDE = { w: 'White', b: 'Black' };
const PIECE = { p: 'pawn', n: 'knight', b: 'bishop', r: 'rook', q: 'queen', k: 'king' };
const LAST_MOVE = MARKER_TYPE.square;
const CHECK = MARKER_TYPE.circleDanger;
const SAVED = 'pelvorn-game';

const board = new Chessboard($('board'), {
  position: FEN.start,
  assetsUrl: 'vendor/cm-chessboard/assets/',
  style: { cssClass: 'default', pieces: { file: 'pieces/standard.svg' }, animationDuration: 200 },
  extensions: [{ class: Markers, props: { autoMarkers: MARKER_TYPE.frame } }, { class: PromotionDialog }],
});

// The game as this page sees it. The engine plays a side only from "go" on.
const game = {
  id: 0,
  chess: new Chess(),
  human: 'w',
  started: null, // the date the game began, as PGN writes it
  engine: null,
  engineOn: false, // "go" has been sent to this engine
  thinking: false, // a move of the engine is due
  drawing: false, // the engine's move is being drawn; the board takes no move until it is done
  over: null, // the text that ends the game
  viewing: null, // the ply shown while stepping through the game, or null for the game itself
  announcement: null, // what the engine said of the position it is in: { ply, text }
  selected: null, // the square of the piece picked up on the board
  promoting: false, // the promotion chooser is open
};

let inputFor = null; // the colour whose pieces the board lets you move, if any

// ---- What the page shows ----------------------------------------------------

function plies() {
  return game.chess.history().length;
}

function yourTurn() {
  return !game.thinking && !game.over && game.chess.turn() === game.human;
}

function boardActive() {
  return yourTurn() && !game.drawing && game.viewing === null && !game.promoting;
}

// A refusal or a hint, in view until the game moves on.
function notice(text) {
  $('notice').textContent = text;
}

function status() {
  let state;
  let text;
  if (game.over) {
    state = 'over';
    text = game.over;
  } else if (game.thinking) {
    state = 'thinking';
    text = 'Pelvorn is thinking…';
  } else if (game.drawing) {
    // "Your move" only once the board takes it.
    state = 'drawing';
    text = 'Pelvorn moves…';
  } else {
    state = 'your-move';
    text = `Your move (${SIDE[game.human]}).${game.chess.inCheck() ? ' You are in check.' : ''}`;
  }
  document.body.dataset.state = state;
  $('status').textContent = text;
  const said = game.announcement && game.announcement.ply === plies() ? game.announcement.text : '';
  $('announcement').textContent = said;
}

// The position at a ply of the game (0: the start) and the move that led to it.
function positionAt(ply) {
  const history = game.chess.history({ verbose: true });
  if (ply >= history.length) return { fen: game.chess.fen(), last: history[history.length - 1] || null, chess: game.chess };
  const chess = new Chess();
  for (const move of history.slice(0, ply)) chess.move(move.san);
  return { fen: chess.fen(), last: history[ply - 1] || null, chess };
}

function kingSquare(chess, colour) {
  for (const row of chess.board()) {
    for (const piece of row) if (piece && piece.type === 'k' && piece.color === colour) return piece.square;
  }
  return null;
}

// The board, its marks and the FEN, for the ply in view; done when the
// board has drawn it.
function showBoard(animated) {
  const ply = game.viewing === null ? plies() : game.viewing;
  const { fen, last, chess } = positionAt(ply);
  // Queued behind whatever the board is still drawing, even when unchanged.
  const drawn = board.setPosition(fen, animated);
  board.removeMarkers(LAST_MOVE);
  board.removeMarkers(CHECK);
  $('board').dataset.lastMove = last ? last.lan : '';
  if (last) {
    board.addMarker(LAST_MOVE, last.from);
    board.addMarker(LAST_MOVE, last.to);
  }
  const checked = chess.inCheck() ? kingSquare(chess, chess.turn()) : null;
  $('board').dataset.check = checked || '';
  if (checked) board.addMarker(CHECK, checked);
  $('fen').value = fen;
  return drawn;
}

function showMoves() {
  const list = $('moves');
  list.replaceChildren();
  const history = game.chess.history();
  const shown = game.viewing === null ? history.length : game.viewing;
  for (let i = 0; i < history.length; i += 2) {
    const item = document.createElement('li');
    for (let ply = i + 1; ply <= Math.min(i + 2, history.length); ply++) {
      const button = document.createElement('button');
      button.type = 'button';
      button.className = 'move';
      button.dataset.ply = ply;
      button.textContent = history[ply - 1];
      button.title = ply < history.length ? 'Take back to here' : 'The last move';
      if (ply === shown) button.setAttribute('aria-current', 'step');
      item.append(button);
    }
    list.append(item);
  }
  // The list scrolls to the move in view; the page itself stays put.
  const current = list.querySelector('[aria-current]');
  if (current) {
    const item = current.parentElement;
    if (item.offsetTop < list.scrollTop) list.scrollTop = item.offsetTop;
    else if (item.offsetTop + item.offsetHeight > list.scrollTop + list.clientHeight) {
      list.scrollTop = item.offsetTop + item.offsetHeight - list.clientHeight;
    }
  }
  $('pgn-text').textContent = pgn();
}

function updateControls() {
  const moved = plies();
  $('take-back').disabled = takeBackTarget() < 0;
  $('step-first').disabled = $('step-back').disabled = (game.viewing === null ? moved : game.viewing) === 0;
  $('step-forward').disabled = $('step-last').disabled = game.viewing === null;
  $('save-log').disabled = !game.engine;
  const wanted = boardActive() ? game.human : null;
  if (wanted === inputFor) return;
  if (inputFor) board.disableMoveInput();
  if (wanted) board.enableMoveInput(onInput, wanted === 'w' ? COLOR.white : COLOR.black);
  inputFor = wanted;
}

function show(animated = true) {
  status();
  const drawn = showBoard(animated);
  showMoves();
  updateControls();
  return drawn;
}

// The board ignores presses until it has drawn a change of position (and
// finished with a move of yours before it), so a position is offered for
// your move only once it is drawn.
let drawings = 0;
function redraw(animated = true) {
  const id = game.id;
  const drawing = ++drawings;
  game.drawing = true;
  show(animated).then(() => {
    if (id !== game.id || drawing !== drawings) return;
    game.drawing = false;
    status();
    updateControls();
  });
}

// ---- The game's record: PGN and the saved game --------------------------------

function result() {
  const c = game.chess;
  if (c.isCheckmate()) return c.turn() === 'w' ? '0-1' : '1-0';
  if (game.over && c.isGameOver()) return '1/2-1/2';
  return '*';
}

// Today as PGN writes a date.
function today() {
  const now = new Date();
  return `${now.getFullYear()}.${String(now.getMonth() + 1).padStart(2, '0')}.${String(now.getDate()).padStart(2, '0')}`;
}

function pgn() {
  const c = new Chess();
  for (const san of game.chess.history()) c.move(san);
  c.setHeader('Event', 'Casual game');
  c.setHeader('Site', 'pelvorn in the browser');
  c.setHeader('Date', game.started);
  c.setHeader('Round', '-');
  c.setHeader('White', game.human === 'w' ? 'You' : 'Pelvorn');
  c.setHeader('Black', game.human === 'b' ? 'You' : 'Pelvorn');
  c.setHeader('Result', result());
  return c.pgn({ maxWidth: 72 }) + '\n';
}

function save() {
  try {
    const moves = game.chess.history({ verbose: true }).map((m) => m.lan);
    localStorage.setItem(SAVED, JSON.stringify({ human: game.human, moves, started: game.started }));
  } catch (error) {
    // Storage may be full or refused; the game goes on unsaved.
  }
}

// The saved game, if there is one that this page can play.
function loadSaved() {
  try {
    const saved = JSON.parse(localStorage.getItem(SAVED));
    if (!saved || !['w', 'b'].includes(saved.human) || !Array.isArray(saved.moves)) return null;
    const chess = new Chess();
    for (const lan of saved.moves) chess.move(lan);
    const started = /^\d{4}\.\d\d\.\d\d$/.test(saved.started) ? saved.started : null;
    return { chess, human: saved.human, started };
  } catch (error) {
    return null;
  }
}

// ---- The engine --------------------------------------------------------------

// What chess.js says of the position: the text that ends the game, or null.
function ending() {
  const c = game.chess;
  const mover = c.turn();
  if (c.isCheckmate()) return `Checkmate: ${mover === game.human ? 'Pelvorn wins' : 'you win'}.`;
  if (c.isStalemate()) return `Stalemate: ${mover === game.human ? 'you cannot' : 'Pelvorn cannot'} move. A draw.`;
  if (c.isInsufficientMaterial()) return 'Draw: neither side can mate.';
  if (c.isThreefoldRepetition()) return 'Draw by threefold repetition.';
  if (c.isDrawByFiftyMoves()) return 'Draw by the fifty-move rule.';
  return null;
}

// Drops whatever is pending on the board: the promotion chooser, a piece
// picked up or being dragged, the marks of its moves.
function cancelPending() {
  const chooser = board.getExtension(PromotionDialog);
  if (board.isPromotionDialogShown()) chooser.setDisplayState('hidden');
  game.promoting = false;
  if (game.selected) board.cancelMoveInput();
  board.removeLegalMovesMarkers();
  game.selected = null;
}

// A fresh engine for the game in game.chess: the moves replayed, and "go"
// if it is the engine's turn in a game still on.
function startEngine() {
  game.id++;
  if (game.engine) game.engine.stop();
  const id = game.id;
  const engine = new Engine((line) => {
    if (id === game.id) onEngineLine(line);
  });
  game.engine = engine;
  game.engineOn = false;
  game.thinking = false;
  game.drawing = false;
  game.announcement = null;
  engine.send('xboard');
  engine.send('protover 2');
  engine.send('new');
  engine.send('force');
  for (const move of game.chess.history({ verbose: true })) engine.send(move.lan);
  game.over = ending();
  if (!game.over && game.chess.turn() !== game.human) {
    engine.send('go');
    game.engineOn = true;
    game.thinking = true;
  }
}

// Turns the board to have `colour` at the bottom. The board turns once at
// a time and drops a second request meanwhile, so the latest wish is kept
// and looked at again when a turn is done.
let orientation = COLOR.white;
function orient(colour) {
  orientation = colour;
  if (board.boardTurning || board.getOrientation() === colour) return;
  board.setOrientation(colour).then(() => orient(orientation));
}

// The game from its start, or from `chess` (a resumed or imported game).
function beginGame(human, chess = new Chess(), started = null) {
  cancelPending();
  game.chess = chess;
  game.human = human;
  game.viewing = null;
  game.started = started || today();
  notice('');
  orient(human === 'w' ? COLOR.white : COLOR.black);
  startEngine();
  save();
  redraw(false);
}

// Back to the position after `ply` moves, with a fresh engine.
function takeBackTo(ply) {
  if (ply < 0 || ply >= plies()) return;
  cancelPending();
  const history = game.chess.history();
  const chess = new Chess();
  for (const san of history.slice(0, ply)) chess.move(san);
  game.chess = chess;
  game.viewing = null;
  notice('');
  startEngine();
  save();
  redraw(false);
}

// The last position before this one in which you were to move: your last
// move undone, and the engine's answer to it if there is one. As black
// there is nothing to take back before your first move.
function takeBackTarget() {
  for (let ply = plies() - 1; ply >= 0; ply--) if ((ply % 2 === 0) === (game.human === 'w')) return ply;
  return -1;
}

// A legal move of yours, already made in chess.js: sent to the engine; the
// board follows once its own move input has finished.
function playHumanMove(move) {
  game.announcement = null;
  notice('');
  const end = ending();
  const engine = game.engine;
  // A draw that only this page sees: the engine would move on, so it is
  // told to stop playing first.
  if (end && !game.chess.isCheckmate() && !game.chess.isStalemate() && game.engineOn) engine.send('force');
  engine.send(move.lan);
  if (!game.engineOn && !end) {
    // From now on the engine answers each move.
    engine.send('go');
    game.engineOn = true;
  }
  game.over = end;
  game.thinking = !end;
  save();
  const id = game.id;
  status();
  // The board is changed once it has finished with your move.
  board.state.moveInputProcess.then(() => {
    if (id === game.id) show();
  });
}

function onEngineMove(text) {
  const m = /^([a-h][1-8])([a-h][1-8])([qrbn]?)$/.exec(text);
  let move = null;
  try {
    move = m && game.chess.move({ from: m[1], to: m[2], promotion: m[3] || undefined });
  } catch (error) {
    move = null;
  }
  game.thinking = false;
  notice(''); // what was said while it thought is past
  if (!move) {
    game.over = `The engine sent a move this page cannot play: ${text}`;
  } else {
    game.over = ending();
    save();
  }
  redraw();
}

// The engine's announcements, in the page's words, for the position it is in.
function announce(text) {
  game.announcement = { ply: plies(), text };
  status();
}

function onEngineLine(line) {
  let m;
  if (line.startsWith('move ')) {
    if (game.thinking) onEngineMove(line.slice(5));
  } else if ((m = /^# I checkmate in (\d+) moves?\.$/.exec(line)) && m[1] !== '0') {
    announce(`Pelvorn sees a mate for itself in ${m[1]} move${m[1] === '1' ? '' : 's'}.`);
  } else if ((m = /^# I'm checkmated in (\d+) moves?\.$/.exec(line))) {
    announce(`Pelvorn sees that you can mate in ${m[1]} move${m[1] === '1' ? '' : 's'}.`);
  }
  if ($('log-panel').open) refreshLog();
  // Its words at the end of a game ("# Stalemate!", "# Congratulations…")
  // say what the status already says, from chess.js.
}

// ---- Input: the board, the move box, the buttons and the keys ----------------

// Why a press on the board does nothing, when it does nothing.
function boardRefusal(typed = false) {
  if (game.promoting) return 'Choose the piece to promote to first.';
  if (game.drawing && !typed && !game.over) return 'Pelvorn’s move is still being drawn: a moment.';
  if (game.viewing !== null) return 'You are looking at an earlier position: » returns to the game.';
  if (game.over) return 'The game is over: start a new one, or take back.';
  if (game.thinking) return 'Pelvorn is thinking: your move comes next.';
  return null;
}

function squareAt(event) {
  const target = event.target.closest && event.target.closest('[data-square]');
  return target ? target.getAttribute('data-square') : null;
}

// Seen before the board handles the press: the reason for any press it
// will ignore.
$('board').addEventListener('pointerdown', (event) => {
  const refusal = boardRefusal();
  if (refusal) {
    notice(refusal);
    return;
  }
  const square = squareAt(event);
  if (!square || game.selected) return;
  const piece = game.chess.get(square);
  if (!piece || piece.color !== game.human) notice(`Pick up one of your pieces (${SIDE[game.human]}).`);
}, true);

function describeMove(from, to) {
  const piece = game.chess.get(from);
  return `${piece ? PIECE[piece.type] : 'piece'} ${from}–${to}`;
}

function onInput(event) {
  const c = game.chess;
  switch (event.type) {
    case INPUT_EVENT_TYPE.moveInputStarted: {
      if (!boardActive()) return false;
      const moves = c.moves({ square: event.squareFrom, verbose: true });
      if (moves.length === 0) {
        const piece = c.get(event.squareFrom);
        notice(`That ${PIECE[piece.type]} has no legal move${c.inCheck() ? ' (you are in check)' : ''}.`);
        return false;
      }
      notice('');
      game.selected = event.squareFrom;
      board.addLegalMovesMarkers(moves);
      return true;
    }
    case INPUT_EVENT_TYPE.validateMoveInput: {
      board.removeLegalMovesMarkers();
      game.selected = null;
      const candidates = c.moves({ square: event.squareFrom, verbose: true }).filter((m) => m.to === event.squareTo);
      if (candidates.length === 0) {
        notice(`Not a legal move: ${describeMove(event.squareFrom, event.squareTo)}.`);
        return false; // refused here; nothing is sent
      }
      // The board's own move is not animated, so that it is done before
      // your next press, which it would otherwise ignore.
      event.animate = false;
      if (candidates[0].promotion) {
        const id = game.id;
        game.promoting = true;
        board.state.moveInputProcess.then(() => updateControls());
        board.showPromotionDialog(event.squareTo, game.human, (choice) => {
          if (id !== game.id) return; // a chooser of an earlier game
          game.promoting = false;
          if (choice.type === PROMOTION_DIALOG_RESULT_TYPE.pieceSelected) {
            playHumanMove(c.move({ from: event.squareFrom, to: event.squareTo, promotion: choice.piece.charAt(1) }));
          } else {
            redraw(false);
          }
        });
        return true;
      }
      playHumanMove(c.move({ from: event.squareFrom, to: event.squareTo }));
      return true;
    }
    case INPUT_EVENT_TYPE.moveInputCanceled:
    case INPUT_EVENT_TYPE.moveInputFinished:
      if (!game.promoting) board.removeLegalMovesMarkers();
      game.selected = null;
      return true;
    default:
      return true;
  }
}

// The move box: standard notation ("Nf3", "exd5", "O-O", "e8=Q") or
// coordinates ("g1f3", "e7e8q").
$('move-form').addEventListener('submit', (event) => {
  event.preventDefault();
  const input = $('move-input');
  const text = input.value.trim();
  if (!text) return;
  const refusal = boardRefusal(true);
  if (refusal) {
    notice(refusal);
    return;
  }
  let move = null;
  try {
    move = game.chess.move(text.replace(/^([a-h][1-8])-?([a-h][1-8])=?([qrbnQRBN])?$/, (all, from, to, piece) =>
      from + to + (piece ? piece.toLowerCase() : '')));
  } catch (error) {
    move = null;
  }
  if (!move) {
    notice(`Not a legal move here: “${text}”. Write it as e4, Nf3, O-O, e8=Q or e2e4.`);
    input.select();
    return;
  }
  cancelPending();
  input.value = '';
  playHumanMove(move);
  input.focus();
});

// A question before a game in progress is thrown away; `then` runs if the
// answer is yes.
function unlessInProgress(what, then) {
  if (plies() === 0 || game.over) {
    then();
    return;
  }
  const dialog = $('confirm');
  $('confirm-text').textContent = `${what} throws away the game in progress (${plies()} moves). Go on?`;
  // The answer acts at once, not at the dialog's later "close" event.
  $('confirm-discard').onclick = (event) => {
    event.preventDefault();
    dialog.close('discard');
    then();
  };
  dialog.onclose = () => {
    if (dialog.returnValue !== 'discard') focusAfter();
  };
  dialog.returnValue = '';
  dialog.showModal();
  $('confirm-keep').focus();
}

// After a button that changes the game, focus goes to the move box, ready
// for your move; on a touch screen to the board, so that no keyboard opens.
function focusAfter() {
  if (matchMedia('(pointer: coarse)').matches) $('board').focus();
  else $('move-input').focus();
}

for (const [id, colour] of [['play-white', 'w'], ['play-black', 'b']]) {
  $(id).addEventListener('click', () => unlessInProgress('A new game', () => {
    beginGame(colour);
    focusAfter();
  }));
}

$('take-back').addEventListener('click', () => {
  takeBackTo(takeBackTarget());
  focusAfter();
});

$('moves').addEventListener('click', (event) => {
  const button = event.target.closest('button.move');
  if (!button) return;
  const ply = Number(button.dataset.ply);
  if (ply < plies()) {
    takeBackTo(ply);
    focusAfter();
  }
});

$('flip').addEventListener('click', () => orient(orientation === COLOR.white ? COLOR.black : COLOR.white));

function step(to) {
  const moved = plies();
  const ply = Math.max(0, Math.min(moved, to));
  cancelPending();
  game.viewing = ply === moved ? null : ply;
  notice(game.viewing === null ? '' : `The position after ${ply} of ${moved} moves; the game goes on at ».`);
  showBoard(true);
  showMoves();
  updateControls();
  // A step button that has just been disabled hands the focus to its partner.
  const active = document.activeElement;
  if (active && active.disabled) {
    const partner = { 'step-first': 'step-forward', 'step-back': 'step-forward', 'step-forward': 'step-back', 'step-last': 'step-back' }[active.id];
    if (partner) $(partner).focus();
  }
}

const shownPly = () => (game.viewing === null ? plies() : game.viewing);
$('step-first').addEventListener('click', () => step(0));
$('step-back').addEventListener('click', () => step(shownPly() - 1));
$('step-forward').addEventListener('click', () => step(shownPly() + 1));
$('step-last').addEventListener('click', () => step(plies()));

// The arrow keys step, Home and End jump, wherever they would not edit text.
document.addEventListener('keydown', (event) => {
  if (event.target.closest('input, textarea, dialog') || event.altKey || event.ctrlKey || event.metaKey) return;
  const to = { ArrowLeft: shownPly() - 1, ArrowRight: shownPly() + 1, Home: 0, End: plies() }[event.key];
  if (to === undefined || board.isPromotionDialogShown()) return;
  event.preventDefault();
  step(to);
});

// Copies, or failing that selects the text for the user to copy.
async function copy(text, button, field) {
  try {
    await navigator.clipboard.writeText(text);
    button.textContent = 'Copied';
    setTimeout(() => { button.textContent = 'Copy'; }, 1500);
  } catch (error) {
    if (field.select) {
      field.select();
    } else {
      const range = document.createRange();
      range.selectNodeContents(field);
      getSelection().removeAllRanges();
      getSelection().addRange(range);
    }
    notice('Copying was refused here; the text is selected for you to copy.');
  }
}

$('copy-fen').addEventListener('click', () => copy($('fen').value, $('copy-fen'), $('fen')));
$('copy-pgn').addEventListener('click', () => copy(pgn(), $('copy-pgn'), $('pgn-text')));

function download(bytes, name, type) {
  const link = document.createElement('a');
  link.href = URL.createObjectURL(new Blob([bytes], { type }));
  link.download = name;
  document.body.append(link);
  link.click();
  link.remove();
  setTimeout(() => URL.revokeObjectURL(link.href), 10000);
}

$('save-pgn').addEventListener('click', () => download(pgn(), 'pelvorn.pgn', 'application/x-chess-pgn'));

// A game in PGN from the initial position; play goes on from its last move,
// with you on the side you play now.
$('load-pgn').addEventListener('click', () => {
  const text = $('pgn-input').value;
  const chess = new Chess();
  let reason = null;
  try {
    chess.loadPgn(text);
    const headers = chess.getHeaders();
    if (headers.SetUp === '1' || headers.FEN) reason = 'only games from the initial position can be loaded';
  } catch (error) {
    reason = error.message;
  }
  if (!text.trim()) reason = 'paste a game into the box first';
  if (reason) {
    $('pgn-error').textContent = `Not loaded: ${reason}.`;
    return;
  }
  $('pgn-error').textContent = '';
  unlessInProgress('Loading this game', () => {
    beginGame(game.human, chess);
    $('pgn-input').value = '';
    notice(`Loaded a game of ${plies()} moves.`);
    focusAfter();
  });
});

async function refreshLog() {
  const engine = game.engine;
  const text = new TextDecoder().decode(await engine.log());
  if (engine === game.engine) $('log').textContent = text;
}

$('log-panel').addEventListener('toggle', () => {
  if ($('log-panel').open) refreshLog();
});

$('save-log').addEventListener('click', async () => {
  download(await game.engine.log(), 'pelvorn.log', 'text/plain');
});

// ---- Start -------------------------------------------------------------------

const saved = loadSaved();
if (saved) {
  beginGame(saved.human, saved.chess, saved.started);
  if (plies() > 0) notice('Your saved game, where you left it.');
} else {
  beginGame('w');
}

// Installable and offline after the first visit (sw.js keeps the site).
if ('serviceWorker' in navigator && window.isSecureContext) {
  navigator.serviceWorker.register('sw.js').catch((error) => console.warn(`no offline copy: ${error.message}`));
}
