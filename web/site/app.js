// The page: a board on which you play pelvorn. chess.js checks your moves
// before they are sent and writes the move list; the engine (engine.js, a
// Web Worker) is spoken to in protocol lines, as a GUI speaks to it.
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
const LAST_MOVE = MARKER_TYPE.square;

const engine = new Engine();
const board = new Chessboard($('board'), {
  position: FEN.start,
  assetsUrl: 'vendor/cm-chessboard/assets/',
  style: { cssClass: 'default', pieces: { file: 'pieces/standard.svg' }, animationDuration: 200 },
  extensions: [{ class: Markers }, { class: PromotionDialog }],
});

// The game as this page sees it. The engine plays a side only from "go" on.
const game = {
  chess: new Chess(),
  human: 'w',
  engineOn: false, // "go" has been sent in this game
  thinking: false, // a move of the engine is due
  over: null, // the text that ends the game
  ready: false, // the engine has answered "protover"
};

let inputFor = null; // the colour whose pieces you can move on the board, if any

function setState(state, text) {
  document.body.dataset.state = state;
  $('status').textContent = text;
}

function yourTurn() {
  return game.ready && !game.thinking && !game.over && game.chess.turn() === game.human;
}

function updateControls() {
  const idle = game.ready && !game.thinking;
  $('play-white').disabled = !idle;
  $('play-black').disabled = !idle;
  $('save-log').disabled = !game.ready;
  const wanted = yourTurn() ? game.human : null;
  if (wanted === inputFor) return;
  if (inputFor) board.disableMoveInput();
  if (wanted) board.enableMoveInput(onInput, wanted === 'w' ? COLOR.white : COLOR.black);
  inputFor = wanted;
}

// The move list in standard notation, one numbered line per move pair.
function showMoves() {
  const list = $('moves');
  list.replaceChildren();
  const history = game.chess.history();
  for (let i = 0; i < history.length; i += 2) {
    const item = document.createElement('li');
    for (const san of history.slice(i, i + 2)) {
      const span = document.createElement('span');
      span.textContent = san;
      item.append(span);
    }
    list.append(item);
  }
  list.scrollTop = list.scrollHeight;
}

function highlight(move) {
  board.removeMarkers(LAST_MOVE);
  $('board').dataset.lastMove = move ? move.lan : '';
  if (!move) return;
  board.addMarker(LAST_MOVE, move.from);
  board.addMarker(LAST_MOVE, move.to);
}

// What chess.js says of the position: the text that ends the game, or null.
function ending() {
  const c = game.chess;
  const mover = SIDE[c.turn()];
  if (c.isCheckmate()) return `Checkmate: ${mover === SIDE[game.human] ? 'Pelvorn wins' : 'you win'}.`;
  if (c.isStalemate()) return `Stalemate: ${mover} cannot move. A draw.`;
  if (c.isInsufficientMaterial()) return 'Draw: neither side can mate.';
  if (c.isThreefoldRepetition()) return 'Draw by threefold repetition.';
  if (c.isDrawByFiftyMoves()) return 'Draw by the fifty-move rule.';
  return null;
}

function endGame(text) {
  game.over = text;
  game.thinking = false;
  setState('over', text);
  updateControls();
}

function waitForEngine() {
  game.thinking = true;
  setState('thinking', 'Pelvorn is thinking…');
  updateControls();
}

function awaitHuman() {
  const check = game.chess.inCheck() ? ' You are in check.' : '';
  setState('your-move', `Your move (${SIDE[game.human]}).${check}`);
  updateControls();
}

function newGame(human) {
  game.chess = new Chess();
  game.human = human;
  game.engineOn = false;
  game.over = null;
  $('announcement').textContent = '';
  highlight(null);
  showMoves();
  board.setOrientation(human === 'w' ? COLOR.white : COLOR.black);
  board.setPosition(FEN.start, true);
  engine.send('new');
  if (human === 'b') {
    // After "new" the engine plays neither side; "go" gives it white.
    engine.send('go');
    game.engineOn = true;
    waitForEngine();
  } else {
    awaitHuman();
  }
}

// A legal move of yours, already made in chess.js: shown and sent to the engine.
function sendHumanMove(move) {
  highlight(null);
  board.setPosition(game.chess.fen(), true);
  showMoves();
  const end = ending();
  // A draw that only this page sees: the engine would move on, so it is
  // told to stop playing first.
  if (end && !game.chess.isCheckmate() && !game.chess.isStalemate() && game.engineOn) engine.send('force');
  engine.send(move.lan);
  if (!game.engineOn && !end) {
    // Your first move as white; from now on the engine answers each move.
    engine.send('go');
    game.engineOn = true;
  }
  if (end && !(game.engineOn && (game.chess.isCheckmate() || game.chess.isStalemate()))) endGame(end);
  else waitForEngine();
}

function onInput(event) {
  const c = game.chess;
  switch (event.type) {
    case INPUT_EVENT_TYPE.moveInputStarted:
      return yourTurn() && c.moves({ square: event.squareFrom }).length > 0;
    case INPUT_EVENT_TYPE.validateMoveInput: {
      const candidates = c.moves({ square: event.squareFrom, verbose: true }).filter((m) => m.to === event.squareTo);
      if (candidates.length === 0) return false; // refused here; nothing is sent
      if (candidates[0].promotion) {
        board.showPromotionDialog(event.squareTo, game.human, (result) => {
          if (result.type === PROMOTION_DIALOG_RESULT_TYPE.pieceSelected) {
            sendHumanMove(c.move({ from: event.squareFrom, to: event.squareTo, promotion: result.piece.charAt(1) }));
          } else {
            board.setPosition(c.fen(), true);
            updateControls();
          }
        });
        return true;
      }
      // Once the board has taken the move it is shown whole (castling, en
      // passant) and sent.
      const move = c.move({ from: event.squareFrom, to: event.squareTo });
      board.state.moveInputProcess.then(() => sendHumanMove(move));
      return true;
    }
    default:
      return true;
  }
}

function onEngineMove(text) {
  const m = /^([a-h][1-8])([a-h][1-8])([qrbn]?)$/.exec(text);
  let move = null;
  try {
    move = m && game.chess.move({ from: m[1], to: m[2], promotion: m[3] || undefined });
  } catch (error) {
    move = null;
  }
  if (!move) {
    endGame(`The engine sent a move this page cannot play: ${text}`);
    return;
  }
  board.setPosition(game.chess.fen(), true);
  highlight(move);
  showMoves();
  game.thinking = false;
  const end = ending();
  if (end) endGame(end);
  else awaitHuman();
}

// The engine's lines, as its protocol has them.
engine.onLine((line) => {
  if (line === 'feature done=1') {
    game.ready = true;
    newGame('w');
  } else if (line.startsWith('move ')) {
    if (game.thinking) onEngineMove(line.slice(5));
  } else if (line === '# Congratulations: Pelvorn is checkmated!') {
    $('announcement').textContent = 'Pelvorn: “Congratulations: Pelvorn is checkmated!”';
    if (!game.over) endGame('Checkmate: you win.');
  } else if (line === '# Stalemate!') {
    $('announcement').textContent = 'Pelvorn: “Stalemate!”';
    if (!game.over) endGame('Stalemate: Pelvorn cannot move. A draw.');
  } else if (line === '# Checkmate!') {
    $('announcement').textContent = 'Pelvorn: “Checkmate!”';
    if (!game.over) endGame('Checkmate.');
  } else if (line.startsWith('# I checkmate in ') || line.startsWith("# I'm checkmated in ")) {
    $('announcement').textContent = `Pelvorn: “${line.slice(2)}”`;
  }
});

async function logText() {
  return new TextDecoder().decode(await engine.log());
}

$('play-white').addEventListener('click', () => newGame('w'));
$('play-black').addEventListener('click', () => newGame('b'));
$('log-panel').addEventListener('toggle', async () => {
  if ($('log-panel').open) $('log').textContent = await logText();
});
$('save-log').addEventListener('click', async () => {
  const bytes = await engine.log();
  const link = document.createElement('a');
  link.href = URL.createObjectURL(new Blob([bytes], { type: 'text/plain' }));
  link.download = 'pelvorn.log';
  document.body.append(link);
  link.click();
  link.remove();
  setTimeout(() => URL.revokeObjectURL(link.href), 10000);
});

// Refreshes an open log after each line of the engine.
engine.onLine(async () => {
  if ($('log-panel').open) $('log').textContent = await logText();
});

engine.send('xboard');
engine.send('protover 2');
