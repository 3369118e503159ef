// The page's side of the engine, over a port to its worker:
//   {post(message), listen(handler), terminate()}
// Lines go out one message each; the engine's come back to every listener,
// and its standard error (a diagnostic before it stops) to the console.

export function connect(port) {
  const listeners = new Set();
  let over = false;
  let settle;
  const exited = new Promise((resolve, reject) => { settle = { resolve, reject }; });
  const end = () => {
    over = true;
    listeners.clear();
    port.terminate();
  };
  port.listen((message) => {
    if (over || !message) return;
    if (message.type === 'line') {
      for (const listener of [...listeners]) listener(message.text);
    } else if (message.type === 'stderr') {
      console.warn(`pelvorn-uci: ${message.text}`);
    } else if (message.type === 'exit') {
      end();
      settle.resolve(message.status);
    } else if (message.type === 'error') {
      end();
      settle.reject(new Error(message.message));
    }
  });
  return {
    send(text) {
      if (over) return;
      const lines = String(text).split(/\r?\n/);
      if (lines.length > 1 && lines[lines.length - 1] === '') lines.pop();
      for (const line of lines) port.post({ type: 'line', text: line });
    },
    onLine(listener) {
      listeners.add(listener);
      return () => { listeners.delete(listener); };
    },
    exited,
    terminate() {
      if (over) return;
      end();
      settle.resolve(null);
    },
  };
}
