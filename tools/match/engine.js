// One chess engine process for one game, spoken to over XBoard (protocol 2)
// or UCI. The game loop asks it for moves and tells it the opponent's; every
// failure of the engine (it ends, it hangs, it says nothing) rejects with an
// EngineFault, which the game turns into a loss for that engine.
'use strict';

const { spawn } = require('child_process');
const fs = require('fs');
const path = require('path');
const readline = require('readline');
const { performance } = require('perf_hooks');

class EngineFault extends Error {
  constructor(message, termination) {
    super(message);
    this.termination = termination; // the PGN Termination tag for the loss
  }
}

// Setup: { name, cmd, args, proto: 'xboard'|'uci', options: [[name, value]],
// init: [lines], movetime, depth, nodes, tc: { text, base, increment } (ms),
// timeout (ms a move), startTimeout }.
class Engine {
  constructor(setup, dir) {
    this.setup = setup;
    this.dir = dir;
    this.proto = setup.proto;
    this.features = {};
    this.waiters = new Set();
    this.moves = []; // moves received and not yet taken by the game
    this.claims = []; // results or resignations the engine announced
    this.judged = 0; // how many of them the game has seen
    // For the clock: when the engine was last asked to move, and when a move
    // or claim last came (performance.now(), ms).
    this.askedAt = null;
    this.answeredAt = null;
    this.exited = null;
    this.idName = null;
    this.born = Date.now();
    this.transcript = fs.createWriteStream(path.join(dir, 'transcript.txt'));
  }

  start() {
    const setup = this.setup;
    this.child = spawn(setup.cmd, setup.args, { cwd: this.dir, stdio: ['pipe', 'pipe', 'pipe'] });
    Engine.live.add(this);
    this.child.on('error', (error) => this.ended(`could not be started: ${error.message}`));
    this.child.on('exit', (code, signal) =>
      this.ended(signal ? `crashed: ended by ${signal}` : `ended with status ${code}`));
    // A pipe the engine has closed must not end the runner.
    this.child.stdin.on('error', () => {});
    readline.createInterface({ input: this.child.stdout }).on('line', (line) => this.received(line));
    this.child.stderr.pipe(fs.createWriteStream(path.join(this.dir, 'stderr.txt')));
  }

  ended(reason) {
    if (this.exited) return;
    Engine.live.delete(this);
    this.exited = reason;
    this.log(`** ${reason}`);
    this.notify();
  }

  log(line) {
    const seconds = ((Date.now() - this.born) / 1000).toFixed(3);
    if (!this.transcript.writableEnded) this.transcript.write(`${seconds} ${line}\n`);
  }

  send(line) {
    this.log(`-> ${line}`);
    if (!this.exited && this.child.stdin.writable) this.child.stdin.write(`${line}\n`);
  }

  received(line) {
    this.log(`<- ${line}`);
    line = line.trim();
    if (this.proto === 'uci') {
      let match;
      if ((match = /^id name (.+)$/.exec(line))) this.idName = match[1];
      else if ((match = /^bestmove\s+(\S+)/.exec(line))) this.answered(this.moves, match[1]);
      else if (line === 'uciok') this.features.uciok = true;
      else if (line === 'readyok') this.features.readyok = (this.features.readyok || 0) + 1;
    } else {
      this.xboardLine(line);
    }
    this.notify();
  }

  answered(list, item) {
    this.answeredAt = performance.now();
    list.push(item);
  }

  xboardLine(line) {
    let match;
    if (line.startsWith('feature ')) {
      // name=value pairs; a value is a bare word or a double-quoted string.
      const pattern = /(\w+)=("([^"]*)"|\S+)/g;
      const answers = [];
      while ((match = pattern.exec(line))) {
        const name = match[1];
        const value = match[3] !== undefined ? match[3] : match[2];
        this.features[name] = value;
        if (name === 'done') continue;
        answers.push(`${XBOARD_FEATURES.has(name) ? 'accepted' : 'rejected'} ${name}`);
      }
      for (const answer of answers) this.send(answer);
    } else if ((match = /^move\s+(\S+)/.exec(line)) || (match = /^\d+\s*\.\s*\.\.\.\s*(\S+)/.exec(line))) {
      this.answered(this.moves, match[1]);
    } else if ((match = /^pong\s+(\S+)/.exec(line))) {
      this.features.pong = match[1];
    } else if (/^resign\b/.test(line)) {
      this.answered(this.claims, 'resign');
    } else if ((match = /^(1-0|0-1|1\/2-1\/2)(\s.*)?$/.exec(line))) {
      this.answered(this.claims, line);
    } else if (/^(Illegal move|Error)/i.test(line)) {
      this.complaint = line;
    }
  }

  // Resolves with check()'s first defined value; rejects when the engine ends
  // or time runs out first (never, without MS). cancel() gives up waiting.
  wait(check, ms, what) {
    let waiter;
    const promise = new Promise((resolve, reject) => {
      waiter = { check, resolve, reject };
      if (ms !== undefined) {
        waiter.timer = setTimeout(() => {
          this.waiters.delete(waiter);
          reject(new EngineFault(`${what} within ${ms / 1000} s`, 'time forfeit'));
        }, ms);
      }
      this.waiters.add(waiter);
    });
    promise.cancel = () => this.settle(waiter);
    this.notify();
    return promise;
  }

  // The latest result or resignation, as { claim }, when the game has not
  // seen it yet.
  unjudgedClaim() {
    if (this.claims.length <= this.judged) return undefined;
    this.judged = this.claims.length;
    return { claim: this.claims[this.claims.length - 1] };
  }

  // Resolves with a claim the engine sends while the other side thinks: one
  // that came right after its move, say. cancel() ends the watch; an engine
  // that ends leaves it pending, as its fault is the other side's concern.
  watchClaims() {
    const waiting = this.wait(() => this.unjudgedClaim());
    const watch = waiting.catch(() => new Promise(() => {}));
    watch.cancel = waiting.cancel;
    return watch;
  }

  notify() {
    for (const waiter of [...this.waiters]) {
      const value = waiter.check();
      if (value !== undefined) {
        this.settle(waiter);
        waiter.resolve(value);
      } else if (this.exited) {
        this.settle(waiter);
        waiter.reject(new EngineFault(this.exited, 'abandoned'));
      }
    }
  }

  settle(waiter) {
    clearTimeout(waiter.timer);
    this.waiters.delete(waiter);
  }

  get name() {
    return this.setup.name || this.features.myname || this.idName || path.basename(this.setup.cmd);
  }

  async handshake() {
    const startTimeout = this.setup.startTimeout;
    if (this.proto === 'uci') {
      this.send('uci');
      await this.wait(() => this.features.uciok, startTimeout, 'no "uciok"');
      for (const [name, value] of this.setup.options) this.send(`setoption name ${name} value ${value}`);
      for (const line of this.setup.init) this.send(line);
      await this.ready();
      return;
    }
    this.send('xboard');
    this.send('protover 2');
    // An engine that sends "feature done=0" takes as long as it needs; one that
    // sends no "done" within two seconds is an old one and is taken as it is.
    const done = await this.wait(() => this.features.done, 2000, 'no "feature done"').catch((fault) => {
      if (this.exited) throw fault;
      return undefined;
    });
    if (done === '0') await this.wait(() => (this.features.done === '1' ? true : undefined), startTimeout, 'no "feature done=1"');
    for (const [name, value] of this.setup.options) this.send(`option ${name}=${value}`);
    for (const line of this.setup.init) this.send(line);
  }

  async ready() {
    if (this.proto === 'uci') {
      const count = (this.features.readyok || 0) + 1;
      this.send('isready');
      await this.wait(() => ((this.features.readyok || 0) >= count ? true : undefined),
        this.setup.startTimeout, 'no "readyok"');
    } else if (this.features.ping === '1') {
      this.pings = (this.pings || 0) + 1;
      const token = String(this.pings);
      this.send(`ping ${token}`);
      await this.wait(() => (this.features.pong === token ? true : undefined),
        this.setup.startTimeout, `no "pong ${token}"`);
    }
  }

  // The game so far: the opening's moves, coordinate and SAN.
  async newGame(moves) {
    this.started = false;
    if (this.proto === 'uci') {
      this.send('ucinewgame');
      await this.ready();
      return;
    }
    this.send('new');
    this.send('easy');
    if (this.setup.depth !== undefined) this.send(`sd ${this.setup.depth}`);
    if (this.setup.movetime !== undefined) this.send(`st ${Math.max(1, Math.round(this.setup.movetime / 1000))}`);
    if (this.setup.tc) {
      const seconds = Math.round(this.setup.tc.base / 1000);
      const base = `${Math.floor(seconds / 60)}:${String(seconds % 60).padStart(2, '0')}`;
      this.send(`level 0 ${base} ${this.setup.tc.increment / 1000}`);
    }
    this.send('force');
    for (const move of moves) this.sendMove(move);
    await this.ready();
  }

  sendMove(move) {
    const text = this.features.san === '1' ? move.san : move.lan;
    this.send(this.features.usermove === '1' ? `usermove ${text}` : text);
  }

  // The opponent has played MOVE. An XBoard engine that has had its "go"
  // starts thinking on it at once, so it hears the clocks (CLOCK, as for
  // think) first.
  opponentMoved(move, clock) {
    if (this.proto !== 'xboard') return;
    if (!this.started) {
      this.sendMove(move);
      return;
    }
    this.sendClocks(clock);
    this.sendMove(move);
    this.askedAt = performance.now();
  }

  // XBoard's "time" and "otim", in centiseconds, of the sides with a clock.
  sendClocks(clock) {
    const centiseconds = (ms) => Math.max(0, Math.floor(ms / 10));
    const other = clock.side === 'w' ? 'b' : 'w';
    if (clock[clock.side] !== undefined) this.send(`time ${centiseconds(clock[clock.side])}`);
    if (clock[other] !== undefined) this.send(`otim ${centiseconds(clock[other])}`);
  }

  // UCI's "go" with the limits of the setup and the clocks of CLOCK.
  goLine(clock) {
    const setup = this.setup;
    const words = ['go'];
    for (const side of ['w', 'b']) if (clock[side] !== undefined) words.push(`${side}time ${Math.max(0, Math.round(clock[side]))}`);
    for (const side of ['w', 'b']) if (clock[side] !== undefined) words.push(`${side}inc ${Math.round(clock[`${side}inc`])}`);
    if (setup.depth !== undefined) words.push(`depth ${setup.depth}`);
    else if (setup.nodes !== undefined) words.push(`nodes ${setup.nodes}`);
    else if (words.length === 1) words.push(`movetime ${setup.movetime !== undefined ? setup.movetime : 1000}`);
    return words.join(' ');
  }

  // The engine's next move as it wrote it. MOVES: the game from the start;
  // CLOCK: { side, w, b, winc, binc } in ms, the clocks of the sides that
  // have one; MS: how long to wait (the setup's timeout without it).
  async think(moves, clock = { side: 'w' }, ms = this.setup.timeout) {
    if (this.moves.length > 0) {
      throw new EngineFault(`moved out of turn (${this.moves[0]})`, 'rules infraction');
    }
    if (this.proto === 'uci') {
      this.send(moves.length ? `position startpos moves ${moves.map((m) => m.lan).join(' ')}` : 'position startpos');
      this.send(this.goLine(clock));
      this.askedAt = performance.now();
    } else if (!this.started) {
      this.started = true;
      this.sendClocks(clock);
      this.send('go');
      this.askedAt = performance.now();
    }
    return this.wait(() => (this.moves.length > 0 ? this.moves.shift() : this.unjudgedClaim()),
      ms, 'no move');
  }

  // Ends the process: "quit", then SIGKILL for one that stays.
  async stop(result, reason) {
    if (!this.child) return;
    if (!this.exited) {
      if (this.proto === 'xboard' && result) this.send(`result ${result} {${reason}}`);
      this.send('quit');
      await new Promise((resolve) => {
        const timer = setTimeout(resolve, 1000);
        this.child.once('exit', () => { clearTimeout(timer); resolve(); });
        if (this.exited) { clearTimeout(timer); resolve(); }
      });
      if (!this.exited) {
        this.child.kill('SIGKILL');
        await new Promise((resolve) => (this.exited ? resolve() : this.child.once('exit', resolve)));
      }
    }
    await new Promise((resolve) => this.transcript.end(resolve));
  }

  kill() {
    if (this.child && !this.exited) this.child.kill('SIGKILL');
  }
}

// The engines running now, for the runner to end when it is interrupted.
Engine.live = new Set();

// The XBoard features this runner honours or has no need to act on.
const XBOARD_FEATURES = new Set(['ping', 'setboard', 'playother', 'san', 'usermove', 'time', 'draw', 'sigint',
  'sigterm', 'reuse', 'analyze', 'myname', 'variants', 'colors', 'ics', 'name', 'pause', 'nps', 'debug', 'memory',
  'smp', 'egt', 'option', 'exclude', 'setscore', 'highlight', 'done']);

module.exports = { Engine, EngineFault };
