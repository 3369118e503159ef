// The advisor: an engine of its own for hints, the engine's view and the
// analysis, apart from the game's engine, whose moves it must not change.
// Questions queue in its worker and are answered in order; cancel() ends
// the worker (a search in it cannot be broken off), every open question
// then answered null, and the next question starts a fresh one.
import { parseBestmove, parseInfo, positionLine } from './uci.js';

export class Advisor {
  // `createEngine()` as for the channel.
  constructor(createEngine) {
    this.createEngine = createEngine;
    this.engine = null;
    this.open = []; // { resolve, info, onInfo } in the order asked
  }

  // The engine's view of the position after `ply` plies of `record`,
  // searched `depth` plies: { best, info } (its move, or null where there
  // is none; its deepest scored "info"), or null once cancelled.
  ask(record, ply, depth, onInfo = null) {
    if (!this.engine) this.begin();
    return new Promise((resolve) => {
      this.open.push({ resolve, info: null, onInfo });
      this.engine.send(positionLine(record, ply));
      this.engine.send(`go depth ${depth}`);
    });
  }

  begin() {
    const engine = this.createEngine();
    this.engine = engine;
    engine.onLine((line) => {
      if (engine === this.engine) this.heard(line);
    });
    engine.send('uci');
    engine.send('ucinewgame');
  }

  heard(line) {
    const question = this.open[0];
    if (!question) return;
    const best = parseBestmove(line);
    if (best !== null) {
      this.open.shift();
      question.resolve({ best: best === '0000' ? null : best, info: question.info });
      return;
    }
    const info = parseInfo(line);
    if (info) {
      question.info = info;
      if (question.onInfo) question.onInfo(info);
    }
  }

  get busy() {
    return this.open.length > 0;
  }

  cancel() {
    if (this.engine) this.engine.terminate();
    this.engine = null;
    for (const question of this.open.splice(0)) question.resolve(null);
  }
}
