// pelvorn-uci: the pelvorn chess engine as WebAssembly in a worker, spoken
// to in UCI lines. The same API in the browser (a Web Worker) and in node
// (a worker thread).

export interface EngineOptions {
  /**
   * Browser only: where worker.js lies, when a bundler has moved the
   * package's files. pelvorn-uci-web.js, session.js and pelvorn-uci-web.wasm
   * must lie beside it. Default: beside this module.
   */
  workerUrl?: string | URL;
}

export interface Engine {
  /**
   * Sends UCI lines to the engine: one line, or several separated by line
   * feeds (a final line feed is optional). Lines sent while the engine starts
   * or searches wait their turn. After the engine has ended, does nothing.
   */
  send(text: string): void;

  /**
   * Calls `listener` with every line the engine writes from now on, without
   * its line feed, in order. Returns a function that removes the listener.
   */
  onLine(listener: (line: string) => void): () => void;

  /**
   * Settles when the engine has ended: resolves with 0 after "quit", with
   * null after terminate(), with the exit status if the engine stopped itself
   * (6: a failed table check, after a diagnostic on the console); rejects if
   * the engine could not start.
   */
  readonly exited: Promise<number | null>;

  /** Ends the engine and its worker at once, in the middle of a search too. */
  terminate(): void;
}

/** Starts an engine in a worker of its own. */
export function createEngine(options?: EngineOptions): Engine;
