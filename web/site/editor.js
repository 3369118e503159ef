// Starting from a position: a FEN typed or pasted, or a position set up on
// the board with a palette of pieces, whose FEN the field shows as it grows.
import { castlingOf, checkedFen } from './pgn.js';
import { $ } from './view.js';

const PIECES = ['wk', 'wq', 'wr', 'wb', 'wn', 'wp', 'bk', 'bq', 'br', 'bb', 'bn', 'bp'];
const NAMES = { k: 'king', q: 'queen', r: 'rook', b: 'bishop', n: 'knight', p: 'pawn' };
const GLYPHS = { wk: '♔', wq: '♕', wr: '♖', wb: '♗', wn: '♘', wp: '♙', bk: '♚', bq: '♛', br: '♜', bb: '♝', bn: '♞', bp: '♟' };
const INITIAL = 'rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR';

export class Editor {
  // `game` and `view` are the page's; `start(fen)` begins a game there.
  constructor(game, view, start) {
    this.game = game;
    this.view = view;
    this.start = start;
    this.piece = 'wk';
    const palette = $('palette');
    for (const piece of [...PIECES, 'erase']) {
      const button = document.createElement('button');
      button.type = 'button';
      button.dataset.piece = piece;
      button.textContent = piece === 'erase' ? '×' : GLYPHS[piece];
      button.setAttribute('aria-label', piece === 'erase' ? 'Take a piece off' : `${piece[0] === 'w' ? 'White' : 'Black'} ${NAMES[piece[1]]}`);
      button.setAttribute('aria-pressed', String(piece === this.piece));
      palette.append(button);
    }
    palette.addEventListener('click', (event) => {
      const button = event.target.closest('button[data-piece]');
      if (!button) return;
      this.piece = button.dataset.piece;
      for (const b of palette.querySelectorAll('button')) b.setAttribute('aria-pressed', String(b === button));
    });
    $('edit-board').addEventListener('click', () => (game.editing ? this.leave() : this.enter()));
    $('editor-clear').addEventListener('click', () => this.place('8/8/8/8/8/8/8/8'));
    $('editor-initial').addEventListener('click', () => this.place(INITIAL));
    $('editor-turn').addEventListener('change', () => this.writeFen());
    $('setup-play').addEventListener('click', () => this.play());
    // A press on the board while setting up puts the chosen piece there.
    $('board').addEventListener('pointerdown', (event) => {
      if (!game.editing) return;
      const target = event.target.closest && event.target.closest('[data-square]');
      if (!target) return;
      event.stopPropagation();
      this.view.board.setPiece(target.getAttribute('data-square'), this.piece === 'erase' ? null : this.piece, false);
      this.writeFen();
    }, true);
  }

  enter() {
    const game = this.game;
    this.view.cancelPending();
    game.editing = true;
    $('edit-board').setAttribute('aria-pressed', 'true');
    $('editor').hidden = false;
    this.view.updateControls();
    const typed = checkedFen($('setup-fen').value || '');
    const placement = typed.error ? this.view.shownChess().fen().split(' ')[0] : ($('setup-fen').value || INITIAL).trim().split(' ')[0];
    this.place(placement);
  }

  leave() {
    this.game.editing = false;
    $('edit-board').setAttribute('aria-pressed', 'false');
    $('editor').hidden = true;
    this.view.show(false);
  }

  place(placement) {
    this.view.board.setPosition(placement, false);
    this.writeFen();
  }

  // The FEN of the board as set up: its pieces, the side to move, the
  // castling its kings and rooks allow.
  writeFen() {
    const placement = this.view.board.getPosition();
    $('setup-fen').value = `${placement} ${$('editor-turn').value} ${castlingOf(placement)} - 0 1`;
    $('setup-error').textContent = '';
  }

  play() {
    const checked = checkedFen($('setup-fen').value);
    if (checked.error) {
      $('setup-error').textContent = `Not a position to play from: ${checked.error}.`;
      return;
    }
    $('setup-error').textContent = '';
    if (this.game.editing) this.leave();
    this.start(checked.fen);
  }
}
