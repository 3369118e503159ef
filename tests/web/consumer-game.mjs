// A short game through UCI lines, the same in node and in the browser: the
// engine plays both sides, the whole game sent in "position" before each
// "go" (some with clocks), then an analysis held until "stop", then "quit".
// Resolves with the lines sent and received (and how many of each came
// before the analysis), the moves, the analysis's move and the exit status.
export async function play(engine, plies) {
  const sent = [];
  const received = [];
  let seen = 0;
  let wake = null;
  engine.onLine((line) => {
    received.push(line);
    if (wake) wake();
  });
  const send = (line) => {
    sent.push(line);
    engine.send(line);
  };
  const next = async (prefix) => {
    for (;;) {
      while (seen < received.length) {
        const line = received[seen++];
        if (line.startsWith(prefix)) return line;
      }
      await new Promise((resolve) => { wake = resolve; });
      wake = null;
    }
  };
  // Lines sent before the engine has started wait for it.
  send('uci');
  send('isready');
  await next('uciok');
  await next('readyok');
  send('ucinewgame');
  const moves = [];
  const position = () => `position startpos${moves.length ? ` moves ${moves.join(' ')}` : ''}`;
  while (moves.length < plies) {
    send(position());
    send(moves.length % 3 === 1 ? `go wtime ${60000 - moves.length * 500} btime 60000 winc 100 binc 100` : 'go');
    const best = (await next('bestmove')).split(' ')[1];
    if (best === '0000') break;
    moves.push(best);
  }
  // An analysis, whose depth may depend on when "stop" comes: the lines up
  // to here are the ones to compare.
  const compared = { sent: sent.length, received: received.length };
  send(position());
  send('go infinite');
  send('stop');
  const analysis = (await next('bestmove')).split(' ')[1];
  send('quit');
  send('isready'); // after "quit": no answer
  const status = await engine.exited;
  return { sent, received, compared, moves, analysis, status };
}

// An engine ended in the middle of a count that would run for hours: it
// must be gone at once (node ends only when its worker has), and say so.
export async function abandon(engine) {
  const heard = [];
  engine.onLine((line) => heard.push(line));
  engine.send('uci');
  engine.send('position startpos');
  engine.send('go perft 9');
  await new Promise((resolve) => setTimeout(resolve, 300));
  engine.terminate();
  engine.send('isready'); // to an engine that has ended: nothing
  return { status: await engine.exited, heard };
}

// Engines that stop themselves, each at the line named (the exit probe's
// "range" and "stack"), with a line before and one after: their statuses
// and what they wrote.
export async function endings(createEngine, lines) {
  const ended = {};
  for (const line of lines) {
    const engine = createEngine();
    const heard = [];
    engine.onLine((text) => heard.push(text));
    engine.send(`before\n${line}\nafter`);
    ended[line] = { status: await engine.exited, heard };
  }
  return ended;
}
