// Move sounds: a move, a capture, a check, the end of the game (the files
// in sounds/, made by scripts/sounds.sh). They can be turned off; the
// choice is kept in the browser.

const KEY = 'pelvorn-sounds';

// The sound for `move` (chess.js's description), `ended` when it ends the game.
export function soundFor(move, ended) {
  if (ended) return 'end';
  if (move.san.includes('+')) return 'check';
  if (move.captured) return 'capture';
  return 'move';
}

export class Sounds {
  constructor(storage, button) {
    this.storage = storage;
    this.button = button;
    this.audio = {};
    let stored = null;
    try {
      stored = storage.getItem(KEY);
    } catch (error) {
      // Refused storage: sounds on, not kept.
    }
    this.on = stored !== 'off';
    this.showChoice();
    button.addEventListener('click', () => {
      this.on = !this.on;
      try {
        storage.setItem(KEY, this.on ? 'on' : 'off');
      } catch (error) {
        // The choice holds for this page only.
      }
      this.showChoice();
    });
  }

  showChoice() {
    this.button.setAttribute('aria-pressed', String(this.on));
    this.button.textContent = this.on ? 'Sound on' : 'Sound off';
  }

  play(move, ended) {
    if (!this.on || !move) return;
    const name = soundFor(move, ended);
    if (!this.audio[name]) this.audio[name] = new Audio(`sounds/${name}.wav`);
    const audio = this.audio[name];
    audio.currentTime = 0;
    // A browser may refuse to play before the page is first touched.
    audio.play().catch(() => {});
  }
}
