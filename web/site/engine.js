// An engine for the page: pelvorn-uci in a Web Worker of its own (the
// package's browser side, laid out in uci/), spoken to in UCI lines. The
// worker's address names its role ("game" or "advisor": hints, the
// engine's view, analysis), which the worker itself ignores, so that the
// two tell apart in the browser's tools.
import { createEngine } from './uci/index.mjs';

export function openEngine(role) {
  return createEngine({ workerUrl: new URL(`./uci/worker.js?${role}`, import.meta.url) });
}
