// The page: a board on which you play pelvorn. The game's record
// (record.js) checks your moves with chess.js before they are sent; the
// engine (channel.js, engine.js: pelvorn-uci in a Web Worker) is spoken to
// in UCI lines, as a GUI speaks to it; view.js draws, input.js takes your
// moves; insight.js shows the level, the engine's view, hints and the
// analysis, which a second engine (advisor.js) answers.
// What was pending under an older engine (a promotion being chosen, a move
// being dragged, an engine's answer) is dropped when it comes back.
import { openEngine } from './engine.js';
import { Advisor } from './advisor.js';
import { Insight } from './insight.js';
import { fetchLevels } from './levels.js';
import { loadOpenings } from './openings.js';
import { Channel } from './channel.js';
import { Record } from './record.js';
import { checkedFen, writePgn } from './pgn.js';
import { Loader } from './loading.js';
import { Editor } from './editor.js';
import { viewOf } from './engineview.js';
import { readFragment } from './share.js';
import { Sounds } from './sounds.js';
import { loadSaved, saveGame } from './saved.js';
import { View, $ } from './view.js';
import { onMoveList } from './movelist.js';
import { Input } from './input.js';
import { confirm, copy, download, focusAfter } from './dialogs.js';
import { inWords, lookingBack, moves, playedMeanwhile } from './words.js';

// The game as this page sees it.
const game = {
  record: new Record(),
  channel: null,
  drawing: false, // the engine's move is being drawn; the board takes no move until it is done
  over: null, // the text that ends the game
  viewing: null, // the ply shown while stepping through the game, or null for the game itself
  announcement: null, // what the engine said of the position it is in: { ply, text }
  engineMove: null, // the engine's last move in words, for the position it led to: { ply, text }
  engineView: null, // its score and best line there (engineview.js): { ply, white, label, fraction, line }
  selected: null, // the square of the piece picked up on the board
  promoting: false, // the promotion chooser is open
  editing: false, // a position is being set up on the board
};

const view = new View(game, (event) => input.onInput(event));
const [levels] = await Promise.all([fetchLevels(), loadOpenings()]);
game.channel = new Channel(() => openEngine('game'), {
  move: onEngineMove,
  announce(text) {
    if (game.over) return; // the status says it
    game.announcement = { ply: game.record.plies, text };
    view.status();
  },
  line() {
    if ($('log-panel').open) refreshLog();
  },
});
const insight = new Insight({
  game, view, advisor: new Advisor(() => openEngine('advisor')), levels, step,
  onLevel(depth) {
    game.record.level = depth;
    game.channel.depth = depth;
    save();
  },
});
view.afterUpdate = () => insight.update();
const input = new Input(game, view, playHumanMove, step);
let sounds = null;
try {
  sounds = new Sounds(localStorage, $('sound'));
} catch (error) {
  $('sound').hidden = true; // no storage to keep the choice in, nor sounds
}
const sound = (ended) => sounds && sounds.play(game.record.moves[game.record.plies - 1], ended);

// This tab's own storage first, then the one all tabs share (saved.js).
function storages() {
  try {
    return [sessionStorage, localStorage];
  } catch (error) {
    return [];
  }
}

const save = () => saveGame(storages(), game.record);

// A fresh engine for the game in the record.
function startEngine() {
  game.drawing = false;
  game.announcement = null;
  game.engineMove = null;
  if (!levels.levels.some((l) => l.depth === game.record.level)) game.record.level = levels.default;
  game.channel.depth = game.record.level;
  insight.showLevel();
  game.engineView = null;
  game.channel.start(game.record);
  game.over = game.record.ending();
}

// `record` as the game from now on, with a fresh engine; you play its side,
// at the bottom of the board unless `turn` is false. A new or loaded game
// keeps the level chosen.
function beginGame(record, turn = true) {
  if (game.editing) editor.leave();
  view.cancelPending();
  if (record !== game.record && record.level === undefined) record.level = game.record.level;
  game.record = record;
  game.viewing = null;
  view.notice('');
  if (turn) view.orient(record.human);
  startEngine();
  save();
  view.redraw(false);
}

// The game at `target` (a node of its tree: back, a redo, a variation),
// with a fresh engine; the moves after it stay.
function goTo(target) {
  game.record.goTo(target);
  beginGame(game.record, false);
}

// Back to the position after `ply` moves.
function takeBackTo(ply) {
  if (ply < 0 || ply >= game.record.plies) return;
  game.record.backTo(ply);
  beginGame(game.record, false);
}

// A legal move of yours: played, sent to the engine; the board follows once
// its own move input has finished. Played in an earlier position you look
// at, it starts a new line there, the old one kept as a variation, and a
// fresh engine on it.
function playHumanMove(move) {
  if (game.viewing !== null) {
    game.record.backTo(game.viewing);
    game.viewing = null;
    game.record.play(move);
    startEngine();
  } else {
    game.record.play(move);
    game.channel.played(game.record);
  }
  game.announcement = null;
  view.notice('');
  game.over = game.record.ending();
  sound(game.over !== null);
  save();
  const id = game.channel.id;
  view.status();
  // The board is changed once it has finished with your move.
  view.board.state.moveInputProcess.then(() => {
    if (id === game.channel.id) view.show();
  });
}

function onEngineMove(text, info) {
  const searched = game.record.chess.fen();
  const m = /^([a-h][1-8])([a-h][1-8])([qrbn]?)$/.exec(text);
  const move = m && game.record.play({ from: m[1], to: m[2], promotion: m[3] || undefined });
  // What was said while it thought is past; looking back, you are told.
  view.notice(move && game.viewing !== null ? playedMeanwhile(game.record) : '');
  if (!move) {
    game.over = `The engine sent a move this page cannot play: ${text}`;
  } else {
    game.engineMove = { ply: game.record.plies, text: `Pelvorn plays ${inWords(move)}.` };
    game.engineView = info ? { ply: game.record.plies, ...viewOf(info, searched) } : null;
    game.over = game.record.ending();
    save();
    sound(game.over !== null);
  }
  view.showReply();
}

// A question before a game in progress is thrown away; `then` runs if the
// answer is yes.
function unlessInProgress(what, then) {
  const plies = game.record.plies;
  if (plies === 0 || game.over) then();
  else confirm(`${what} throws away the game in progress (${moves(plies)}). Go on?`, then);
}

for (const [id, colour] of [['play-white', 'w'], ['play-black', 'b']]) {
  $(id).addEventListener('click', () => unlessInProgress('A new game', () => {
    beginGame(new Record(colour));
    focusAfter();
  }));
}

$('take-back').addEventListener('click', () => {
  takeBackTo(game.record.takeBackTarget());
  focusAfter();
});

$('redo').addEventListener('click', () => {
  const target = game.record.redoTarget();
  if (target) goTo(target);
  focusAfter();
});

onMoveList(game, {
  step,
  goOn(target) {
    goTo(target);
    focusAfter();
  },
  save,
  show: () => view.show(false),
});

$('flip').addEventListener('click', () => view.flip());

// The engine's view, hidden unless asked for; the choice holds for the page.
$('show-view').addEventListener('click', () => {
  $('show-view').setAttribute('aria-pressed', String($('show-view').getAttribute('aria-pressed') !== 'true'));
  view.status();
});

// Shows the game after `to` plies, without changing it.
function step(to) {
  const moved = game.record.plies;
  const ply = Math.max(0, Math.min(moved, to));
  view.cancelPending();
  game.viewing = ply === moved ? null : ply;
  view.notice(game.viewing === null ? '' : lookingBack(game.record, ply));
  view.showBoard(true);
  view.showMoves();
  view.updateControls();
  // A step button that has just been disabled hands the focus to its partner.
  const active = document.activeElement;
  if (active && active.disabled) {
    const partner = { 'step-first': 'step-forward', 'step-back': 'step-forward', 'step-forward': 'step-back', 'step-last': 'step-back' }[active.id];
    if (partner) $(partner).focus();
  }
}

$('step-first').addEventListener('click', () => step(0));
$('step-back').addEventListener('click', () => step(view.shownPly() - 1));
$('step-forward').addEventListener('click', () => step(view.shownPly() + 1));
$('step-last').addEventListener('click', () => step(game.record.plies));

$('copy-link').addEventListener('click', () => copy($('link').value, $('copy-link'), $('link'), (t) => view.notice(t)));
$('copy-fen').addEventListener('click', () => copy($('fen').value, $('copy-fen'), $('fen'), (t) => view.notice(t)));
$('copy-pgn').addEventListener('click', () => copy(writePgn(game.record), $('copy-pgn'), $('pgn-text'), (t) => view.notice(t)));
$('save-pgn').addEventListener('click', () => download(writePgn(game.record), 'pelvorn.pgn', 'application/x-chess-pgn'));

// A game in PGN; play goes on from its last move, with you on the side you
// play now.
new Loader(() => game.record.human, (record, done) => unlessInProgress('Loading this game', () => {
  beginGame(record);
  done();
  view.notice(`Loaded a game of ${moves(game.record.plies)}.`);
  focusAfter();
}));

// A game from a position set up (null: the initial position), you on the
// side you play now.
const editor = new Editor(game, view, (fen) => unlessInProgress('A game from this position', () => {
  beginGame(new Record(game.record.human, undefined, fen));
  focusAfter();
}));

// The UCI dialogue with the game's engine: "> " what the page sent, "< "
// what the engine wrote.
function refreshLog() {
  $('log').textContent = game.channel.transcript();
}

$('pgn-panel').addEventListener('toggle', () => {
  if ($('pgn-panel').open) view.showPgn();
});

$('log-panel').addEventListener('toggle', () => {
  if ($('log-panel').open) refreshLog();
});

$('save-log').addEventListener('click', () => {
  download(game.channel.transcript(), 'pelvorn-uci.log', 'text/plain');
});

// ---- Start -------------------------------------------------------------------

// A link's game first (taken out of the address, so that a reload goes on
// with the game as played since), then this tab's or the last saved game.
const shared = readFragment(location.hash);
const linkedFen = shared && shared.fen ? checkedFen(shared.fen) : { fen: null };
const linked = shared && !linkedFen.error && Record.fromMoves(shared.lans, shared.human, undefined, linkedFen.fen);
if (shared) history.replaceState(null, '', location.pathname + location.search);
const saved = linked ? null : loadSaved(storages());
if (linked) {
  beginGame(linked);
  view.notice('The game of the link you opened.');
} else if (saved) {
  beginGame(saved);
  if (saved.plies > 0) view.notice('Your saved game, where you left it.');
} else {
  beginGame(new Record('w'));
  if (shared) view.notice('The link you opened holds no game this page can play.');
}

// Installable and offline after the first visit (sw.js keeps the site).
if ('serviceWorker' in navigator && window.isSecureContext) {
  navigator.serviceWorker.register('sw.js').catch((error) => console.warn(`no offline copy: ${error.message}`));
}
