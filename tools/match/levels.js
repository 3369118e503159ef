#!/usr/bin/env node
// The levels' ratings: one maximum-likelihood fit over all the games of the
// levels' ladder (scripts/levels.sh), every engine without a known rating
// fitted at once, stockfish's UCI_Elo levels held at their ratings.
//
//   node levels.js --results DIR --out DIR [--ladder FILE] [--engine PELVORN-UCI]
//
// DIR holds the ladder's PGNs (each game names its players in White and
// Black; a name "stockfish-N" is the level N). --ladder adds the counts of
// the strength ladder (docs/strength-results.txt: pelvorn, which is
// pelvorn-uci at depth 4, against stockfish's levels). --engine times the
// engine's moves at each depth over positions of the games played: the
// median of what its own info lines say. Writes DIR/levels.md (the table,
// the fit, its chi-square) and DIR/levels.dat (depth, rating, low, high,
// median ms a move) for a plot, and prints the table of ratings by depth.
'use strict';

const fs = require('fs');
const path = require('path');
const { spawnSync } = require('child_process');
const { readArgs } = require('../args');
const { readGames } = require('./pgn');

const Z95 = 1.959964;
const SLOPE = Math.log(10) / 400;
const expected = (a, b) => 1 / (1 + 10 ** ((b - a) / 400));

const options = readArgs(process.argv.slice(2), {
  program: 'levels',
  usage: 'node levels.js --results DIR --out DIR [--ladder FILE] [--engine PELVORN-UCI]',
  options: { results: 'path!', out: 'path!', ladder: 'path', engine: 'path' },
});

// Pairings: { a, b, wins, draws, losses } from a's side.
const pairings = new Map();
function count(a, b, score) {
  const [first, second, points] = a < b ? [a, b, score] : [b, a, 1 - score];
  const key = `${first}\t${second}`;
  if (!pairings.has(key)) pairings.set(key, { a: first, b: second, wins: 0, draws: 0, losses: 0 });
  const p = pairings.get(key);
  if (points === 1) p.wins++;
  else if (points === 0) p.losses++;
  else p.draws++;
}
const positions = [];
for (const file of fs.readdirSync(options.results).filter((name) => name.endsWith('.pgn')).sort()) {
  for (const game of readGames(fs.readFileSync(path.join(options.results, file), 'utf8')).games) {
    const { White: white, Black: black, Result: result } = game.tags;
    count(white, black, result === '1-0' ? 1 : result === '0-1' ? 0 : 0.5);
    positions.push(game.text);
  }
}
if (options.ladder) {
  for (const line of fs.readFileSync(options.ladder, 'utf8').split('\n')) {
    if (line === '' || line.startsWith('#')) continue;
    const [name, rating, wins, draws, losses] = line.split(' | ').map((x) => x.trim());
    if (rating === '') continue;
    for (const [n, score] of [[wins, 1], [draws, 0.5], [losses, 0]]) {
      for (let i = 0; i < Number(n); i++) count('pelvorn-uci-depth4', name, score);
    }
  }
}

const known = (name) => {
  const match = /^stockfish-(\d+)$/.exec(name);
  return match ? Number(match[1]) : null;
};
const names = [...new Set([...pairings.values()].flatMap((p) => [p.a, p.b]))];
const unknown = names.filter((name) => known(name) === null).sort();
const index = new Map(unknown.map((name, i) => [name, i]));
const rating = new Map(names.map((name) => [name, known(name) ?? 1500]));
const list = [...pairings.values()];
const n = (p) => p.wins + p.draws + p.losses;
const points = (p) => p.wins + p.draws / 2;

// Solves M x = v (Gaussian elimination with pivoting); M is small.
function solve(matrix, vector) {
  const size = vector.length;
  const m = matrix.map((row, i) => [...row, vector[i]]);
  for (let col = 0; col < size; col++) {
    let pivot = col;
    for (let row = col + 1; row < size; row++) if (Math.abs(m[row][col]) > Math.abs(m[pivot][col])) pivot = row;
    [m[col], m[pivot]] = [m[pivot], m[col]];
    for (let row = 0; row < size; row++) {
      if (row === col) continue;
      const factor = m[row][col] / m[col][col];
      for (let k = col; k <= size; k++) m[row][k] -= factor * m[col][k];
    }
  }
  return m.map((row, i) => row[size] / row[i]);
}
const zeros = () => unknown.map(() => unknown.map(() => 0));

// The information matrix at the current ratings, and the likelihood's slope.
function information() {
  const h = zeros();
  const g = unknown.map(() => 0);
  for (const p of list) {
    const e = expected(rating.get(p.a), rating.get(p.b));
    const w = n(p) * e * (1 - e) * SLOPE;
    const residual = points(p) - n(p) * e;
    const i = index.get(p.a);
    const j = index.get(p.b);
    if (i !== undefined) { g[i] += residual; h[i][i] += w; }
    if (j !== undefined) { g[j] -= residual; h[j][j] += w; }
    if (i !== undefined && j !== undefined) { h[i][j] -= w; h[j][i] -= w; }
  }
  return { h, g };
}
for (let step = 0; step < 100; step++) {
  const { h, g } = information();
  const delta = solve(h, g);
  let largest = 0;
  unknown.forEach((name, i) => {
    const move = Math.max(-200, Math.min(200, delta[i]));
    rating.set(name, rating.get(name) + move);
    largest = Math.max(largest, Math.abs(move));
  });
  if (largest < 1e-6) break;
}

// The sandwich covariance (each pairing's own spread of results), widened by
// sqrt(chi2 / dof) where the pairings disagree with the fit beyond chance.
const { h } = information();
const bread = unknown.map((_, i) => solve(h, unknown.map((__, k) => (k === i ? 1 : 0))));
const meat = zeros();
let chi2 = 0;
for (const p of list) {
  const e = expected(rating.get(p.a), rating.get(p.b));
  const s = points(p) / n(p);
  const spread = (p.wins * (1 - s) ** 2 + p.draws * (0.5 - s) ** 2 + p.losses * s ** 2) / n(p) || e * (1 - e);
  chi2 += (points(p) - n(p) * e) ** 2 / (n(p) * spread);
  const x = unknown.map(() => 0);
  if (index.has(p.a)) x[index.get(p.a)] = 1;
  if (index.has(p.b)) x[index.get(p.b)] = -1;
  for (let i = 0; i < x.length; i++) for (let j = 0; j < x.length; j++) meat[i][j] += n(p) * spread * x[i] * x[j];
}
const dof = list.length - unknown.length;
const widening = dof > 0 && chi2 / dof > 1 ? Math.sqrt(chi2 / dof) : 1;
const margin = unknown.map((_, i) => {
  let variance = 0;
  for (let a = 0; a < unknown.length; a++) for (let b = 0; b < unknown.length; b++) variance += bread[i][a] * meat[a][b] * bread[b][i];
  return widening * Z95 * Math.sqrt(variance);
});

// The engine's time a move at DEPTH: the median of its own "info ... time"
// over positions from the games (every seventh game, every tenth ply).
function medianTime(depth) {
  if (!options.engine) return null;
  const { Chess } = require(path.join(__dirname, '..', '..', 'build', 'match', 'node_modules', 'chess.js'));
  const lines = ['uci'];
  let count = 0;
  for (let g = 0; g < positions.length && count < 60; g += 7) {
    const chess = new Chess();
    try { chess.loadPgn(positions[g]); } catch { continue; }
    const moves = chess.history({ verbose: true }).map((m) => m.from + m.to + (m.promotion || ''));
    for (let ply = 10; ply < moves.length && count < 60; ply += 10) {
      lines.push(`position startpos moves ${moves.slice(0, ply).join(' ')}`, `go depth ${depth}`, 'isready');
      count++;
    }
  }
  lines.push('quit');
  const run = spawnSync(options.engine, [], { input: `${lines.join('\n')}\n`, encoding: 'utf8', maxBuffer: 1 << 28 });
  const times = [];
  let last = null;
  for (const line of run.stdout.split('\n')) {
    const match = /^info depth \d+ .*\btime (\d+)/.exec(line);
    if (match) last = Number(match[1]);
    if (line.startsWith('bestmove') && last !== null) { times.push(last); last = null; }
  }
  times.sort((a, b) => a - b);
  return times.length ? times[Math.floor(times.length / 2)] : null;
}

const levels = unknown.filter((name) => /^pelvorn-uci-depth\d+$/.test(name))
  .map((name) => ({ name, depth: Number(name.replace(/\D+/g, '')) })).sort((a, b) => a.depth - b.depth);
const games = (name) => list.filter((p) => p.a === name || p.b === name).reduce((sum, p) => sum + n(p), 0);
const md = ['# The levels: pelvorn-uci at each depth on stockfish\'s UCI_Elo scale', '',
  'Made by `scripts/levels.sh` (the games) and `tools/match/levels.js` (the fit).', '',
  `One maximum-likelihood fit over ${list.reduce((sum, p) => sum + n(p), 0)} games in ${list.length} pairings, ` +
  `${unknown.length} ratings fitted at once (every level and every engine at a fixed depth), stockfish's levels ` +
  `held at their UCI_Elo (100 ms a move). The fit's χ² = ${chi2.toFixed(1)} on ${dof} degree${dof === 1 ? '' : 's'} of freedom ` +
  `(χ²/dof = ${(chi2 / dof).toFixed(2)}); the intervals are ${widening > 1 ? `widened ${widening.toFixed(2)} times by it` : 'not widened'}.`,
  '', '| depth | rating | 95 % interval | games | median time a move |', '|---|---|---|---|---|'];
const dat = ['# depth, rating, low, high, median ms a move'];
const table = [];
for (const level of levels) {
  const i = index.get(level.name);
  const r = rating.get(level.name);
  const ms = medianTime(level.depth);
  md.push(`| ${level.depth} | ${r.toFixed(0)} | ${(r - margin[i]).toFixed(0)} to ${(r + margin[i]).toFixed(0)} (±${margin[i].toFixed(0)}) | ` +
    `${games(level.name)} | ${ms === null ? '' : ms === 0 ? 'under 1 ms' : `${ms} ms`} |`);
  dat.push([level.depth, r, r - margin[i], r + margin[i], ms ?? 0].map((x) => (typeof x === 'number' ? x.toFixed(1) : x)).join(' '));
  table.push(`{${level.depth}, ${r.toFixed(0)}}`);
}
md.push('', `As the engine's table of levels (depth, rating): ${table.join(', ')}.`);
md.push('', 'The other engines, fitted with the levels:', '', '| engine | rating | 95 % interval | games |', '|---|---|---|---|');
for (const name of unknown.filter((x) => !/^pelvorn-uci-depth/.test(x))) {
  const i = index.get(name);
  md.push(`| ${name} | ${rating.get(name).toFixed(0)} | ${(rating.get(name) - margin[i]).toFixed(0)} to ` +
    `${(rating.get(name) + margin[i]).toFixed(0)} | ${games(name)} |`);
}
md.push('', 'The pairings (first player\'s wins, draws and losses; its score; the fit\'s expectation):', '',
  '| first | second | +W =D −L | score | expected |', '|---|---|---|---|---|');
for (const p of list) {
  md.push(`| ${p.a} | ${p.b} | +${p.wins} =${p.draws} −${p.losses} | ${(100 * points(p) / n(p)).toFixed(1)} % | ` +
    `${(100 * expected(rating.get(p.a), rating.get(p.b))).toFixed(1)} % |`);
}
const machine = path.join(options.results, 'machine.txt');
if (fs.existsSync(machine)) {
  md.push('', 'Machine:', '', ...fs.readFileSync(machine, 'utf8').split('\n').filter(Boolean).map((line) => `- ${line}`));
}
fs.mkdirSync(options.out, { recursive: true });
fs.writeFileSync(path.join(options.out, 'levels.md'), `${md.join('\n')}\n`);
fs.writeFileSync(path.join(options.out, 'levels.dat'), `${dat.join('\n')}\n`);
process.stdout.write(`${table.join(', ')}\n`);
