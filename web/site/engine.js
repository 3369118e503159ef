// The page's end of the line channel to one engine, which runs in a Web
// Worker (engine-worker.js). Lines go both ways as the protocol has them;
// the engine reads them one at a time, and lines sent while it thinks wait.
// The page starts an engine afresh for every game, as a GUI starts its
// engine, and ends the old one with stop(): nothing of it is heard again.
export class Engine {
  constructor(onLine, workerUrl = 'engine-worker.js') {
    this.onLine = onLine;
    this.logRequests = [];
    this.stopped = false;
    this.worker = new Worker(workerUrl);
    this.worker.onmessage = ({ data }) => {
      if (this.stopped) return;
      if (data.type === 'line') {
        this.onLine(data.text);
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

  send(line) {
    if (!this.stopped) this.worker.postMessage({ type: 'line', text: line });
  }

  // The bytes of "pelvorn.log" once the engine has handled every line sent before.
  log() {
    return new Promise((resolve) => {
      if (this.stopped) {
        resolve(new Uint8Array(0));
        return;
      }
      this.logRequests.push(resolve);
      this.worker.postMessage({ type: 'log' });
    });
  }

  stop() {
    this.stopped = true;
    this.worker.terminate();
    for (const resolve of this.logRequests.splice(0)) resolve(new Uint8Array(0));
  }
}
