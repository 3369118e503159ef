// Loading games from PGN: pasted into the box, picked as a file or dropped
// on the page. A file of several games offers a choice of them; what
// cannot be read says where.
import { gameTitle, readGames, toRecord } from './pgn.js';
import { $ } from './view.js';

export class Loader {
  // `human()` is the side you play now, which a loaded game keeps;
  // `load(record)` makes a read game the game.
  constructor(human, load) {
    this.human = human;
    this.load = load;
    this.games = [];
    $('load-pgn').addEventListener('click', () => this.read($('pgn-input').value));
    $('load-chosen').addEventListener('click', () => this.choose(Number($('pgn-games').value)));
    $('pgn-file').addEventListener('change', () => {
      const [file] = $('pgn-file').files;
      if (file) this.readFile(file);
      $('pgn-file').value = '';
    });
    // A file dropped anywhere on the page.
    document.addEventListener('dragover', (event) => {
      if (event.dataTransfer && [...event.dataTransfer.types].includes('Files')) event.preventDefault();
    });
    document.addEventListener('drop', (event) => {
      const file = event.dataTransfer && event.dataTransfer.files[0];
      if (!file) return;
      event.preventDefault();
      this.readFile(file);
    });
  }

  error(text) {
    $('pgn-error').textContent = text ? `Not loaded: ${text}.` : '';
  }

  async readFile(file) {
    $('pgn-panel').open = true;
    let text;
    try {
      text = await file.text();
    } catch (error) {
      this.error(`${file.name} cannot be read`);
      return;
    }
    $('pgn-input').value = text;
    this.read(text);
  }

  // The games of `text`: one is loaded at once, several are offered.
  read(text) {
    const read = readGames(text);
    $('pgn-choice').hidden = true;
    if (read.error) {
      this.error(read.error);
      return;
    }
    this.error('');
    this.games = read.games;
    if (this.games.length === 1) {
      this.choose(0);
      return;
    }
    const select = $('pgn-games');
    select.replaceChildren(...this.games.map((game, index) => {
      const option = document.createElement('option');
      option.value = index;
      option.textContent = `${index + 1}. ${gameTitle(game, index)}`;
      return option;
    }));
    $('pgn-choice').hidden = false;
    $('pgn-choice-count').textContent = `${this.games.length} games:`;
    select.focus();
  }

  choose(index) {
    const game = this.games[index];
    if (!game) return;
    const made = toRecord(game, this.human());
    if (made.error) {
      this.error(this.games.length > 1 ? `game ${index + 1}: ${made.error}` : made.error);
      return;
    }
    this.error('');
    this.load(made.record, () => {
      $('pgn-input').value = '';
      $('pgn-choice').hidden = true;
    });
  }
}
