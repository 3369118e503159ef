// pelvorn-uci in the browser: the engine in a Web Worker, spoken to in UCI lines.
import { connect } from './engine.mjs';

export function createEngine({ workerUrl = new URL('./worker.js', import.meta.url) } = {}) {
  const worker = new Worker(workerUrl);
  return connect({
    post: (message) => worker.postMessage(message),
    listen: (handler) => {
      worker.onmessage = ({ data }) => handler(data);
      worker.onerror = (event) => handler({ type: 'error', message: event.message || 'the worker failed to start' });
    },
    terminate: () => worker.terminate(),
  });
}
