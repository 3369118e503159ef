// The view: the board and its marks, the status and notice lines, the
// engine's view, the captured pieces, the FEN and the state of the buttons
// (the move list in movelist.js), all drawn from the page's game (app.js)
// and nothing else.
import { Chessboard, COLOR, FEN } from './vendor/cm-chessboard/src/Chessboard.js';
import { Markers, MARKER_TYPE } from './vendor/cm-chessboard/src/extensions/markers/Markers.js';
import { Arrows } from './vendor/cm-chessboard/src/extensions/arrows/Arrows.js';
import { PromotionDialog } from './vendor/cm-chessboard/src/extensions/promotion-dialog/PromotionDialog.js';
import { SIDE } from './record.js';
import { writePgn } from './pgn.js';
import { showMoveList } from './movelist.js';
import { STILL_DRAWING, numbered, pieceName } from './words.js';
import { material } from './material.js';
import { openingOf } from './openings.js';

export const $ = (id) => document.getElementById(id);
const LAST_MOVE = MARKER_TYPE.square;
const CHECK = MARKER_TYPE.circleDanger;

export class View {
  // `game` is the page's game; `onInput` handles the board's move input.
  constructor(game, onInput) {
    this.game = game;
    this.onInput = onInput;
    this.inputFor = null; // the colour whose pieces the board lets you move, if any
    this.orientation = COLOR.white;
    this.drawings = 0;
    this.board = new Chessboard($('board'), {
      position: FEN.start,
      assetsUrl: 'vendor/cm-chessboard/assets/',
      style: { cssClass: 'default', pieces: { file: 'pieces/standard.svg' }, animationDuration: 200 },
      extensions: [{ class: Markers, props: { autoMarkers: MARKER_TYPE.frame } }, { class: PromotionDialog }, { class: Arrows }],
    });
  }

  // The ply on the board: the one being looked at, or the game's last.
  shownPly() {
    const game = this.game;
    return game.viewing === null ? game.record.plies : game.viewing;
  }

  yourTurn() {
    const game = this.game;
    return !game.channel.thinking && !game.over && game.record.turn === game.record.human;
  }

  // The position on the board, in which a move of yours would be tried.
  shownChess() {
    return this.game.record.chessAt(this.shownPly());
  }

  // Whether the board takes a move of yours: in the game on your turn, or in
  // an earlier position in which you are to move (a new line from there).
  boardActive() {
    const game = this.game;
    if (game.drawing || game.promoting || game.editing) return false;
    if (game.viewing === null) return this.yourTurn();
    return this.shownChess().turn() === game.record.human;
  }

  // A refusal or a hint, in view until the game moves on.
  notice(text) {
    $('notice').textContent = text;
  }

  status() {
    const game = this.game;
    let state;
    let text;
    if (game.over) {
      state = 'over';
      text = game.over;
    } else if (game.channel.thinking) {
      state = 'thinking';
      text = 'Pelvorn is thinking…';
    } else if (game.drawing) {
      // "Your move" only once the board takes it.
      state = 'drawing';
      text = 'Pelvorn moves…';
    } else {
      state = 'your-move';
      text = `Your move (${SIDE[game.record.human]}).${game.record.chess.inCheck() ? ' You are in check.' : ''}`;
    }
    document.body.dataset.state = state;
    $('status').textContent = text;
    const said = game.announcement && game.announcement.ply === game.record.plies ? game.announcement.text : '';
    $('announcement').textContent = said;
    $('engine-move').textContent = game.engineMove && game.engineMove.ply === game.record.plies ? game.engineMove.text : '';
    this.showEngineView();
  }

  // The board, its marks and the FEN, for the ply in view; done when the
  // board has drawn it.
  showBoard(animated) {
    const { fen, last, turn, check } = this.game.record.positionAt(this.shownPly());
    const board = this.board;
    // Queued behind whatever the board is still drawing, even when unchanged.
    const drawn = board.setPosition(fen, animated);
    board.removeMarkers(LAST_MOVE);
    board.removeMarkers(CHECK);
    $('board').dataset.lastMove = last ? last.lan : '';
    if (last) {
      board.addMarker(LAST_MOVE, last.from);
      board.addMarker(LAST_MOVE, last.to);
    }
    $('board').dataset.check = check || '';
    if (check) board.addMarker(CHECK, check);
    $('fen').value = fen;
    this.showMaterial(fen);
    $('opening').textContent = openingOf(this.game.record, this.shownPly());
    // The board's picture, named for a screen reader.
    const after = last ? `after ${numbered(this.shownPly(), last.san)}` : 'at the start';
    const svg = $('board').querySelector('svg');
    if (svg) svg.setAttribute('aria-label', `The board ${after}: ${SIDE[turn]} to move${check ? ', in check' : ''}.`);
    return drawn;
  }

  // The move list (movelist.js).
  showMoves() {
    showMoveList(this);
  }

  // The engine's score for white and its best line, from its last search,
  // while the position it moved to is shown and the view is asked for.
  // In analysis (`analysisView(ply)`, insight.js) the analysis's view of
  // the position shown stands in for it, asked for or not.
  showEngineView() {
    const analysed = this.analysisView ? this.analysisView(this.shownPly()) : null;
    const seen = analysed || this.game.engineView;
    const wanted = $('show-view').getAttribute('aria-pressed') === 'true';
    const shown = analysed || (wanted && seen && seen.ply === this.shownPly() && seen.ply === this.game.record.plies);
    $('engine-view').hidden = !shown;
    if (!shown) return;
    const percent = Math.round(seen.fraction * 100);
    $('eval-fill').style.width = `${percent}%`;
    $('eval-label').textContent = seen.label;
    const bar = $('eval-bar');
    bar.setAttribute('aria-valuenow', String(percent));
    bar.setAttribute('aria-valuetext', `${seen.label} for White`);
    $('best-line').textContent = `Best line: ${seen.line}`;
  }

  // What each side has taken in the position shown, and who is ahead.
  showMaterial(fen) {
    const { w, b, balance } = material(fen);
    const glyphs = { w: { q: '♛', r: '♜', b: '♝', n: '♞', p: '♟' }, b: { q: '♕', r: '♖', b: '♗', n: '♘', p: '♙' } };
    for (const [side, taken] of [['w', w], ['b', b]]) {
      const ahead = side === 'w' ? balance : -balance;
      const line = $(`taken-${side}`);
      line.textContent = `${taken.map((t) => glyphs[side][t]).join('')}${ahead > 0 ? ` +${ahead}` : ''}`;
      const names = taken.map(pieceName);
      line.setAttribute('aria-label', `${SIDE[side]} has taken ${names.length ? names.join(', ') : 'nothing'}` +
        `${ahead > 0 ? `, ${ahead} ahead` : ''}.`);
    }
  }

  // The game as PGN in its panel, written while the panel is open.
  showPgn() {
    $('pgn-text').textContent = writePgn(this.game.record);
  }

  updateControls() {
    const game = this.game;
    $('take-back').disabled = game.record.takeBackTarget() < 0;
    $('redo').disabled = !game.record.redoTarget();
    $('step-first').disabled = $('step-back').disabled = this.shownPly() === 0;
    $('step-forward').disabled = $('step-last').disabled = game.viewing === null;
    $('save-log').disabled = !game.channel.engine;
    const wanted = this.boardActive() ? game.record.human : null;
    if (wanted !== this.inputFor) {
      if (this.inputFor) this.board.disableMoveInput();
      if (wanted) this.board.enableMoveInput(this.onInput, wanted === 'w' ? COLOR.white : COLOR.black);
      this.inputFor = wanted;
    }
    if (this.afterUpdate) this.afterUpdate();
  }

  show(animated = true) {
    this.status();
    const drawn = this.showBoard(animated);
    this.showMoves();
    this.updateControls();
    return drawn;
  }

  // The engine's reply, drawn as a move; the board takes your next move
  // while the reply is still being drawn.
  showReply() {
    this.drawings++;
    this.game.drawing = false;
    this.show(true);
  }

  // A new position (a new game, a take-back): the board ignores presses
  // until it has drawn it (and finished with a move of yours before it), so
  // it is offered for your move only once it is drawn.
  redraw(animated = true) {
    const game = this.game;
    const id = game.channel.id;
    const drawing = ++this.drawings;
    game.drawing = true;
    this.show(animated).then(() => {
      if (id !== game.channel.id || drawing !== this.drawings) return;
      game.drawing = false;
      if ($('notice').textContent === STILL_DRAWING) this.notice('');
      this.status();
      this.updateControls();
    });
  }

  // Turns the board to have `colour` ('w' or 'b') at the bottom. The board
  // turns once at a time and drops a second request meanwhile, so the
  // latest wish is kept and looked at again when a turn is done.
  orient(colour) {
    this.orientation = colour === 'w' ? COLOR.white : COLOR.black;
    const board = this.board;
    if (board.boardTurning || board.getOrientation() === this.orientation) return;
    board.setOrientation(this.orientation).then(() => this.orient(this.orientation === COLOR.white ? 'w' : 'b'));
  }

  flip() {
    this.orient(this.orientation === COLOR.white ? 'b' : 'w');
  }

  // Drops whatever is pending on the board: the promotion chooser, a piece
  // picked up or being dragged, the marks of its moves.
  cancelPending() {
    const game = this.game;
    const board = this.board;
    if (board.isPromotionDialogShown()) board.getExtension(PromotionDialog).setDisplayState('hidden');
    game.promoting = false;
    if (game.selected) board.cancelMoveInput();
    board.removeLegalMovesMarkers();
    game.selected = null;
  }
}
