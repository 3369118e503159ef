// The engine's side of the worker, the same in a browser's Web Worker
// (worker.js) and in a node worker thread (worker-node.cjs): it starts the
// engine from its loader and its WebAssembly, hands it the page's lines in
// order (those that come while it starts wait), and reports
//   {type: 'line', text}     one line the engine wrote
//   {type: 'stderr', text}   one line of its standard error
//   {type: 'exit', status}   the engine has ended: 0 after "quit", else its exit status
//   {type: 'error', message} it could not start, or broke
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
    let going;
    try {
      going = engine._pelvorn_uci_line(address);
    } catch (error) {
      // The engine stopped itself (a failed table check ends it with status
      // 6, after its diagnostic on standard error), or broke.
      ended = true;
      if (error && error.name === 'ExitStatus') post({ type: 'exit', status: error.status });
      else post({ type: 'error', message: `the engine failed: ${error && error.message ? error.message : error}` });
      return;
    }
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
      // What the engine writes through the C library reaches standard
      // output as well (the native program's last line before a full move
      // stack ends it).
      print: (text) => post({ type: 'line', text }),
      printErr: (text) => post({ type: 'stderr', text }),
      // An exit unwinds to the call above, wherever the engine stands.
      quit: (status, toThrow) => { throw toThrow; },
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
