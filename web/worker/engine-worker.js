// The engine's Web Worker: runs pelvorn-web.js, the engine compiled to
// WebAssembly, and carries protocol lines between it and the page, as a
// pipe carries them between an engine and its GUI.
//   page to worker: {type: 'line', text}   one command line
//                   {type: 'end'}          the end of input; the engine ends as it does at "quit"
//                   {type: 'log'}          asks for "pelvorn.log" once the engine has handled
//                                          every line sent before and waits for more
//   worker to page: {type: 'line', text}   one line of the engine's standard output
//                   {type: 'stderr', text} one line of its standard error
//                   {type: 'log', bytes}   the log's bytes (a Uint8Array)
//                   {type: 'exit', status} the engine has ended
'use strict';

const encoder = new TextEncoder();
let unread = new Uint8Array(0); // bytes sent by the page that the engine has not read yet
let ended = false;
let wake = null; // resolves the engine's waiting read
let exited = false;
let logRequests = 0;

function append(bytes) {
  const joined = new Uint8Array(unread.length + bytes.length);
  joined.set(unread);
  joined.set(bytes, unread.length);
  unread = joined;
}

self.Module = {
  print: (text) => postMessage({ type: 'line', text }),
  printErr: (text) => postMessage({ type: 'stderr', text }),
  onExit: (status) => {
    exited = true;
    postMessage({ type: 'exit', status });
    answerLogRequests();
  },
  // The engine's read (worker/main.cpp): up to `size` bytes into its memory
  // at `address` once there are any; 0 after the end of input. The engine
  // reads only when it has handled every command before, so that is when
  // the log is complete.
  pelvornRead: async (address, size) => {
    while (unread.length === 0 && !ended) {
      answerLogRequests();
      await new Promise((resolve) => { wake = resolve; });
    }
    const count = Math.min(size, unread.length);
    self.Module.HEAPU8.set(unread.subarray(0, count), address);
    unread = unread.subarray(count);
    return count;
  },
};

function answerLogRequests() {
  for (; logRequests > 0; logRequests--) {
    let bytes;
    try {
      bytes = self.Module.FS.readFile('pelvorn.log');
    } catch (error) {
      bytes = new Uint8Array(0);
    }
    postMessage({ type: 'log', bytes }, [bytes.buffer]);
  }
}

self.onmessage = ({ data }) => {
  if (data.type === 'line') {
    append(encoder.encode(data.text + '\n'));
  } else if (data.type === 'end') {
    ended = true;
  } else if (data.type === 'log') {
    logRequests++;
    if (exited || (wake && unread.length === 0)) answerLogRequests();
    return;
  }
  const resume = wake;
  wake = null;
  if (resume) resume();
};

importScripts('pelvorn-web.js');
