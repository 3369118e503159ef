// The engine's Web Worker (a classic one): the loader, the session and the
// WebAssembly sit beside it. Messages from the page: {type: 'line', text}.
'use strict';
importScripts('pelvorn-uci-web.js', 'session.js');

const wasm = fetch(new URL('pelvorn-uci-web.wasm', self.location.href)).then((response) => {
  if (!response.ok) throw new Error(`pelvorn-uci-web.wasm: ${response.status}`);
  return response.arrayBuffer();
});
// createPelvornUci is the loader's, pelvornSession the session's.
const send = pelvornSession(createPelvornUci, wasm.then((bytes) => new Uint8Array(bytes)), (message) => postMessage(message));
self.onmessage = ({ data }) => {
  if (data && data.type === 'line') send(String(data.text));
};
