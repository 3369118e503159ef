// The engine channel: UCI lines to and from the engine that plays the game.
//
// Each game, take-back, load or reload gets an engine started afresh: the
// engine keeps what it learnt while it runs, so only a fresh one answers
// the same game with the same moves every time, as pelvorn does in a GUI
// that starts it per game. Starting one costs no replay: each "go" comes
// after the whole game in one "position" line, which the engine reads at
// once; and a spare engine, started and never spoken to, waits for the
// next start, so that the page does not wait for a worker to load its
// WebAssembly either. Each start has a number, and each "go" is counted:
// whatever an older engine says is dropped, and so is a bestmove that no
// one is waiting for.
import { parseBestmove, parseInfo, positionLine } from './uci.js';

// The page's words for the mate the engine sees after its own move, from
// its last "info" score (UCI counts the move itself), or null.
export function announcement(score) {
  if (!score || !('mate' in score)) return null;
  const after = score.mate - 1;
  if (score.mate > 0 && after > 0) return `Pelvorn sees a mate for itself in ${after} move${after === 1 ? '' : 's'}.`;
  if (score.mate < 0) {
    const n = -score.mate;
    return `Pelvorn sees that you can mate in ${n} move${n === 1 ? '' : 's'}.`;
  }
  return null;
}

// How many lines of the dialogue the log panel keeps.
const DIALOGUE = 4000;

export class Channel {
  // `createEngine()` starts an engine ({ send, onLine, terminate }: the
  // package's API); `handlers.move(lan, info)` gets the engine's move and
  // the last scored "info" of its search (engineview.js's form: { depth,
  // cp or mate, pv }, or null), `handlers.announce(text)` its mates in the
  // page's words, and
  // `handlers.line()` hears that the dialogue grew.
  constructor(createEngine, handlers, depth = 4) {
    this.createEngine = createEngine;
    this.handlers = handlers;
    this.depth = depth; // the plies of each "go": the level
    this.id = 0;
    this.engine = null;
    this.spare = null; // the next engine, started and not yet spoken to
    this.thinking = false; // a move of the engine is due
    this.dialogue = []; // the current engine's lines: "> " sent, "< " received
    this.asked = 0; // "go"s sent to the current engine
    this.answered = 0; // bestmoves heard from it
    this.due = 0; // the "go" whose answer is wanted, 0 for none
    this.lastInfo = null;
  }

  // A fresh engine for `record`, and "go" if it is the engine's turn in a
  // game still on.
  start(record) {
    this.stop();
    const id = this.id;
    this.engine = this.spare || this.createEngine();
    this.engine.onLine((line) => {
      if (id === this.id) this.heard(line);
    });
    this.dialogue = [];
    this.asked = 0;
    this.answered = 0;
    this.send('uci');
    this.send('ucinewgame');
    if (!record.ending() && record.turn !== record.human) this.go(record);
    this.spare = this.createEngine();
  }

  send(line) {
    this.engine.send(line);
    this.note(`> ${line}`);
  }

  note(line) {
    this.dialogue.push(line);
    if (this.dialogue.length > DIALOGUE) this.dialogue.splice(0, this.dialogue.length - DIALOGUE);
  }

  // The game so far, then "go" to the level's depth.
  go(record) {
    this.send(positionLine(record));
    this.send(`go depth ${this.depth}`);
    this.due = ++this.asked;
    this.thinking = true;
    this.lastInfo = null;
  }

  // Your move, already in `record`: the engine answers unless the game is over.
  played(record) {
    if (record.ending() === null) this.go(record);
  }

  heard(line) {
    this.note(`< ${line}`);
    const best = parseBestmove(line);
    if (best !== null) {
      const answer = ++this.answered;
      if (this.thinking && answer === this.due) {
        this.thinking = false;
        this.due = 0;
        const info = this.lastInfo;
        const said = announcement(info && info.score);
        this.handlers.move(best, info && { depth: info.depth, ...info.score, pv: info.pv });
        if (said) this.handlers.announce(said);
      }
    } else if (this.thinking) {
      const info = parseInfo(line);
      if (info) this.lastInfo = info;
    }
    if (this.handlers.line) this.handlers.line();
  }

  // The dialogue as the log panel shows it and saves it.
  transcript() {
    return this.dialogue.length ? `${this.dialogue.join('\n')}\n` : '';
  }

  // Ends the engine: nothing more is heard from it. The spare stays.
  stop() {
    this.id++;
    if (this.engine) this.engine.terminate();
    this.engine = null;
    this.thinking = false;
    this.due = 0;
  }
}
