#!/usr/bin/env node
// Joins the PGNs of a match's shards (match.js --shard K/N) into one, the
// games in the order of their numbers, and prints the first engine's score
// over them as the runner would.
//
//   node merge.js --out FILE --from SHARD.pgn...
//
// The shards must be of one match: one event, and each engine with the same
// settings in every game. A game number found twice stops the merge.
'use strict';

const fs = require('fs');
const { readArgs } = require('../args');
const { readGames } = require('./pgn');
const { Tally } = require('./tally');

const options = readArgs(process.argv.slice(2), {
  program: 'merge', usage: 'node merge.js --out FILE --from SHARD.pgn...', options: { out: 'path!', from: 'words!' },
});

function fail(message) {
  process.stderr.write(`merge: ${message}\n`);
  process.exit(1);
}

const byNumber = new Map();
for (const file of options.from) {
  const text = fs.readFileSync(file, 'utf8');
  const { games, complete } = readGames(text);
  if (text.slice(complete).trim() !== '') process.stderr.write(`merge: ${file}: an unfinished game at the end is left out\n`);
  for (const game of games) {
    const number = Number(game.tags.Round);
    if (byNumber.has(number)) fail(`game ${number} is in ${byNumber.get(number).file} and in ${file}`);
    byNumber.set(number, { ...game, file });
  }
}
const numbers = [...byNumber.keys()].sort((a, b) => a - b);
if (numbers.length === 0) fail('no games');

// The first engine plays white in the odd games: its settings and the
// other's are those of game 1's colours, or the first game found's.
const first = byNumber.get(numbers[0]);
const odd = numbers[0] % 2 === 1;
const settings = { first: first.tags[odd ? 'WhiteSettings' : 'BlackSettings'], second: first.tags[odd ? 'BlackSettings' : 'WhiteSettings'] };
const tally = new Tally();
for (const number of numbers) {
  const { tags, file } = byNumber.get(number);
  if (tags.Event !== first.tags.Event) fail(`${file}: game ${number} belongs to "${tags.Event}", not to "${first.tags.Event}"`);
  const [white, black] = number % 2 === 1 ? [settings.first, settings.second] : [settings.second, settings.first];
  if (tags.WhiteSettings !== white || tags.BlackSettings !== black) {
    fail(`${file}: game ${number} was played with other settings than game ${numbers[0]} of ${first.file}`);
  }
  tally.add(number, tags.Result);
}
fs.writeFileSync(options.out, numbers.map((number) => byNumber.get(number).text).join(''));
const name = odd ? first.tags.White : first.tags.Black;
const gaps = numbers[numbers.length - 1] - numbers.length;
process.stdout.write(`${tally.line(name, numbers.length)}\n`);
if (gaps > 0) process.stderr.write(`merge: ${gaps} of games 1 to ${numbers[numbers.length - 1]} are in no shard\n`);
