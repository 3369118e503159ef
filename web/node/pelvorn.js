#!/usr/bin/env node
// pelvorn under node: the engine, pelvorn-engine.js with its WebAssembly,
// runs in a worker thread with this process's standard output, error and
// working directory. This thread reads standard input for it and stays free
// for the signals, which end the program as they end the native one: at
// once, whatever the engine is doing, except while the engine holds them
// around a line it sends (pelvorn-channel.js).
'use strict';

const fs = require('fs');
const os = require('os');
const { Worker } = require('worker_threads');
const channel = require('./pelvorn-channel.js');

// The native program's statuses and diagnostics.
const SIGNALS = {
  SIGINT: { status: 9, text: 'pelvorn: ended by an interrupt signal (SIGINT)\n' },
  SIGTERM: { status: 13, text: 'pelvorn: ended by a termination signal (SIGTERM)\n' },
  SIGQUIT: { status: 15, text: 'pelvorn: ended by a quit signal (SIGQUIT)\n' },
};

const shared = channel.create();
for (const [name, { status, text }] of Object.entries(SIGNALS)) {
  process.on(name, () => {
    if (!channel.arrive(shared, os.constants.signals[name])) return;
    fs.writeSync(2, text);
    process.exit(status);
  });
}

// The engine beside this file: pelvorn.js starts pelvorn-engine.js.
const engine = new Worker(__filename.replace(/\.js$/, '-engine.js'), {
  argv: process.argv.slice(2),
  workerData: { pelvornChannel: shared },
});
engine.on('error', (error) => {
  fs.writeSync(2, `pelvorn: ${error && error.stack ? error.stack : error}\n`);
  process.exit(1);
});
engine.on('exit', (status) => process.exit(status));
channel.supply(shared, process.stdin);
