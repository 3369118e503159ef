// The node side of the consumer test, run where the package is installed:
//   node play.mjs play PLIES   a game, then an engine ended in a long count
//   node play.mjs probe        the exit probe's endings
// Writes the results as JSON.
import { createEngine } from 'pelvorn-uci';
import { abandon, endings, play } from './game.mjs';

let result;
if (process.argv[2] === 'play') {
  const played = await play(createEngine(), Number(process.argv[3]));
  const started = Date.now();
  result = { ...played, abandoned: await abandon(createEngine()), started };
} else {
  result = await endings(createEngine, ['range', 'stack']);
}
process.stdout.write(JSON.stringify(result));
