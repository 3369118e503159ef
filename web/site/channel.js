// The engine channel: UCI lines to and from one pelvorn-uci per game.
//
// Every game, and every take-back, gets an engine started afresh, which is
// given the whole game in one "position" line, then "go" when it is the
// engine's turn; each move of yours sends the game again. The engine keeps
// what it learnt while it runs, so only a fresh one answers the same game
// with the same moves every time. Each start has a number; whatever an
// older engine still says is dropped, and so is a move that no one is
// waiting for. The dialogue is kept for the log panel.
import { parseInfo } from './engineview.js';

// The mate the engine sees in an "info" line, in moves from the position
// it searched (positive: its own; negative: yours), or null.
export function mateIn(line) {
  const m = /^info\b.*\bscore mate (-?\d+)\b/.exec(line);
  return m ? Number(m[1]) : null;
}

// The page's words for a mate seen, said of the position after the
// engine's move; null for the mate that move itself gives.
export function announcement(mate) {
  if (mate === null || mate === 1 || mate === 0) return null;
  const n = mate > 0 ? mate - 1 : -mate;
  const moves = `${n} move${n === 1 ? '' : 's'}`;
  return mate > 0 ? `Pelvorn sees a mate for itself in ${moves}.` : `Pelvorn sees that you can mate in ${moves}.`;
}

// The "position" line for `record`'s game.
export function positionLine(record) {
  const start = record.startFen ? `fen ${record.startFen}` : 'startpos';
  const moves = record.moves.map((m) => m.lan).join(' ');
  return `position ${start}${moves ? ` moves ${moves}` : ''}`;
}

export class Channel {
  // `createEngine()` starts an engine (pelvorn-uci's createEngine in the
  // page: send, onLine, terminate); `handlers.move(text)` gets the engine's
  // move and the last "info" of its search (parseInfo's, or null),
  // `handlers.announce(text)` a mate it sees in the page's words,
  // `handlers.line()` hears of every line of the current engine.
  constructor(createEngine, handlers) {
    this.createEngine = createEngine;
    this.handlers = handlers;
    this.id = 0;
    this.engine = null;
    this.thinking = false; // a move of the engine is due
    this.dialogue = []; // the current engine's lines: "-> " sent, "<- " received
  }

  send(line) {
    this.dialogue.push(`-> ${line}`);
    this.engine.send(line);
  }

  // A fresh engine for `record`, and "go" if it is the engine's turn in a
  // game still on.
  start(record) {
    this.stop();
    const id = this.id;
    this.engine = this.createEngine();
    this.engine.onLine((line) => {
      if (id === this.id) this.heard(line);
    });
    this.dialogue = [];
    for (const line of ['uci', 'ucinewgame', positionLine(record)]) this.send(line);
    if (!record.ending() && record.turn !== record.human) this.go();
  }

  go() {
    this.mate = null;
    this.info = null;
    this.send('go');
    this.thinking = true;
  }

  // Your move, already in `record`: the game sent again, and "go" unless
  // the game is over.
  played(record) {
    if (record.ending()) return;
    this.send(positionLine(record));
    this.go();
  }

  heard(line) {
    this.dialogue.push(`<- ${line}`);
    const mate = mateIn(line);
    if (mate !== null) this.mate = mate;
    const info = parseInfo(line);
    if (info) this.info = info;
    if (line.startsWith('bestmove ') && this.thinking) {
      this.thinking = false;
      this.handlers.move(line.split(' ')[1], this.info);
      const said = announcement(this.mate);
      if (said) this.handlers.announce(said);
    }
    if (this.handlers.line) this.handlers.line();
  }

  // The dialogue with the current engine, a line each.
  log() {
    return this.dialogue.map((line) => `${line}\n`).join('');
  }

  // Stops the engine: nothing more is heard from it.
  stop() {
    this.id++;
    if (this.engine) this.engine.terminate();
    this.engine = null;
    this.thinking = false;
  }
}
