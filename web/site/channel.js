// The engine channel: protocol lines to and from one engine per game.
//
// Every game, and every take-back, gets an engine started afresh, to which
// the game so far is replayed ("new", "force", the moves, then "go" when it
// is the engine's turn): the engine keeps what it learnt while it runs, so
// only a fresh one answers the same game with the same moves every time.
// Each start has a number; whatever an older engine still says is dropped,
// and so is a move that no one is waiting for.

// The page's words for what the engine announces, or null for a line the
// page does not pass on. Its words at the end of a game ("# Stalemate!",
// "# Congratulations…") say what the page already says from the rules.
export function announcement(line) {
  let m;
  if ((m = /^# I checkmate in (\d+) moves?\.$/.exec(line)) && m[1] !== '0') {
    return `Pelvorn sees a mate for itself in ${m[1]} move${m[1] === '1' ? '' : 's'}.`;
  }
  if ((m = /^# I'm checkmated in (\d+) moves?\.$/.exec(line))) {
    return `Pelvorn sees that you can mate in ${m[1]} move${m[1] === '1' ? '' : 's'}.`;
  }
  return null;
}

export class Channel {
  // `createEngine(onLine)` starts an engine (engine.js's Engine in the page);
  // `handlers.move(text)` gets the engine's move, `handlers.announce(text)`
  // its announcements in the page's words, `handlers.line()` every line
  // of the current engine.
  constructor(createEngine, handlers) {
    this.createEngine = createEngine;
    this.handlers = handlers;
    this.id = 0;
    this.engine = null;
    this.playing = false; // "go" has been sent: the engine answers each move
    this.thinking = false; // a move of the engine is due
  }

  // A fresh engine for `record`: its moves replayed, and "go" if it is the
  // engine's turn in a game still on.
  start(record) {
    this.id++;
    if (this.engine) this.engine.stop();
    const id = this.id;
    this.engine = this.createEngine((line) => {
      if (id === this.id) this.heard(line);
    });
    this.playing = false;
    this.thinking = false;
    for (const line of ['xboard', 'protover 2', 'new', 'force']) this.engine.send(line);
    for (const move of record.moves) this.engine.send(move.lan);
    if (!record.ending() && record.turn !== record.human) this.go();
  }

  go() {
    this.engine.send('go');
    this.playing = true;
    this.thinking = true;
  }

  // Your move, already in `record`: sent, and from the first one on the
  // engine answers. A draw that only the page sees ends the engine's play
  // first, since it would move on.
  played(record) {
    const move = record.moves[record.plies - 1];
    const over = record.ending() !== null;
    if (over && this.playing && record.drawOnlyThePageSees()) this.engine.send('force');
    this.engine.send(move.lan);
    if (over) return;
    if (this.playing) this.thinking = true;
    else this.go();
  }

  heard(line) {
    if (line.startsWith('move ')) {
      if (this.thinking) {
        this.thinking = false;
        this.handlers.move(line.slice(5));
      }
    } else {
      const said = announcement(line);
      if (said) this.handlers.announce(said);
    }
    if (this.handlers.line) this.handlers.line();
  }

  // Stops the engine: nothing more is heard from it.
  stop() {
    this.id++;
    if (this.engine) this.engine.stop();
    this.engine = null;
    this.thinking = false;
  }
}
