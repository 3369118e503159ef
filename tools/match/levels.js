#!/usr/bin/env node
// The levels' ratings: one maximum-likelihood fit over all the games of the
// levels' ladder (scripts/levels.sh), every engine without a known rating
// fitted at once, stockfish's UCI_Elo levels drawn towards their names.
//
//   node levels.js --results DIR --out DIR [--ladder FILE] [--engine PELVORN-UCI] [--times DAT] [--deepest N]
//
// DIR holds the ladder's PGNs (each game names its players in White and
// Black; a name "stockfish-N" is the level N). --ladder adds the counts of
// the strength ladder (docs/strength-results.txt: pelvorn, which is
// pelvorn-uci at depth 4, against stockfish's levels and the engines at a fixed
// depth). --engine times the engine's moves at each depth over positions of
// the games played: the median of what its own info lines say. --times
// takes the times of the depths it lists from an earlier levels.dat instead
// (depth 9 takes a quarter of an hour to time). Writes DIR/levels.md (the
// table, the fit, its chi-square), DIR/levels.dat (depth, rating, low, high,
// median ms a move, -1 where not timed) for a plot and DIR/levels.json (the
// levels' table that the engine, the page and the README read, the depths up
// to --deepest, 9 unless given, that were not played as null), and prints
// the table of ratings by depth.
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
  usage: 'node levels.js --results DIR --out DIR [--ladder FILE] [--engine PELVORN-UCI] [--times DAT] [--deepest N]',
  options: { results: 'path!', out: 'path!', ladder: 'path', engine: 'path', times: 'path', deepest: ['integer', 9] },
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
// Stockfish's levels are fitted too, each drawn towards its UCI_Elo (below).
const anchors = names.filter((name) => known(name) !== null).sort((a, b) => known(a) - known(b));
const params = [...unknown, ...anchors];
const index = new Map(params.map((name, i) => [name, i]));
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
const zeros = () => params.map(() => params.map(() => 0));

// Each pairing's score spreads by its games (a game's variance, e(1 - e)
// less a quarter of the draw rate seen) and by TAU Elo that the games do not
// explain, one TAU for each kind of pairing: against stockfish's levels;
// between two of pelvorn-uci's levels, which may play each other otherwise
// than they play the rest; and against the engines at a fixed depth.
//
// Stockfish's levels are not exactly the ratings they are named, and a level
// that plays above its name does so against every opponent: each level's
// rating is fitted with the rest, drawn towards its UCI_Elo by a normal
// spread SIGMA that the fit finds from how far the levels stray (the
// expectation-maximisation step of a random effect). Its mean stays where
// the names put it, within SIGMA over the root of their number, and each
// rating's interval carries that. With SIGMA and every TAU 0 this is the
// plain maximum-likelihood fit with the levels held at their names.
const KINDS = ['stockfish', 'levels', 'engines'];
const kindOf = (p) => (known(p.a) !== null || known(p.b) !== null ? 'stockfish'
  : /^pelvorn-uci-depth/.test(p.a) && /^pelvorn-uci-depth/.test(p.b) ? 'levels' : 'engines');
const drawRate = (p) => p.draws / n(p);
function variance(p, e, tau) {
  const game = Math.max(e * (1 - e) - drawRate(p) / 4, e * (1 - e) / 4);
  const slope = e * (1 - e) * SLOPE;
  return game / n(p) + (slope * (tau[kindOf(p)] ?? 0)) ** 2;
}
const NOSCATTER = { stockfish: 0, levels: 0, engines: 0 };
// A level held at its name: a spread far below an Elo.
const HELD = 1e-3;
// The information matrix at the current ratings and the slope of the
// log-likelihood with the levels' pull towards their names; for each
// pairing the kind, its squared distance from the fit and its weight.
function information(tau, sigma) {
  const h = zeros();
  const g = params.map(() => 0);
  const rows = [];
  for (const p of list) {
    const e = expected(rating.get(p.a), rating.get(p.b));
    const v = variance(p, e, tau);
    const d = e * (1 - e) * SLOPE;
    const residual = points(p) / n(p) - e;
    const w = (d * d) / v;
    const i = index.get(p.a);
    const j = index.get(p.b);
    g[i] += (d * residual) / v;
    g[j] -= (d * residual) / v;
    h[i][i] += w;
    h[j][j] += w;
    h[i][j] -= w;
    h[j][i] -= w;
    rows.push({ kind: kindOf(p), z2: residual ** 2 / v, w, i, j });
  }
  const pull = 1 / Math.max(sigma, HELD) ** 2;
  for (const name of anchors) {
    const i = index.get(name);
    h[i][i] += pull;
    g[i] += (known(name) - rating.get(name)) * pull;
  }
  return { h, g, rows };
}
function inverse(matrix) {
  const columns = params.map((_, k) => solve(matrix, params.map((__, i) => (i === k ? 1 : 0))));
  return params.map((_, i) => params.map((__, k) => columns[k][i]));
}
// Per kind: its pairings, chi-square, and what chi-square is expected to be
// where TAU is right: its pairings less their leverage (the share of the
// fit they take).
function scatter({ h, rows }) {
  const inv = inverse(h);
  const out = Object.fromEntries(KINDS.map((kind) => [kind, { pairings: 0, chi2: 0, expected: 0 }]));
  for (const row of rows) {
    const leverage = row.w * (inv[row.i][row.i] + inv[row.j][row.j] - 2 * inv[row.i][row.j]);
    out[row.kind].pairings++;
    out[row.kind].chi2 += row.z2;
    out[row.kind].expected += 1 - leverage;
  }
  return out;
}
function fit(tau, sigma) {
  for (let step = 0; step < 100; step++) {
    const { h, g } = information(tau, sigma);
    const delta = solve(h, g);
    let largest = 0;
    params.forEach((name, i) => {
      const move = Math.max(-200, Math.min(200, delta[i]));
      rating.set(name, rating.get(name) + move);
      largest = Math.max(largest, Math.abs(move));
    });
    if (largest < 1e-6) break;
  }
  return information(tau, sigma);
}
// The plain fit, the levels held at their names, for the scatter that the
// games alone leave.
const dof = list.length - unknown.length;
const plain = scatter(fit(NOSCATTER, 0));
const chi2Alone = KINDS.reduce((sum, kind) => sum + plain[kind].chi2, 0);
// Then SIGMA and each TAU in turn until none moves: SIGMA squared becomes the
// levels' mean squared distance from their names, their intervals counted;
// each TAU makes its kind's chi-square what it is expected to be (zero where
// the games alone explain the scatter), found by halving.
const tau = { ...NOSCATTER };
// Where the levels held at their names leave no more scatter than their
// games explain, they keep to their names: SIGMA stays 0.
const straying = anchors.length > 1 && plain.stockfish.chi2 > plain.stockfish.expected;
let sigma = straying ? 50 : 0;
for (let round = 0; round < 200; round++) {
  let moved = 0;
  if (straying) {
    for (let step = 0; step < 20; step++) {
      const inv = inverse(fit(tau, sigma).h);
      const spread = anchors.reduce((sum, name) => {
        const i = index.get(name);
        return sum + (rating.get(name) - known(name)) ** 2 + inv[i][i];
      }, 0) / anchors.length;
      const next = Math.sqrt(spread);
      moved = Math.max(moved, Math.abs(next - sigma));
      sigma = next;
    }
  }
  for (const kind of KINDS) {
    const before = tau[kind];
    const excess = (t) => {
      const s = scatter(fit({ ...tau, [kind]: t }, sigma))[kind];
      return s.chi2 - s.expected;
    };
    if (excess(0) <= 1e-9) tau[kind] = 0;
    else {
      let low = 0;
      let high = 800;
      for (let step = 0; step < 40; step++) {
        const mid = (low + high) / 2;
        if (excess(mid) > 0) low = mid;
        else high = mid;
      }
      tau[kind] = (low + high) / 2;
    }
    moved = Math.max(moved, Math.abs(tau[kind] - before));
  }
  if (moved < 0.05) break;
}
const final = fit(tau, sigma);
const covariance = inverse(final.h);
const margin = params.map((_, i) => Z95 * Math.sqrt(covariance[i][i]));
const atFit = scatter(final);

// The engine's time a move at DEPTH: the median of its own "info ... time"
// over positions from the games (every seventh game, every tenth ply), or
// as an earlier levels.dat (--times) gives it.
const timed = new Map();
if (options.times) {
  for (const line of fs.readFileSync(options.times, 'utf8').split('\n')) {
    const fields = line.trim().split(/\s+/);
    if (fields.length >= 5 && !line.startsWith('#') && Number(fields[4]) >= 0) timed.set(Number(fields[0]), Number(fields[4]));
  }
}
function medianTime(depth) {
  if (timed.has(depth)) return timed.get(depth);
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
  `${unknown.length} ratings fitted at once (every level and every engine at a fixed depth), with stockfish's ` +
  `${anchors.length} level${anchors.length === 1 ? '' : 's'} (100 ms a move). Held at their UCI_Elo, stockfish's levels ` +
  `leave the pairings χ² = ${chi2Alone.toFixed(1)} on ${dof} degree${dof === 1 ? '' : 's'} of freedom ` +
  `(χ²/dof = ${(chi2Alone / dof).toFixed(2)}).`,
  '', ...(sigma === 0 && KINDS.every((kind) => tau[kind] === 0)
    ? ['Stockfish\'s levels keep to their names and the games alone explain the scatter, so the intervals are those of ' +
      'the games.']
    : [`So each of stockfish's levels is fitted as well, drawn towards its UCI_Elo by a normal spread σ that the fit ` +
      `finds from how far the levels stray: σ = ${sigma.toFixed(0)} Elo. The scale stays where the levels' names put ` +
      'it on average, which it knows to within σ over the root of their number, and every interval below carries ' +
      'that. What the pairings still scatter beyond their games is counted by a spread τ for each kind of pairing, ' +
      'set so that the kind\'s χ² is what its pairings, less the share of the fit they take, lead one to expect: ' +
      'the intervals narrow with more opponents, not with more games against the same ones.']),
  '', '| kind of pairing | pairings | χ², levels held at their names | χ² at the fit, τ counted | expected | τ |',
  '|---|---|---|---|---|---|',
  ...KINDS.filter((kind) => plain[kind].pairings > 0).map((kind) => `| ${{ stockfish: 'against stockfish\'s levels',
    levels: 'between two levels', engines: 'against an engine at a fixed depth' }[kind]} | ${plain[kind].pairings} | ` +
    `${plain[kind].chi2.toFixed(1)} | ${atFit[kind].chi2.toFixed(1)} | ${atFit[kind].expected.toFixed(1)} | ${tau[kind].toFixed(0)} Elo |`),
  '', '| depth | rating | 95 % interval | games | median time a move |', '|---|---|---|---|---|'];
const dat = ['# depth, rating, low, high, median ms a move'];
const table = [];
const json = [];
for (const level of levels) {
  const i = index.get(level.name);
  const r = rating.get(level.name);
  const ms = medianTime(level.depth);
  md.push(`| ${level.depth} | ${r.toFixed(0)} | ${(r - margin[i]).toFixed(0)} to ${(r + margin[i]).toFixed(0)} (±${margin[i].toFixed(0)}) | ` +
    `${games(level.name)} | ${ms === null ? '' : ms === 0 ? 'under 1 ms' : `${ms} ms`} |`);
  dat.push([level.depth, r, r - margin[i], r + margin[i], ms ?? -1].map((x) => (typeof x === 'number' ? x.toFixed(1) : x)).join(' '));
  table.push(`{${level.depth}, ${r.toFixed(0)}}`);
  json.push({ depth: level.depth, rating: Math.round(r), low: Math.round(r - margin[i]), high: Math.round(r + margin[i]),
    games: games(level.name), time: ms === null ? null : ms === 0 ? 'under 1 ms' : `${ms} ms` });
}
md.push('', `As the engine's table of levels (depth, rating): ${table.join(', ')}.`);
md.push('', 'The other engines, fitted with the levels:', '', '| engine | rating | 95 % interval | games |', '|---|---|---|---|');
for (const name of unknown.filter((x) => !/^pelvorn-uci-depth/.test(x))) {
  const i = index.get(name);
  md.push(`| ${name} | ${rating.get(name).toFixed(0)} | ${(rating.get(name) - margin[i]).toFixed(0)} to ` +
    `${(rating.get(name) + margin[i]).toFixed(0)} | ${games(name)} |`);
}
md.push('', 'Stockfish\'s levels at 100 ms a move, as the fit finds them:', '',
  '| level | its UCI_Elo | fitted rating | 95 % interval | games |', '|---|---|---|---|---|');
for (const name of anchors) {
  const i = index.get(name);
  md.push(`| ${name} | ${known(name)} | ${rating.get(name).toFixed(0)} | ${(rating.get(name) - margin[i]).toFixed(0)} to ` +
    `${(rating.get(name) + margin[i]).toFixed(0)} | ${games(name)} |`);
}
md.push('', 'The pairings (first player\'s wins, draws and losses; its score; the fit\'s expectation; how far the ' +
  'score is from it, in units of its spread by the games alone: its square is the pairing\'s share of that χ² by the games alone):', '',
  '| first | second | +W =D −L | score | expected | off the fit |', '|---|---|---|---|---|---|');
for (const p of list) {
  const e = expected(rating.get(p.a), rating.get(p.b));
  const off = (points(p) / n(p) - e) / Math.sqrt(variance(p, e, 0));
  md.push(`| ${p.a} | ${p.b} | +${p.wins} =${p.draws} −${p.losses} | ${(100 * points(p) / n(p)).toFixed(1)} % | ` +
    `${(100 * e).toFixed(1)} % | ${off < 0 ? '−' : '+'}${Math.abs(off).toFixed(1)} |`);
}
const machine = path.join(options.results, 'machine.txt');
if (fs.existsSync(machine)) {
  md.push('', 'Machine:', '', ...fs.readFileSync(machine, 'utf8').split('\n').filter(Boolean).map((line) => `- ${line}`));
}
fs.mkdirSync(options.out, { recursive: true });
fs.writeFileSync(path.join(options.out, 'levels.md'), `${md.join('\n')}\n`);
fs.writeFileSync(path.join(options.out, 'levels.dat'), `${dat.join('\n')}\n`);
// The levels' table as the engine, the page and the README read it
// (docs/levels.json), the depths left unrated up to the deepest kept as null.
const deepest = Math.max(options.deepest, ...json.map((level) => level.depth));
for (let depth = 1; depth <= deepest; depth++) {
  if (!json.some((level) => level.depth === depth)) json.push({ depth, rating: null });
}
json.sort((a, b) => a.depth - b.depth);
const comment = 'pelvorn-uci\'s levels: the search depth of each, its rating on stockfish\'s UCI_Elo scale ' +
  '(from games against stockfish\'s levels at 100 ms a move, each level fitted as well and drawn towards its name) ' +
  'with its 95 % interval, the games behind it and the median time of a move on the ' +
  'ladder\'s machine; null: not rated. Filled from docs/strength.md (scripts/levels.sh, tools/match/levels.js). ' +
  'The one table that pelvorn-uci\'s UCI_Elo, the page\'s level chooser and the README read.';
fs.writeFileSync(path.join(options.out, 'levels.json'), ['{', `  "comment": ${JSON.stringify(comment)},`, '  "default": 4,',
  '  "levels": [', json.map((level) => `    ${JSON.stringify(level).replace(/,"/g, ', "').replace(/":/g, '": ')}`).join(',\n'),
  '  ]', '}', ''].join('\n'));
process.stdout.write(`${table.join(', ')}\n`);
