#!/usr/bin/env node
// The strength ladder's figures.
//
//   node ladder.js collect --results DIR --out FILE [--machine FILE] --opponents NAME|RATING|ROUNDS|SETTINGS...
//       counts pelvorn's wins, draws and losses in DIR/NAME.pgn for every
//       opponent and writes them, with the machine's figures, to FILE;
//   node ladder.js report --from FILE --out DIR
//       from such a file: DIR/strength.md (the table and the fitted rating)
//       and DIR/strength.dat (what tools/match/strength.gp plots).
// RATING is the opponent's on stockfish's UCI_Elo scale, or empty.
'use strict';

const fs = require('fs');
const path = require('path');
const { eloInterval, fitRating } = require('./elo');
const { readGames } = require('./pgn');
const { readArgs } = require('../args');

const USAGE = 'node ladder.js collect --results DIR --out FILE [--machine FILE] --opponents ENTRY... | ' +
  'report --from FILE --out DIR';

const ENGINE = 'pelvorn';
const FORFEITS = new Set(['time forfeit', 'rules infraction', 'abandoned']);

function fail(message) {
  process.stderr.write(`ladder: ${message}\n`);
  process.exit(2);
}

function games(file) {
  if (!fs.existsSync(file)) return [];
  return readGames(fs.readFileSync(file, 'utf8')).games.map((game) => game.tags);
}

function collect(argv) {
  const { results, out, machine, opponents: entries } = readArgs(argv, {
    program: 'ladder', usage: USAGE, options: { results: 'path!', out: 'path!', machine: 'path', opponents: 'words!' },
  });
  const lines = ['# The strength ladder: pelvorn against each opponent, every opening of',
    '# tools/match/openings.txt with both colours (scripts/strength.sh).'];
  if (machine && fs.existsSync(machine)) {
    for (const line of fs.readFileSync(machine, 'utf8').split('\n').filter(Boolean)) lines.push(`# ${line}`);
  }
  lines.push('# opponent | rating | wins | draws | losses | pelvorn forfeits | opponent forfeits | settings');
  for (const entry of entries) {
    const [name, rating, , settings] = entry.split('|');
    const tally = { wins: 0, draws: 0, losses: 0, ours: 0, theirs: 0 };
    for (const game of games(path.join(results, `${name}.pgn`))) {
      const white = game.White === ENGINE;
      if (game.Result === '1/2-1/2') tally.draws++;
      else if ((game.Result === '1-0') === white) tally.wins++;
      else {
        tally.losses++;
        if (FORFEITS.has(game.Termination)) tally.ours++;
      }
      if (game.Result !== '1/2-1/2' && (game.Result === '1-0') === white && FORFEITS.has(game.Termination)) tally.theirs++;
    }
    if (tally.wins + tally.draws + tally.losses === 0) continue;
    lines.push([name, rating, tally.wins, tally.draws, tally.losses, tally.ours, tally.theirs, settings].join(' | '));
  }
  fs.writeFileSync(out, `${lines.join('\n')}\n`);
}

function readResults(file) {
  const machine = [];
  const rows = [];
  for (const line of fs.readFileSync(file, 'utf8').split('\n')) {
    if (line.startsWith('# ') && /^# [a-z ]+: /.test(line)) machine.push(line.slice(2));
    if (line === '' || line.startsWith('#')) continue;
    const [name, rating, wins, draws, losses, ours, theirs, settings] = line.split(' | ');
    rows.push({ name, rating: rating === '' ? null : Number(rating), wins: Number(wins), draws: Number(draws),
      losses: Number(losses), ours: Number(ours), theirs: Number(theirs), settings });
  }
  return { machine, rows };
}

const signed = (x) => (Number.isFinite(x) ? `${x >= 0 ? '+' : '−'}${Math.abs(x).toFixed(0)}` : x > 0 ? '+∞' : '−∞');

function report(argv) {
  const { from: file, out } = readArgs(argv, {
    program: 'ladder', usage: USAGE, options: { from: 'path!', out: 'path!' },
  });
  const { machine, rows } = readResults(file);
  const rated = rows.filter((row) => row.rating !== null);
  const fit = fitRating(rated);

  const md = ['# How strong pelvorn is: the ladder\'s figures', '',
    'Made by `scripts/strength.sh` (`make strength`) from `strength-results.txt`.', ''];
  if (fit) {
    md.push(`Fitted rating on stockfish's UCI_Elo scale: **${fit.rating.toFixed(0)}**, 95 % interval ` +
      `${fit.low.toFixed(0)} to ${fit.high.toFixed(0)} (±${((fit.high - fit.low) / 2).toFixed(0)}), ` +
      `from ${fit.games} games against ${rated.length} levels.`, '');
    if (fit.chi2 !== null) {
      md.push(`The fit's χ² = ${fit.chi2.toFixed(1)} on ${fit.dof} degree${fit.dof === 1 ? '' : 's'} of freedom ` +
        `(χ²/dof = ${(fit.chi2 / fit.dof).toFixed(2)}): ` +
        (fit.widening > 1 ? `the levels scatter more than their games explain, so the interval is ` +
          `${fit.widening.toFixed(2)} times as wide as the games alone would make it.`
          : 'the levels agree within what their games explain; the interval is the games\' alone.'), '');
    }
  }
  md.push('| opponent | its rating | games | pelvorn +W =D −L | score | Elo difference (95 % interval) | rating from this level | forfeits (pelvorn / opponent) |',
    '|---|---|---|---|---|---|---|---|');
  const dat = ['# stockfish levels: rating, score %, low %, high %, implied rating, low, high'];
  const others = ['# other opponents: index, score %, low %, high %, name'];
  let index = 0;
  for (const row of rows) {
    const e = eloInterval(row.wins, row.draws, row.losses);
    const n = row.wins + row.draws + row.losses;
    const implied = row.rating === null ? '' :
      `${(row.rating + e.elo).toFixed(0)} (${(row.rating + e.low).toFixed(0)} to ${(row.rating + e.high).toFixed(0)})`;
    md.push(`| ${row.name} | ${row.rating === null ? '' : row.rating} | ${n} | +${row.wins} =${row.draws} −${row.losses} | ` +
      `${(100 * e.score).toFixed(1)} % | ${signed(e.elo)} (${signed(e.low)} to ${signed(e.high)}) | ${implied} | ${row.ours} / ${row.theirs} |`);
    const percent = [e.score, e.scoreLow, e.scoreHigh].map((x) => (100 * x).toFixed(2)).join(' ');
    if (row.rating !== null) {
      dat.push(`${row.rating} ${percent} ${[e.elo, e.low, e.high].map((x) => (row.rating + x).toFixed(1)).join(' ')}`);
    } else {
      others.push(`${index++} ${percent} "${row.name.replace(/-depth/, ' d')}"`);
    }
  }
  md.push('', 'The Elo difference is pelvorn\'s over the opponent, from the score; its interval carries the',
    'score\'s 95 % interval over to the Elo scale: Wilson\'s interval, narrowed for the draws seen',
    '(it stays finite on the side away from a score of 0 or 100 %). The fitted rating makes the expected points over all stockfish levels equal',
    'the points scored (maximum likelihood, a draw counting half). Its interval comes from the',
    'spread of each level\'s results around their mean, widened by √(χ²/dof) where the fit\'s',
    'dispersion is over 1: stockfish\'s levels are not exactly the ratings they are named, and',
    'their scatter around the fit counts as uncertainty. χ² sums, over the levels, the squared',
    'distance of each level\'s points from the fit\'s expectation in units of its standard',
    'error; dof is the number of levels less one.', '', 'Opponents\' settings:', '');
  for (const row of rows) md.push(`- ${row.name}: \`${row.settings}\``);
  if (machine.length) {
    md.push('', 'Machine:', '');
    for (const line of machine) md.push(`- ${line}`);
  }
  fs.writeFileSync(path.join(out, 'strength.md'), `${md.join('\n')}\n`);
  const fitBlock = fit ? [fit.rating, fit.low, fit.high].map((x) => x.toFixed(3)).join(' ') : '0 0 0';
  fs.writeFileSync(path.join(out, 'strength.dat'),
    `${dat.join('\n')}\n\n\n${others.join('\n')}\n\n\n# fitted rating, low, high\n${fitBlock}\n`);
  if (fit) process.stdout.write(`pelvorn: ${fit.rating.toFixed(0)} (${fit.low.toFixed(0)} to ${fit.high.toFixed(0)}) on stockfish's UCI_Elo scale\n`);
}

const [command, ...rest] = process.argv.slice(2);
if (command === 'collect') collect(rest);
else if (command === 'report') report(rest);
else fail('usage: node ladder.js collect --results DIR --machine FILE --out FILE ENTRY... | report FILE --out DIR');
