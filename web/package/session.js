// The engine's side of the worker, the same in a browser's Web Worker
// (worker.js) and in a node worker thread (worker-node.cjs): it starts the
// engine from its loader and its WebAssembly, hands it the page's lines in
// order (those that come while it starts wait), and reports
//   {type: 'line', text}     one line the engine wrote
//   {type: 'stderr', text}   one line of its standard error
//   {type: 'exit', status}   the engine has ended ("quit")
//   {type: 'error', message} it could not start
'use strict';

function pelvornSession(createEngine, wasmBinary, post) {
  const waiting = [];
  let engine = null;
  let ended = false;
  const handle = (line) => {
    if (ended) return;
    if (engine.ccall('pelvorn_uci_line', 'number', ['string'], [line]) === 0) {
      ended = true;
      post({ type: 'exit', status: 0 });
    }
  };
  Promise.resolve(wasmBinary)
    .then((bytes) => createEngine({
      wasmBinary: bytes,
      pelvornLine: (text) => post({ type: 'line', text }),
      print: (text) => post({ type: 'stderr', text }),
      printErr: (text) => post({ type: 'stderr', text }),
    }))
    .then((started) => {
      engine = started;
      waiting.splice(0).forEach(handle);
    }, (error) => {
      ended = true;
      post({ type: 'error', message: `the engine did not start: ${error && error.message ? error.message : error}` });
    });
  return (line) => {
    if (engine) handle(line);
    else waiting.push(line);
  };
}

if (typeof module === 'object' && module.exports) module.exports = pelvornSession;
