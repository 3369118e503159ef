// The engine in a node worker thread: as worker.js, with the thread's port.
'use strict';
const fs = require('fs');
const path = require('path');
const { parentPort } = require('worker_threads');
const createPelvornUci = require('./pelvorn-uci-web.js');
const pelvornSession = require('./session.js');

const wasm = fs.promises.readFile(path.join(__dirname, 'pelvorn-uci-web.wasm'));
const send = pelvornSession(createPelvornUci, wasm, (message) => parentPort.postMessage(message));
parentPort.on('message', (data) => {
  if (data && data.type === 'line') send(String(data.text));
});
