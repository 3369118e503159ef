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
  // The line goes to the engine through its heap, which holds any length
  // (the stack, where ccall would put it, holds a few MiB).
  const handle = (line) => {
    if (ended) return;
    const size = engine.lengthBytesUTF8(line) + 1;
    const address = engine._malloc(size);
    if (address === 0) {
      post({ type: 'stderr', text: `pelvorn-uci: no memory for a line of ${size - 1} bytes; ignored` });
      return;
    }
    engine.stringToUTF8(line, address, size);
    const going = engine._pelvorn_uci_line(address);
    engine._free(address);
    if (going === 0) {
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
