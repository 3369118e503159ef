// Your input: presses and drags on the board, the move box, the arrow keys.
// Every press that does nothing says why.
import { INPUT_EVENT_TYPE } from './vendor/cm-chessboard/src/Chessboard.js';
import { PROMOTION_DIALOG_RESULT_TYPE } from './vendor/cm-chessboard/src/extensions/promotion-dialog/PromotionDialog.js';
import { SIDE } from './record.js';
import { typedMove } from './notation.js';
import { $ } from './view.js';
import { STILL_DRAWING, pieceName } from './words.js';

// `game` and `view` are the page's; `play(move)` plays a legal move of
// yours (a chess.js move argument), `step(ply)` shows the game at a ply.
export class Input {
  constructor(game, view, play, step) {
    this.game = game;
    this.view = view;
    this.play = play;
    this.step = step;
    // Seen before the board handles the press: the reason for any press it
    // will ignore.
    $('board').addEventListener('pointerdown', (event) => this.pressed(event), true);
    $('move-form').addEventListener('submit', (event) => {
      event.preventDefault();
      this.typed();
    });
    // The arrow keys step, Home and End jump, wherever they would not edit text.
    document.addEventListener('keydown', (event) => {
      if (event.target.closest('input, textarea, dialog') || event.altKey || event.ctrlKey || event.metaKey) return;
      const shown = this.view.shownPly();
      const to = { ArrowLeft: shown - 1, ArrowRight: shown + 1, Home: 0, End: this.game.record.plies }[event.key];
      if (to === undefined || this.view.board.isPromotionDialogShown()) return;
      event.preventDefault();
      this.step(to);
    });
  }

  // Why a press on the board does nothing, when it does nothing.
  refusal(typed = false) {
    const game = this.game;
    if (game.editing) return 'You are setting up a position: play from it, or leave the editor.';
    if (game.promoting) return 'Choose the piece to promote to first.';
    if (game.drawing && !typed && !game.over) return STILL_DRAWING;
    if (game.viewing !== null) {
      if (this.view.boardActive() || (typed && this.view.shownChess().turn() === game.record.human)) return null;
      return 'You are looking at an earlier position, in which Pelvorn is to move: » returns to the game.';
    }
    if (game.over) return 'The game is over: start a new one, or take back.';
    if (game.channel.thinking) return 'Pelvorn is thinking: your move comes next.';
    return null;
  }

  pressed(event) {
    if (this.game.editing) return; // the editor's
    const refusal = this.refusal();
    if (refusal) {
      this.view.notice(refusal);
      return;
    }
    const target = event.target.closest && event.target.closest('[data-square]');
    const square = target ? target.getAttribute('data-square') : null;
    if (!square || this.game.selected) return;
    const { human } = this.game.record;
    const piece = this.view.shownChess().get(square);
    if (!piece || piece.color !== human) this.view.notice(`Pick up one of your pieces (${SIDE[human]}).`);
  }

  // The board's move input (cm-chessboard's events).
  onInput(event) {
    const game = this.game;
    const view = this.view;
    const board = view.board;
    const c = view.shownChess();
    switch (event.type) {
      case INPUT_EVENT_TYPE.moveInputStarted: {
        if (!view.boardActive()) return false;
        const moves = c.moves({ square: event.squareFrom, verbose: true });
        if (moves.length === 0) {
          const piece = c.get(event.squareFrom);
          view.notice(`That ${pieceName(piece.type)} has no legal move${c.inCheck() ? ' (you are in check)' : ''}.`);
          return false;
        }
        view.notice('');
        game.selected = event.squareFrom;
        board.addLegalMovesMarkers(moves);
        return true;
      }
      case INPUT_EVENT_TYPE.validateMoveInput: {
        board.removeLegalMovesMarkers();
        game.selected = null;
        const { squareFrom: from, squareTo: to } = event;
        const candidates = c.moves({ square: from, verbose: true }).filter((m) => m.to === to);
        if (candidates.length === 0) {
          const piece = c.get(from);
          view.notice(`Not a legal move: ${piece ? pieceName(piece.type) : 'piece'} ${from}–${to}.`);
          return false; // refused here; nothing is sent
        }
        // The board's own move is not animated, so that it is done before
        // your next press, which it would otherwise ignore.
        event.animate = false;
        if (candidates[0].promotion) {
          this.choosePromotion(from, to);
          return true;
        }
        this.play({ from, to });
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

  // The promotion chooser for the pawn going from `from` to `to`.
  choosePromotion(from, to) {
    const game = this.game;
    const view = this.view;
    const id = game.channel.id;
    game.promoting = true;
    view.board.state.moveInputProcess.then(() => view.updateControls());
    view.board.showPromotionDialog(to, game.record.human, (choice) => {
      if (id !== game.channel.id) return; // a chooser of an earlier game
      game.promoting = false;
      if (choice.type === PROMOTION_DIALOG_RESULT_TYPE.pieceSelected) this.play({ from, to, promotion: choice.piece.charAt(1) });
      else view.redraw(false);
    });
  }

  // The move box.
  typed() {
    const input = $('move-input');
    const text = input.value.trim();
    if (!text) return;
    const refusal = this.refusal(true);
    if (refusal) {
      this.view.notice(refusal);
      return;
    }
    const { move, error } = typedMove(this.view.shownChess(), text);
    if (error) {
      this.view.notice(error);
      input.select();
      return;
    }
    this.view.cancelPending();
    input.value = '';
    this.play(move);
    input.focus();
  }
}
