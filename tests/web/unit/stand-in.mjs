// A stand-in for the page's engine worker: it keeps the lines it is sent,
// and `say(line)` is its output. Each one made is pushed onto `engines`.
export function standIn(engines) {
  const engine = {
    sent: [], terminated: false, listeners: [],
    send(line) { this.sent.push(line); },
    onLine(listener) { this.listeners.push(listener); },
    say(line) { for (const listener of this.listeners) listener(line); },
    terminate() { this.terminated = true; },
  };
  engines.push(engine);
  return engine;
}
