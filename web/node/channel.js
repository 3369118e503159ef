// What the launcher's main thread (pelvorn.js) shares with the engine in its
// worker thread (channel.cpp), so that the signals end the program as they
// end the native one:
// - standard input: the main thread reads it without blocking and hands the
//   bytes over through shared memory, where the engine waits for them with
//   Atomics.wait. A worker blocked in a read of its own could not be ended:
//   process.exit() waits for the worker, and the worker for its read.
// - the signal hold: while the engine's sigprocmask() holds SIGINT, SIGTERM
//   and SIGQUIT, a signal that reaches the main thread is recorded for the
//   engine to take as it restores its mask; at any other moment the main
//   thread ends the program at once.
'use strict';

// The hold, one word. The main thread changes it by compareExchange alone,
// from FREE to ENDING or from HELD to PENDING; the engine from FREE to HELD
// and back, and from PENDING, which only the engine leaves, to ENDING.
const FREE = 0; // nothing held: a signal ends the program at once
const HELD = 1; // held by the engine
const ENDING = 2; // a signal is ending the program: the engine must not go on writing
const PENDING = 3; // held, and a signal came; its number is in SIGNAL already

// The words of the control array. HEAD and TAIL count the bytes that the
// main thread has put in and the engine has taken out, modulo 2^32; CHANGES
// moves on at every change of HEAD or ENDED, and the engine waits on it.
const STATE = 0;
const SIGNAL = 1;
const HEAD = 2;
const TAIL = 3;
const ENDED = 4;
const CHANGES = 5;
const WORDS = 6;

// As much unread input as a pipe holds; the main thread stops reading there.
const CAPACITY = 65536;

function create() {
  return { control: new SharedArrayBuffer(WORDS * 4), input: new SharedArrayBuffer(CAPACITY) };
}

// ---- The main thread ----------------------------------------------------------

// Moves the bytes of `stream` into the channel as they come, and its end
// (or an error, which ends a native read as well) after the last of them.
function supply(shared, stream) {
  const control = new Int32Array(shared.control);
  const input = new Uint8Array(shared.input);
  const waiting = [];
  let ended = false;
  let stalled = false;
  const pump = () => {
    let head = Atomics.load(control, HEAD);
    let tail = 0;
    while (waiting.length > 0) {
      tail = Atomics.load(control, TAIL);
      const room = CAPACITY - ((head - tail) >>> 0);
      if (room === 0) break;
      const chunk = waiting[0];
      const count = Math.min(room, chunk.length, CAPACITY - (head >>> 0) % CAPACITY);
      input.set(chunk.subarray(0, count), (head >>> 0) % CAPACITY);
      head = (head + count) | 0;
      if (count === chunk.length) waiting.shift();
      else waiting[0] = chunk.subarray(count);
    }
    Atomics.store(control, HEAD, head);
    if (ended && waiting.length === 0) Atomics.store(control, ENDED, 1);
    Atomics.add(control, CHANGES, 1);
    Atomics.notify(control, CHANGES);
    if (waiting.length === 0) {
      if (stalled) stream.resume();
      stalled = false;
      return;
    }
    // Full: read on once the engine has taken some (or already has).
    if (!stalled) stream.pause();
    stalled = true;
    const taken = Atomics.waitAsync(control, TAIL, tail);
    if (taken.async) taken.value.then(pump);
    else setImmediate(pump);
  };
  stream.on('data', (chunk) => {
    waiting.push(chunk);
    if (!stalled) pump();
  });
  const end = () => {
    if (ended) return;
    ended = true;
    if (!stalled) pump();
  };
  stream.on('end', end);
  stream.on('error', end);
}

// A signal has come: true when it is to end the program now, false when the
// engine holds it (and takes it as it lets go) or another signal has
// decided the end already.
function arrive(shared, signalNumber) {
  const control = new Int32Array(shared.control);
  for (;;) {
    const state = Atomics.load(control, STATE);
    if (state === FREE) {
      if (Atomics.compareExchange(control, STATE, FREE, ENDING) === FREE) return true;
    } else if (state === HELD) {
      Atomics.store(control, SIGNAL, signalNumber);
      if (Atomics.compareExchange(control, STATE, HELD, PENDING) === HELD) return false;
    } else {
      return false;
    }
  }
}

// ---- The engine's thread ----------------------------------------------------------

function engineSide(shared) {
  const control = new Int32Array(shared.control);
  const input = new Uint8Array(shared.input);
  return {
    // Fills `target` with what has come, waiting until something has;
    // 0 at the end of the input, as read() gives.
    read(target) {
      if (target.length === 0) return 0;
      for (;;) {
        const changes = Atomics.load(control, CHANGES);
        const tail = Atomics.load(control, TAIL);
        const count = Math.min(target.length, (Atomics.load(control, HEAD) - tail) >>> 0);
        if (count > 0) {
          const at = (tail >>> 0) % CAPACITY;
          const first = Math.min(count, CAPACITY - at);
          target.set(input.subarray(at, at + first));
          target.set(input.subarray(0, count - first), first);
          Atomics.store(control, TAIL, (tail + count) | 0);
          Atomics.notify(control, TAIL);
          return count;
        }
        if (Atomics.load(control, ENDED) === 1) return 0;
        Atomics.wait(control, CHANGES, changes);
      }
    },

    // The engine holds the signals. When one is ending the program already,
    // it waits here until the main thread's exit ends this thread.
    hold() {
      while (Atomics.compareExchange(control, STATE, FREE, HELD) === ENDING) Atomics.wait(control, STATE, ENDING);
    },

    // The engine lets go: the number of the signal that came meanwhile, now
    // the engine's to take, or 0.
    release() {
      if (Atomics.compareExchange(control, STATE, HELD, FREE) !== PENDING) return 0;
      Atomics.store(control, STATE, ENDING);
      return Atomics.load(control, SIGNAL);
    },

    // The engine took the signal and goes on (its handler returned).
    resume() {
      Atomics.store(control, STATE, FREE);
    },
  };
}

module.exports = { create, supply, arrive, engineSide };
