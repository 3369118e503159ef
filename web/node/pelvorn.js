#!/usr/bin/env node
// pelvorn under node: the engine, pelvorn-engine.js with its WebAssembly,
// runs in a worker thread with this process's standard streams and working
// directory. This thread stays free for the signals, which end the program
// at once, whatever the engine is doing, as they end the native one.
'use strict';

const fs = require('fs');
const { Worker } = require('worker_threads');

// The native program's statuses and diagnostics.
const SIGNALS = {
  SIGINT: { status: 9, text: 'pelvorn: ended by an interrupt signal (SIGINT)\n' },
  SIGTERM: { status: 13, text: 'pelvorn: ended by a termination signal (SIGTERM)\n' },
  SIGQUIT: { status: 15, text: 'pelvorn: ended by a quit signal (SIGQUIT)\n' },
};
for (const [name, { status, text }] of Object.entries(SIGNALS)) {
  process.on(name, () => {
    fs.writeSync(2, text);
    process.exit(status);
  });
}

// The engine beside this file: pelvorn.js starts pelvorn-engine.js.
const engine = new Worker(__filename.replace(/\.js$/, '-engine.js'), { argv: process.argv.slice(2) });
engine.on('error', (error) => {
  fs.writeSync(2, `pelvorn: ${error && error.stack ? error.stack : error}\n`);
  process.exit(1);
});
engine.on('exit', (status) => process.exit(status));
