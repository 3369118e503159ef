// What the web tests share: a seeded random source, an engine process
// whose output is kept byte for byte, and headless Chromium.
'use strict';

const { spawn } = require('child_process');
const fs = require('fs');
const path = require('path');

class Fault extends Error {}

// mulberry32, as in the soak.
function makeRng(seed) {
  let state = seed >>> 0;
  const next = () => {
    state = (state + 0x6d2b79f5) >>> 0;
    let t = state;
    t = Math.imul(t ^ (t >>> 15), t | 1);
    t ^= t + Math.imul(t ^ (t >>> 7), t | 61);
    return ((t ^ (t >>> 14)) >>> 0) / 4294967296;
  };
  next.chance = (p) => next() < p;
  next.pick = (list) => list[Math.floor(next() * list.length)];
  return next;
}

// One engine process in a directory of its own. Output is kept as raw bytes
// (latin1 keeps every byte); lines are offered to the game as they come.
class Engine {
  constructor(binary, dir, args = []) {
    this.out = '';
    this.err = '';
    this.pending = '';
    this.lines = [];
    this.wake = null;
    this.sent = [];
    this.proc = spawn(binary, args, { cwd: dir, stdio: ['pipe', 'pipe', 'pipe'] });
    this.proc.stdout.setEncoding('latin1');
    this.proc.stderr.setEncoding('latin1');
    this.proc.stdout.on('data', (chunk) => {
      this.out += chunk;
      const parts = (this.pending + chunk).split('\n');
      this.pending = parts.pop();
      this.lines.push(...parts);
      this.notify();
    });
    this.proc.stderr.on('data', (chunk) => { this.err += chunk; });
    this.proc.stdin.on('error', () => {});
    this.exit = null;
    this.closed = new Promise((resolve) => {
      this.proc.on('close', (code, signal) => {
        this.exit = { code, signal };
        this.notify();
        resolve(this.exit);
      });
    });
  }

  notify() {
    const wake = this.wake;
    this.wake = null;
    if (wake) wake();
  }

  send(text) {
    this.sent.push(text);
    this.proc.stdin.write(text + '\n', 'latin1');
  }

  // The next line that starts with one of the prefixes; others are passed over.
  async lineStarting(prefixes, what, seconds = 60) {
    const deadline = Date.now() + seconds * 1000;
    for (;;) {
      while (this.lines.length > 0) {
        const line = this.lines.shift();
        if (prefixes.some((p) => line.startsWith(p))) return line;
      }
      if (this.exit) throw new Fault(`the engine ended while ${what} was awaited (${describe(this.exit)})`);
      const left = deadline - Date.now();
      if (left <= 0) throw new Fault(`no ${what} within ${seconds} s`);
      await new Promise((resolve) => {
        const timer = setTimeout(resolve, left);
        this.wake = () => { clearTimeout(timer); resolve(); };
      });
    }
  }

  async finish(seconds = 60) {
    this.proc.stdin.end();
    let timer;
    const exit = await Promise.race([this.closed,
      new Promise((resolve) => { timer = setTimeout(() => resolve(null), seconds * 1000); })]);
    clearTimeout(timer);
    if (!exit) {
      this.proc.kill('SIGKILL');
      throw new Fault(`the engine did not end within ${seconds} s of the end of its input`);
    }
    return exit;
  }
}

// The first chromium on PATH, unless named.
function findChromium(named) {
  if (named) return named;
  for (const dir of (process.env.PATH || '').split(':')) {
    for (const name of ['chromium', 'chromium-browser']) {
      const file = path.join(dir, name);
      try {
        fs.accessSync(file, fs.constants.X_OK);
        return file;
      } catch (error) { /* next */ }
    }
  }
  throw new Fault('no chromium on PATH');
}

// Headless Chromium through playwright-core's `chromium`, with the network
// closed: no background traffic, no first-run work. The sandbox stays on,
// except as root, where it cannot start.
function launchChromium(chromium, named) {
  return chromium.launch({
    executablePath: findChromium(named),
    chromiumSandbox: !(process.getuid && process.getuid() === 0),
    args: ['--disable-background-networking', '--disable-component-update', '--disable-sync', '--no-first-run',
      '--disable-gpu'],
  });
}

function describe(exit) {
  return exit.signal ? `killed by ${exit.signal}` : `status ${exit.code}`;
}

module.exports = { Engine, Fault, describe, launchChromium, makeRng };
