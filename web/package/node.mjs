// pelvorn-uci in node: the engine in a worker thread, spoken to in UCI lines.
import { Worker } from 'node:worker_threads';
import { connect } from './engine.mjs';

export function createEngine() {
  const worker = new Worker(new URL('./worker-node.cjs', import.meta.url));
  return connect({
    post: (message) => worker.postMessage(message),
    listen: (handler) => {
      worker.on('message', handler);
      worker.on('error', (error) => handler({ type: 'error', message: error.message }));
    },
    terminate: () => { worker.terminate(); },
  });
}
