// The page's end of the line channel to the engine, which runs in a Web
// Worker (engine-worker.js). Lines go both ways as the protocol has them;
// the engine reads them one at a time, and lines sent while it thinks wait.
export class Engine {
  constructor(workerUrl = 'engine-worker.js') {
    this.lineListeners = [];
    this.logRequests = [];
    this.worker = new Worker(workerUrl);
    this.worker.onmessage = ({ data }) => {
      if (data.type === 'line') {
        for (const listener of this.lineListeners) listener(data.text);
      } else if (data.type === 'log') {
        const resolve = this.logRequests.shift();
        if (resolve) resolve(data.bytes);
      } else if (data.type === 'stderr') {
        console.warn(`pelvorn: ${data.text}`);
      } else if (data.type === 'exit') {
        console.info(`pelvorn ended with status ${data.status}`);
      }
    };
  }

  // Called with every line of the engine's output, without its line end.
  onLine(listener) {
    this.lineListeners.push(listener);
  }

  send(line) {
    this.worker.postMessage({ type: 'line', text: line });
  }

  // The bytes of "pelvorn.log" once the engine has handled every line sent before.
  log() {
    return new Promise((resolve) => {
      this.logRequests.push(resolve);
      this.worker.postMessage({ type: 'log' });
    });
  }
}
