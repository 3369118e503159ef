#!/usr/bin/env node
// The match runner's tests, one case a run:
//
//   node check.js --case NAME --modules DIR --workdir DIR --engine PELVORN
//
// Adjudication cases play a scripted game between two stand-in engines (one
// over XBoard, one over UCI) that ends by one rule; fault cases pit a
// stand-in broken on purpose against a sound one; the real-engine cases play
// pelvorn against Debian's fairymax and stockfish (status 77 when missing).
// Every PGN written is read back with chess.js and replayed.
'use strict';

const assert = require('assert');
const { spawnSync } = require('child_process');
const fs = require('fs');
const path = require('path');
const { readArgs } = require('../../tools/args');

const options = readArgs(process.argv.slice(2), {
  program: 'check',
  usage: 'node check.js --case NAME --modules DIR --workdir DIR --engine PELVORN',
  options: { case: 'text!', modules: 'path!', workdir: 'path!', engine: 'path!' },
});
const { Chess } = require(path.join(options.modules, 'chess.js'));
const HERE = __dirname;
const MATCH = path.join(HERE, '..', '..', 'tools', 'match', 'match.js');
const STANDIN = path.join(HERE, 'standin.js');
const SKIP = 77;

const workdir = options.workdir;
fs.rmSync(workdir, { recursive: true, force: true });
fs.mkdirSync(workdir, { recursive: true });

// ---------------------------------------------------------------- helpers

function writeFile(name, text) {
  const file = path.join(workdir, name);
  fs.writeFileSync(file, text);
  return file;
}

function scriptFile(name) {
  return path.join(HERE, 'games', `${name}.txt`);
}

function scriptMoves(name) {
  return fs.readFileSync(scriptFile(name), 'utf8').split('\n').filter((l) => !l.startsWith('#')).join(' ')
    .split(/\s+/).filter(Boolean);
}

function standin(proto, script, name, ...fault) {
  return ['cmd=' + process.execPath, 'arg=' + STANDIN, 'arg=--proto', `arg=${proto}`, 'arg=--script', `arg=${script}`,
    'arg=--name', `arg=${name}`, ...fault.map((word) => `arg=${word}`), `proto=${proto}`, `name=${name}`];
}

// Runs the match runner; returns its status, its standard error and the games.
function match(engines, extra, pgn = 'games.pgn') {
  const args = [MATCH, '--modules', options.modules, '--pgn', path.join(workdir, pgn),
    '--workdir', path.join(workdir, 'games'), ...extra];
  for (const engine of engines) args.push('--engine', ...engine);
  const run = spawnSync(process.execPath, args, { encoding: 'utf8', timeout: 150000 });
  if (run.error) throw run.error;
  return { status: run.status, stderr: run.stderr, games: readGames(path.join(workdir, pgn)) };
}

// Every game of the PGN, its tags, its final comment and its replayed board.
function readGames(file) {
  if (!fs.existsSync(file)) return [];
  const text = fs.readFileSync(file, 'utf8');
  assert.ok(text.endsWith('\n\n'), 'the PGN ends each game with a blank line');
  return text.split(/\n\n(?=\[Event )/).map((block) => {
    const chess = new Chess();
    chess.loadPgn(block);
    const tags = chess.getHeaders();
    for (const tag of ['Event', 'Site', 'Date', 'Round', 'White', 'Black', 'Result', 'Termination']) {
      assert.ok(tags[tag], `game has a ${tag} tag:\n${block}`);
    }
    assert.match(tags.Date, /^\d{4}\.\d\d\.\d\d$/);
    assert.match(block.trim(), new RegExp(`\\s${tags.Result.replace(/[/.]/g, '\\$&')}$`), 'movetext ends in the result');
    const comments = chess.getComments();
    return { tags, block, chess, comment: comments.length ? comments[comments.length - 1].comment : '' };
  });
}

const START = 'start |\n';

function byRound(games) {
  return [...games].sort((a, b) => Number(a.tags.Round) - Number(b.tags.Round));
}

// ---------------------------------------------------------------- adjudication

// Both stand-ins play the script; each game of the two ends by RULE.
function adjudication(script, expect, extra = []) {
  return () => {
    const openings = writeFile('openings.txt', START);
    const { status, stderr, games } = match(
      [standin('xboard', scriptFile(script), 'scripted-x'), standin('uci', scriptFile(script), 'scripted-u')],
      ['--openings', openings, '--concurrency', '2', ...extra]);
    assert.strictEqual(status, 0, stderr);
    assert.strictEqual(games.length, 2, stderr);
    const plies = expect.plies !== undefined ? expect.plies : scriptMoves(script).length;
    for (const game of games) {
      assert.strictEqual(game.tags.Result, expect.result, game.block);
      assert.strictEqual(game.tags.Termination, expect.termination, game.block);
      assert.strictEqual(game.comment, expect.comment, game.block);
      assert.strictEqual(game.chess.history().length, plies, game.block);
      assert.strictEqual(game.tags.PlyCount, String(plies));
      if (expect.board) assert.ok(expect.board(game.chess), `the board agrees: ${game.chess.fen()}`);
    }
    // XBoard stand-in white in game 1, the UCI one in game 2.
    const [first, second] = byRound(games);
    assert.deepStrictEqual([first.tags.White, first.tags.Black], ['scripted-x', 'scripted-u']);
    assert.deepStrictEqual([second.tags.White, second.tags.Black], ['scripted-u', 'scripted-x']);
  };
}

// ---------------------------------------------------------------- faults

// A stand-in broken on purpose (the first engine) against a sound one, from
// two openings: it loses all four games with REASON and the match goes on.
// With LAST, the game ends at once after the broken one's own move.
function fault(proto, kind, reason, termination, { extra = [], last = false } = {}) {
  return () => {
    const moves = scriptMoves('fifty-move');
    const openings = writeFile('openings.txt', `${START}two plies | ${moves.slice(0, 2).join(' ')}\n`);
    const { status, stderr, games } = match(
      [kind === 'missing' ? ['cmd=/nonexistent/engine', 'name=broken', `proto=${proto}`]
        : standin(proto, scriptFile('fifty-move'), 'broken', '--fault', kind, '--at', '2'),
      standin(proto === 'uci' ? 'xboard' : 'uci', scriptFile('fifty-move'), 'sound')],
      ['--openings', openings, '--concurrency', '2', '--timeout', '1500', ...extra]);
    assert.strictEqual(status, 0, stderr);
    assert.deepStrictEqual(byRound(games).map((game) => game.tags.Round), ['1', '2', '3', '4'], stderr);
    for (const game of games) {
      const brokenIsWhite = game.tags.White === 'broken';
      assert.strictEqual(game.tags.Result, brokenIsWhite ? '0-1' : '1-0', game.block);
      assert.strictEqual(game.tags.Termination, termination, game.block);
      assert.match(game.comment, new RegExp(`^${brokenIsWhite ? 'White' : 'Black'} ${reason}`), game.block);
      if (last) assert.strictEqual(game.chess.turn(), brokenIsWhite ? 'b' : 'w', `the last move is the broken one's:\n${game.block}`);
    }
    assert.match(stderr, /4\/4 {2}broken \+0 =0 -4 {2}0\/4 \(0\.0 %\)/, 'the progress line has the running score');
  };
}

// ---------------------------------------------------------------- the clock

// What an engine heard of its clock before each move, from the transcript of
// its game: when it was asked (s), its own clock and the other's (ms), and
// when it answered (s; undefined for a move it never sent).
function heardClocks(file, proto, side) {
  const thinks = [];
  let heard = {};
  for (const line of fs.readFileSync(file, 'utf8').split('\n')) {
    const [at, arrow, ...words] = line.split(' ');
    const text = words.join(' ');
    const last = thinks[thinks.length - 1];
    if (arrow === '<-' && /^(bestmove|move) /.test(text) && last && last.answered === undefined) last.answered = Number(at);
    if (arrow !== '->') continue;
    let match;
    if (proto === 'uci' && (match = /^go wtime (\d+) btime (\d+) winc (\d+) binc (\d+)$/.exec(text))) {
      const [w, b] = [Number(match[1]), Number(match[2])];
      thinks.push({ at: Number(at), own: side === 'w' ? w : b, other: side === 'w' ? b : w, inc: [match[3], match[4]] });
    } else if (proto === 'xboard' && (match = /^(time|otim) (\d+)$/.exec(text))) {
      heard[match[1]] = Number(match[2]) * 10;
    } else if (proto === 'xboard' && /^(usermove |go$)/.test(text) && heard.time !== undefined) {
      thinks.push({ at: Number(at), own: heard.time, other: heard.otim });
      heard = {};
    } else {
      assert.ok(!/^go/.test(text), `a clock with every go: ${text}`);
    }
  }
  return thinks;
}

// A stand-in that thinks too long (the first engine) loses on time against a
// sound one, both with a clock, over either protocol. Each clock it hears is
// the last one less the time it took, plus the increment; it forfeits once
// past its clock and the grace, not at the timeout of a move. SOUND_TC: the
// sound one's own clock, in place of --tc's.
function clock(proto, soundTc) {
  return () => {
    const moves = scriptMoves('fifty-move');
    const openings = writeFile('openings.txt', `${START}two plies | ${moves.slice(0, 2).join(' ')}\n`);
    const other = proto === 'uci' ? 'xboard' : 'uci';
    const sound = standin(other, scriptFile('fifty-move'), 'sound');
    if (soundTc) sound.push(`tc=${soundTc}`);
    const slowTc = { base: 1000, increment: 200 };
    const { status, stderr, games } = match(
      [standin(proto, scriptFile('fifty-move'), 'slow', '--fault', 'slow', '--at', '2', '--delay', '500'), sound],
      ['--openings', openings, '--concurrency', '2', '--tc', '1+0.2', '--grace', '100', '--keep']);
    assert.strictEqual(status, 0, stderr);
    assert.deepStrictEqual(byRound(games).map((game) => game.tags.Round), ['1', '2', '3', '4'], stderr);
    for (const game of games) {
      const slowIsWhite = game.tags.White === 'slow';
      const [slow, fast] = slowIsWhite ? ['White', 'Black'] : ['Black', 'White'];
      assert.strictEqual(game.tags.Result, slowIsWhite ? '0-1' : '1-0', game.block);
      assert.strictEqual(game.tags.Termination, 'time forfeit', game.block);
      assert.strictEqual(game.comment, `${slow} loses on time`, game.block);
      if (soundTc) {
        assert.deepStrictEqual([game.tags[`${slow}TimeControl`], game.tags[`${fast}TimeControl`], game.tags.TimeControl],
          ['1+0.2', soundTc, undefined], game.block);
      } else {
        assert.strictEqual(game.tags.TimeControl, '1+0.2', game.block);
      }
      // Out of time by the grace, give or take the machine's delays.
      const left = Number(game.tags[`${slow}Clock`]);
      assert.ok(left < -0.09 && left > -0.4, `the slow side's clock at the end: ${left}\n${game.block}`);
      assert.ok(Number(game.tags[`${fast}Clock`]) > (soundTc ? 29 : 1), game.block);
      const gameDir = path.join(workdir, 'games', `game-${game.tags.Round}`);
      const slowSide = slowIsWhite ? 'w' : 'b';
      const thinks = heardClocks(path.join(gameDir, slowIsWhite ? 'white' : 'black', 'transcript.txt'), proto, slowSide);
      // Asked for its first move (fast), then slow ones, the last unanswered.
      assert.ok(thinks.length >= 3, `${thinks.length} moves asked for:\n${game.block}`);
      assert.strictEqual(thinks[0].own, slowTc.base);
      assert.strictEqual(thinks[thinks.length - 1].answered, undefined);
      const slack = proto === 'uci' ? 15 : 25; // the transcript's ms, and XBoard's centiseconds
      for (let k = 0; k + 1 < thinks.length; k++) {
        const used = (thinks[k].answered - thinks[k].at) * 1000;
        const expected = thinks[k].own - used + slowTc.increment;
        assert.ok(Math.abs(thinks[k + 1].own - expected) <= slack,
          `clock ${k + 2}: ${thinks[k + 1].own} ms, not ${expected.toFixed(0)} (${JSON.stringify(thinks)})`);
        if (proto === 'uci') assert.deepStrictEqual(thinks[k].inc, ['200', '200']);
      }
      // The last move asked for came with less on the clock than the stand-in takes.
      assert.ok(thinks[thinks.length - 1].own + 100 < 500);
      const sides = fs.readFileSync(path.join(gameDir, 'white', 'transcript.txt'), 'utf8') +
        fs.readFileSync(path.join(gameDir, 'black', 'transcript.txt'), 'utf8');
      // The XBoard side of either case has the slow side's time control.
      assert.match(sides, /-> level 0 0:01 0\.2\n/);
    }
    // Games at another clock are not counted with these.
    const rerun = match([standin(proto, scriptFile('fifty-move'), 'slow', '--fault', 'slow', '--at', '2', '--delay', '500'), sound],
      ['--openings', openings, '--tc', '2+0.2', '--rounds', '2']);
    assert.strictEqual(rerun.status, 1, rerun.stderr);
    assert.match(rerun.stderr, /game \d was played with (White|Black) ".* tc=1\+0\.2", not ".* tc=2\+0\.2": give another --pgn/);
  };
}

// ---------------------------------------------------------------- the PGN kept

function resume() {
  const moves = scriptMoves('checkmate');
  const openings = writeFile('openings.txt', `${START}one ply | ${moves[0]}\n`);
  const engines = [standin('xboard', scriptFile('checkmate'), 'first'), standin('uci', scriptFile('checkmate'), 'second')];
  const pgn = path.join(workdir, 'games.pgn');
  let run = match(engines, ['--openings', openings, '--games', '2']);
  assert.strictEqual(run.status, 0, run.stderr);
  assert.strictEqual(run.games.length, 2);
  const before = fs.readFileSync(pgn, 'utf8');
  run = match(engines, ['--openings', openings, '--concurrency', '2']);
  assert.strictEqual(run.status, 0, run.stderr);
  assert.ok(fs.readFileSync(pgn, 'utf8').startsWith(before), 'the games played stay as they were');
  assert.deepStrictEqual(byRound(run.games).map((game) => game.tags.Round), ['1', '2', '3', '4']);
  assert.match(run.stderr, /^2\/4 {2}first \+1 =0 -1/m, 'the running score counts the games found');
  const after = fs.readFileSync(pgn, 'utf8');
  // Once complete, a run plays nothing.
  run = match(engines, ['--openings', openings]);
  assert.strictEqual(run.status, 0, run.stderr);
  assert.strictEqual(fs.readFileSync(pgn, 'utf8'), after);
  // A game cut off while written is dropped and played again.
  fs.writeFileSync(pgn, `${after}[Event "first - second"]\n[Round "5"]\n\n1. e4`);
  run = match(engines, ['--openings', openings, '--rounds', '2', '--games', '5']);
  assert.strictEqual(run.status, 0, run.stderr);
  assert.match(run.stderr, /an unfinished game at the end is dropped/);
  assert.ok(fs.readFileSync(pgn, 'utf8').startsWith(after));
  assert.deepStrictEqual(byRound(run.games).map((game) => game.tags.Round), ['1', '2', '3', '4', '5']);
  // Another match's PGN is not mixed with this one.
  run = match(engines, ['--openings', openings, '--event', 'another match', '--rounds', '2']);
  assert.strictEqual(run.status, 1);
  assert.match(run.stderr, /game 1 belongs to "first - second", not to "another match"/);
}

// Each engine's settings go with every game; a rerun with other settings
// does not add to those games. The time a move may take is no setting.
function settings() {
  const openings = writeFile('openings.txt', START);
  const engines = [standin('xboard', scriptFile('checkmate'), 'first'), standin('uci', scriptFile('checkmate'), 'second')];
  const pgn = path.join(workdir, 'games.pgn');
  let run = match(engines, ['--openings', openings, '--games', '1']);
  assert.strictEqual(run.status, 0, run.stderr);
  const words = (engine) => engine.filter((word) => !word.startsWith('name='));
  const text = (engine) => {
    const given = words(engine);
    return [given[0], ...given.filter((w) => w.startsWith('arg=')), given.find((w) => w.startsWith('proto='))].join(' ');
  };
  assert.strictEqual(run.games[0].tags.WhiteSettings, text(engines[0]));
  assert.strictEqual(run.games[0].tags.BlackSettings, text(engines[1]));
  run = match(engines, ['--openings', openings, '--timeout', '20000']);
  assert.strictEqual(run.status, 0, run.stderr);
  assert.deepStrictEqual(run.games.map((game) => [game.tags.Round, game.tags.WhiteSettings]),
    [['1', text(engines[0])], ['2', text(engines[1])]]);
  const before = fs.readFileSync(pgn, 'utf8');
  // Another depth for the second engine: its games stand, nothing is added.
  run = match([engines[0], [...engines[1], 'depth=3']], ['--openings', openings, '--rounds', '2']);
  assert.strictEqual(run.status, 1);
  assert.match(run.stderr, new RegExp(`game 1 was played with Black "${text(engines[1]).replace(/[.*+?^${}()|[\]\\/]/g, '\\$&')}", ` +
    'not ".* proto=uci depth=3": give another --pgn'));
  assert.strictEqual(fs.readFileSync(pgn, 'utf8'), before);
  // Games from before settings were recorded are not taken as these.
  fs.writeFileSync(pgn, before.replace(/^\[(White|Black)Settings .*\n/gm, ''));
  run = match(engines, ['--openings', openings, '--rounds', '2']);
  assert.strictEqual(run.status, 1);
  assert.match(run.stderr, /game 1 was played with White of unrecorded settings/);
}

// A match of pelvorn against fairymax at depth 2 (both play the same moves
// every time), played whole: its games, and the first engine's score line.
function skipWithout(...files) {
  for (const file of files) {
    if (!fs.existsSync(file)) {
      process.stdout.write(`${file} is missing: skipped\n`);
      process.exit(SKIP);
    }
  }
}

function shardedMatch() {
  const openings = writeFile('openings.txt', ['Ruy Lopez | e4 e5 Nf3 Nc6 Bb5 a6', 'Sicilian | e4 c5 Nf3 d6',
    'Queen\'s Gambit Declined | d4 d5 c4 e6', 'English | c4 e5 Nc3 Nf6', 'French | e4 e6 d4 d5'].join('\n'));
  const args = ['--modules', options.modules, '--openings', openings, '--max-plies', '120', '--event', 'sharded',
    '--engine', `cmd=${options.engine}`, 'name=pelvorn', '--engine', 'cmd=/usr/games/fairymax', 'depth=2'];
  const whole = path.join(workdir, 'whole.pgn');
  const one = spawnSync(process.execPath, [MATCH, ...args, '--pgn', whole, '--concurrency', '4'], { encoding: 'utf8' });
  assert.strictEqual(one.status, 0, one.stderr);
  assert.strictEqual(readGames(whole).length, 10);
  const score = one.stderr.trim().split('\n').pop();
  assert.match(score, /^10\/10 {2}pelvorn \+\d+ =\d+ -\d+ /);
  // The shards' PGNs hold each the games of its openings, both colours, and
  // merged they are the games played whole, in the order of their numbers
  // (the date aside, for a run over midnight).
  const games = (list) => list.map((game) => game.block.replace(/^\[Date .*\n/m, '').trim());
  const check = (merged) => {
    const rounds = (file) => readGames(file).map((game) => Number(game.tags.Round)).sort((a, b) => a - b);
    assert.deepStrictEqual([1, 2, 3, 4].map((k) => rounds(path.join(workdir, 'sharded.shards', `${k}-of-4.pgn`))),
      [[1, 2, 9, 10], [3, 4], [5, 6], [7, 8]]);
    assert.deepStrictEqual(games(readGames(merged)), games(byRound(readGames(whole))));
  };
  return { args, score, check, sharded: path.join(workdir, 'sharded.pgn') };
}

// Four shards under GNU parallel, merged: the games and the score of the
// match played whole.
function shards() {
  skipWithout('/usr/games/fairymax', '/usr/bin/parallel');
  const { args, score, check, sharded } = shardedMatch();
  const script = path.join(HERE, '..', '..', 'tools', 'match', 'sharded.sh');
  const run = (extra) => spawnSync('bash', [script, '-j', '4', ...extra, '4', sharded, '--', ...args], { encoding: 'utf8' });
  let four = run([]);
  assert.strictEqual(four.status, 0, four.stderr);
  check(sharded);
  assert.strictEqual(four.stdout.trim(), score);
  // Again, through an sshlogin file that names this machine: the shards are
  // complete, so nothing is played and the merge is the same.
  const merged = fs.readFileSync(sharded, 'utf8');
  four = run(['-S', writeFile('sshlogins', ':\n')]);
  assert.strictEqual(four.status, 0, four.stderr);
  assert.strictEqual(four.stdout.trim(), score);
  assert.strictEqual(fs.readFileSync(sharded, 'utf8'), merged);
  // Shards of another match are not merged into this one.
  const second = path.join(workdir, 'sharded.shards', '2-of-4.pgn');
  fs.writeFileSync(second, fs.readFileSync(second, 'utf8').replace(/^\[Event "sharded"\]/m, '[Event "other"]'));
  four = run([]);
  assert.strictEqual(four.status, 1);
  assert.match(four.stderr, /game 3 belongs to "other", not to "sharded"/);
}

// The same as a Slurm array job of four tasks (tools/match/shard.sbatch), on
// a cluster that answers here; skipped where none does.
function slurm() {
  skipWithout('/usr/games/fairymax');
  if (spawnSync('sinfo', ['--noheader'], { encoding: 'utf8' }).status !== 0) {
    process.stdout.write('no Slurm cluster answers here (sinfo): skipped\n');
    process.exit(SKIP);
  }
  const { args, score, check, sharded } = shardedMatch();
  const top = path.join(HERE, '..', '..');
  const job = spawnSync('sbatch', ['--wait', '--array=1-4', `--output=${workdir}/slurm-%A_%a.out`,
    'tools/match/shard.sbatch', sharded, '--', ...args], { encoding: 'utf8', cwd: top, timeout: 150000 });
  assert.strictEqual(job.status, 0, `${job.stdout}${job.stderr}`);
  const files = [1, 2, 3, 4].map((k) => path.join(workdir, 'sharded.shards', `${k}-of-4.pgn`));
  const merge = spawnSync(process.execPath, [path.join(top, 'tools', 'match', 'merge.js'), '--out', sharded, '--from', ...files],
    { encoding: 'utf8' });
  assert.strictEqual(merge.status, 0, merge.stderr);
  check(sharded);
  assert.strictEqual(merge.stdout.trim(), score);
}

// ---------------------------------------------------------------- real engines

function real(opponent, settings) {
  return () => {
    if (!fs.existsSync(opponent)) {
      process.stdout.write(`${opponent} is missing: skipped\n`);
      process.exit(SKIP);
    }
    const openings = writeFile('openings.txt',
      'Ruy Lopez | e4 e5 Nf3 Nc6 Bb5 a6\nQueen\'s Gambit Declined | d4 d5 c4 e6 Nc3 Nf6\n');
    const { status, stderr, games } = match(
      [[`cmd=${options.engine}`, 'name=pelvorn'], [`cmd=${opponent}`, 'name=opponent', ...settings]],
      ['--openings', openings, '--concurrency', '2', '--keep']);
    assert.strictEqual(status, 0, stderr);
    assert.deepStrictEqual(byRound(games).map((game) => [game.tags.Round, game.tags.White]),
      [['1', 'pelvorn'], ['2', 'opponent'], ['3', 'pelvorn'], ['4', 'opponent']]);
    for (const game of byRound(games)) {
      const opening = Number(game.tags.Round) <= 2 ? ['e4', 'e5', 'Nf3', 'Nc6', 'Bb5', 'a6'] : ['d4', 'd5', 'c4', 'e6', 'Nc3', 'Nf6'];
      assert.deepStrictEqual(game.chess.history().slice(0, 6), opening);
      assert.ok(['normal', 'adjudication'].includes(game.tags.Termination), `no forfeit:\n${game.block}`);
      if (/mates$/.test(game.comment)) assert.ok(game.chess.isCheckmate());
      // Each engine ran in a directory of its own: pelvorn's log is there.
      const side = game.tags.White === 'pelvorn' ? 'white' : 'black';
      const log = fs.readFileSync(path.join(workdir, 'games', `game-${game.tags.Round}`, side, 'pelvorn.log'), 'utf8');
      const pelvornMoves = game.chess.history({ verbose: true })
        .filter((move, ply) => ply >= 6 && (ply % 2 === 0) === (side === 'white'))
        .map((move) => `<- move ${move.from}${move.to}${move.promotion || ''}`);
      assert.deepStrictEqual(log.split('\n').filter((line) => line.startsWith('<- move')), pelvornMoves);
    }
  };
}

// ---------------------------------------------------------------- the ladder's figures

function ladder() {
  const { eloInterval, fitRating } = require(path.join(HERE, '..', '..', 'tools', 'match', 'elo.js'));
  const near = (actual, expected, what) => assert.ok(Math.abs(actual - expected) < 0.05, `${what}: ${actual}, not ${expected}`);
  // 75 % without draws: +190.8 Elo, and Wilson's interval for 3 of 4.
  const z = 1.959964;
  const wilson = (p, n, sign) => (p + z * z / (2 * n) + sign * z * Math.sqrt(p * (1 - p) / n + z * z / (4 * n * n))) / (1 + z * z / n);
  const e = eloInterval(3, 0, 1);
  near(e.elo, 190.85, 'Elo of 75 %');
  near(e.scoreLow, wilson(0.75, 4, -1), 'low score');
  near(e.scoreHigh, wilson(0.75, 4, 1), 'high score');
  near(e.low, -400 * Math.log10(1 / e.scoreLow - 1), 'low Elo');
  assert.ok(eloInterval(0, 0, 0) === null);
  // Few games: one draw leaves room on both sides, 4 of 4 a finite low end.
  const draw = eloInterval(0, 1, 0);
  assert.ok(Number.isFinite(draw.low) && draw.low < -100 && Math.abs(draw.low + draw.high) < 1e-9, `one draw: ${draw.low}`);
  const all = eloInterval(4, 0, 0);
  assert.ok(Number.isFinite(all.low) && all.low > 0 && all.high === Infinity, `4 of 4: ${all.low}, ${all.high}`);
  const none = eloInterval(0, 0, 4);
  assert.ok(none.low === -Infinity && Number.isFinite(none.high) && none.high < 0);
  // Draws narrow the interval of the same score, and more games narrow it.
  const width = (x) => x.high - x.low;
  assert.ok(width(eloInterval(30, 40, 30)) < width(eloInterval(50, 0, 50)));
  assert.ok(width(eloInterval(50, 0, 50)) < width(eloInterval(5, 0, 5)));
  // Scores at 100 Elo below and above: exactly the expected ones at 1600.
  const fit = fitRating([{ rating: 1500, wins: 64, draws: 0, losses: 36 }, { rating: 1700, wins: 36, draws: 0, losses: 64 }]);
  assert.ok(Math.abs(fit.rating - 1600) < 1.5, `fitted ${fit.rating}`);
  assert.ok(fit.low < 1600 && fit.high > 1600 && fit.high - fit.low < 200);
  // Draws in place of half the wins and losses: the same rating, a narrower interval.
  const drawn = fitRating([{ rating: 1500, wins: 46, draws: 36, losses: 18 }, { rating: 1700, wins: 18, draws: 36, losses: 46 }]);
  assert.ok(Math.abs(drawn.rating - 1600) < 1.5 && drawn.high - drawn.low < fit.high - fit.low);
  // Levels that agree are not widened ...
  assert.ok(fit.chi2 < 0.01 && fit.dof === 1 && fit.widening === 1, `chi2 ${fit.chi2}`);
  // ... and the ladder of 2026-12-25 at 100 ms, whose six levels scatter:
  // chi2 24.3 on 5 degrees of freedom, which makes its interval +-39, not +-18.
  const ladder100 = [[1350, 182, 18, 54], [1450, 164, 23, 67], [1550, 148, 29, 77], [1650, 97, 31, 126],
    [1750, 96, 24, 134], [1850, 85, 47, 376]].map(([rating, wins, draws, losses]) => ({ rating, wins, draws, losses }));
  const scattered = fitRating(ladder100);
  near(scattered.rating, 1623.49, 'the ladder\'s rating');
  assert.ok(Math.abs(scattered.chi2 - 24.3) < 0.1 && scattered.dof === 5, `chi2 ${scattered.chi2} on ${scattered.dof}`);
  const half = (scattered.high - scattered.low) / 2;
  assert.ok(half > 37 && half < 41, `+-${half}`);
  near(half / scattered.widening, half / Math.sqrt(scattered.chi2 / 5), 'widened by the root of chi2 / dof');
  assert.ok(half / scattered.widening > 16 && half / scattered.widening < 20, 'unwidened, about +-18');

  // Counting pelvorn's games in the PGNs, by colour and by forfeit.
  const results = path.join(workdir, 'results');
  fs.mkdirSync(results);
  const game = (round, white, black, result, termination) =>
    `[Event "e"]\n[Round "${round}"]\n[White "${white}"]\n[Black "${black}"]\n[Result "${result}"]\n` +
    `[Termination "${termination}"]\n\n1. e4 e5 {why} ${result}\n\n`;
  fs.writeFileSync(path.join(results, 'sf-1500.pgn'), game(1, 'pelvorn', 'sf', '1-0', 'normal') +
    game(2, 'sf', 'pelvorn', '1-0', 'time forfeit') + game(3, 'pelvorn', 'sf', '1/2-1/2', 'normal') +
    game(4, 'sf', 'pelvorn', '1-0', 'rules infraction') + game(5, 'pelvorn', 'sf', '0-1', 'normal') +
    '[Event "e"]\n[Round "6"]\n[Result "1-0"]\n\n1. e4');
  fs.writeFileSync(path.join(results, 'sf-1700.pgn'), game(1, 'pelvorn', 'sf', '0-1', 'abandoned') +
    game(2, 'sf', 'pelvorn', '0-1', 'abandoned'));
  const counts = path.join(workdir, 'strength-results.txt');
  const tool = path.join(HERE, '..', '..', 'tools', 'match', 'ladder.js');
  let run = spawnSync(process.execPath, [tool, 'collect', '--results', results, '--out', counts, '--opponents',
    'sf-1500|1500|1|cmd=a b', 'sf-1700|1700|2|cmd=c', 'missing||1|cmd=d'], { encoding: 'utf8' });
  assert.strictEqual(run.status, 0, run.stderr);
  assert.deepStrictEqual(fs.readFileSync(counts, 'utf8').split('\n').filter((l) => l && !l.startsWith('#')),
    ['sf-1500 | 1500 | 1 | 1 | 3 | 2 | 0 | cmd=a b', 'sf-1700 | 1700 | 1 | 0 | 1 | 1 | 1 | cmd=c']);
  run = spawnSync(process.execPath, [tool, 'report', '--from', counts, '--out', workdir], { encoding: 'utf8' });
  assert.strictEqual(run.status, 0, run.stderr);
  const expected = fitRating([{ rating: 1500, wins: 1, draws: 1, losses: 3 }, { rating: 1700, wins: 1, draws: 0, losses: 1 }]);
  assert.match(run.stdout, new RegExp(`^pelvorn: ${expected.rating.toFixed(0)} \\(`));
  const table = fs.readFileSync(path.join(workdir, 'strength.md'), 'utf8');
  assert.match(table, /\| sf-1500 \| 1500 \| 5 \| \+1 =1 −3 \| 30\.0 % \| −147 /);
  assert.match(table, new RegExp(`χ² = ${expected.chi2.toFixed(1)} on 1 degree of freedom`));
  const data = fs.readFileSync(path.join(workdir, 'strength.dat'), 'utf8').split('\n\n\n');
  assert.strictEqual(data.length, 3, 'three blocks for gnuplot');
  assert.match(data[0], /^1500 30\.00 /m);
  assert.strictEqual(data[2].trim().split('\n').pop(), [expected.rating, expected.low, expected.high].map((x) => x.toFixed(3)).join(' '));
}

// The levels' joint fit: levels that meet stockfish only through each
// other get the ratings the chain implies, and the table says so.
function levels() {
  const results = path.join(workdir, 'levels');
  fs.mkdirSync(results);
  const game = (white, black, result) =>
    `[Event "e"]\n[White "${white}"]\n[Black "${black}"]\n[Result "${result}"]\n\n1. e4 e5 ${result}\n\n`;
  // FIRST's score over N games against SECOND, half of them as white.
  const games = (first, second, wins, draws, losses) => {
    const out = [];
    const add = (count, asFirst, asSecond) => {
      for (let i = 0; i < count; i++) out.push(i % 2 ? game(first, second, asFirst) : game(second, first, asSecond));
    };
    add(wins, '1-0', '0-1');
    add(draws, '1/2-1/2', '1/2-1/2');
    add(losses, '0-1', '1-0');
    return out.join('');
  };
  // Depth 1 is 1600 (64 % against 1500, 36 % against 1700), and so is the
  // fixed-depth engine it draws even with; depth 2 meets only depth 1 and
  // scores 76 % (+200): 1800 through the chain alone.
  fs.writeFileSync(path.join(results, 'a.pgn'), games('pelvorn-uci-depth1', 'stockfish-1500', 64, 0, 36) +
    games('pelvorn-uci-depth1', 'stockfish-1700', 36, 0, 64) + games('pelvorn-uci-depth1', 'fairymax-depth2', 20, 60, 20));
  fs.writeFileSync(path.join(results, 'b.pgn'), games('pelvorn-uci-depth2', 'pelvorn-uci-depth1', 76, 0, 24));
  const run = spawnSync(process.execPath, [path.join(HERE, '..', '..', 'tools', 'match', 'levels.js'),
    '--results', results, '--out', workdir], { encoding: 'utf8' });
  assert.strictEqual(run.status, 0, run.stderr);
  const fitted = [...run.stdout.matchAll(/\{(\d+), (\d+)\}/g)].map((m) => [Number(m[1]), Number(m[2])]);
  assert.strictEqual(fitted.length, 2, run.stdout);
  assert.ok(Math.abs(fitted[0][1] - 1600) <= 2 && fitted[0][0] === 1, run.stdout);
  assert.ok(Math.abs(fitted[1][1] - 1800) <= 3 && fitted[1][0] === 2, run.stdout);
  const table = fs.readFileSync(path.join(workdir, 'levels.md'), 'utf8');
  assert.match(table, /fit over 400 games in 4 pairings, 3 ratings fitted at once/);
  assert.match(table, /χ² = 0\.\d on 1 degrees? of freedom/);
  // The chained level's interval is wider than the one that meets stockfish.
  const half = (depth) => Number(new RegExp(`^\\| ${depth} \\| \\d+ \\| \\d+ to \\d+ \\(±(\\d+)\\)`, 'm').exec(table)[1]);
  assert.ok(half(2) > half(1) && half(1) > 20 && half(2) < 150, `±${half(1)}, ±${half(2)}`);
  assert.match(table, /^\| fairymax-depth2 \| 1600 \|/m);
  assert.match(table, /levels keep to their names and the games alone explain the scatter/);
  // Untimed depths are -1 in levels.dat, and --times takes an earlier
  // file's times as they stand: 0 is under a millisecond, -1 still untimed.
  assert.deepStrictEqual(fs.readFileSync(path.join(workdir, 'levels.dat'), 'utf8').trim().split('\n').slice(1)
    .map((line) => line.split(' ')[4]), ['-1.0', '-1.0']);
  for (const [times, one, two] of [['1 0 0 0 7\n2 0 0 0 -1\n', '7 ms', ''], ['# depth\n1 0 0 0 0\n2 0 0 0 2639\n', 'under 1 ms', '2639 ms']]) {
    const dir = path.join(workdir, `times-${one.replace(/\W/g, '')}`);
    fs.writeFileSync(`${dir}.dat`, times);
    const timed = spawnSync(process.execPath, [path.join(HERE, '..', '..', 'tools', 'match', 'levels.js'),
      '--results', results, '--out', dir, '--times', `${dir}.dat`], { encoding: 'utf8' });
    assert.strictEqual(timed.status, 0, timed.stderr);
    const md = fs.readFileSync(path.join(dir, 'levels.md'), 'utf8');
    assert.match(md, new RegExp(`^\\| 1 \\| .* \\| 400 \\| ${one} \\|$`, 'm'));
    assert.match(md, new RegExp(`^\\| 2 \\| .* \\| 100 \\| ${two} \\|$`, 'm'));
    const json = JSON.parse(fs.readFileSync(path.join(dir, 'levels.json'), 'utf8'));
    assert.deepStrictEqual(json.levels.slice(0, 2).map((level) => level.time), [one, two || null]);
  }

  // Stockfish's levels that disagree: against 1500 depth 1 plays as 1600,
  // against 1700 as 1700. How far the levels stray from their names counts,
  // so that four times the games against the same two levels hardly narrow
  // the interval, where the games alone would halve it.
  const scattered = (times) => {
    const dir = path.join(workdir, `scattered-${times}`);
    fs.mkdirSync(dir);
    fs.writeFileSync(path.join(dir, 'a.pgn'), games('pelvorn-uci-depth1', 'stockfish-1500', 64 * times, 0, 36 * times) +
      games('pelvorn-uci-depth1', 'stockfish-1700', 50 * times, 0, 50 * times));
    const fitted = spawnSync(process.execPath, [path.join(HERE, '..', '..', 'tools', 'match', 'levels.js'),
      '--results', dir, '--out', dir], { encoding: 'utf8' });
    assert.strictEqual(fitted.status, 0, fitted.stderr);
    const text = fs.readFileSync(path.join(dir, 'levels.md'), 'utf8');
    const row = /^\| 1 \| (\d+) \| \d+ to \d+ \(±(\d+)\)/m.exec(text);
    return { rating: Number(row[1]), half: Number(row[2]), sigma: Number((/σ = (\d+) Elo/.exec(text) || [0, 0])[1]), text };
  };
  const once = scattered(1);
  const four = scattered(4);
  assert.ok(once.rating > 1630 && once.rating < 1670, once.text);
  assert.match(once.text, /χ² = [\d.]+ on 1 degree of freedom/);
  assert.ok(once.sigma > 20 && four.sigma > 20, `σ ${once.sigma}, ${four.sigma}`);
  assert.ok(four.half > 0.75 * once.half && once.half > 50, `±${once.half}, ±${four.half}`);
}

// The ladder's table and plot are drawn where they are asked for: the
// tracked figures in docs/ stay as they are.
function strengthPlot() {
  const gnuplot = spawnSync('gnuplot', ['--version'], { encoding: 'utf8' });
  if (gnuplot.status !== 0) {
    process.stdout.write('gnuplot is missing: skipped\n');
    process.exit(SKIP);
  }
  const top = path.join(HERE, '..', '..');
  const docs = path.join(top, 'docs');
  const figures = ['strength-results.txt', 'strength-ladder.md', 'strength-ladder.dat', 'strength-ladder.png',
    'strength.md', 'strength.dat', 'strength.png', 'levels.json'];
  const before = figures.map((name) => fs.readFileSync(path.join(docs, name)));
  const out = path.join(workdir, 'figures');
  const run = spawnSync('bash', [path.join(top, 'scripts', 'strength.sh'), '--plot', path.join(docs, 'strength-results.txt'), out],
    { encoding: 'utf8' });
  assert.strictEqual(run.status, 0, run.stderr);
  assert.deepStrictEqual(figures.map((name) => fs.readFileSync(path.join(docs, name))), before, 'docs/ is left alone');
  assert.deepStrictEqual(fs.readFileSync(path.join(out, 'strength-results.txt')), before[0]);
  assert.match(fs.readFileSync(path.join(out, 'strength.md'), 'utf8'), /The fit's χ² = [\d.]+ on \d+ degrees? of freedom/);
  assert.strictEqual(fs.readFileSync(path.join(out, 'strength.png')).subarray(1, 4).toString(), 'PNG');
}

// ---------------------------------------------------------------- the cases

const CASES = {
  checkmate: adjudication('checkmate', { result: '0-1', termination: 'normal', comment: 'Black mates', board: (c) => c.isCheckmate() }),
  stalemate: adjudication('stalemate', { result: '1/2-1/2', termination: 'normal', comment: 'stalemate', board: (c) => c.isStalemate() }),
  threefold: adjudication('threefold', { result: '1/2-1/2', termination: 'normal', comment: 'threefold repetition', board: (c) => c.isThreefoldRepetition() }),
  'fifty-move': adjudication('fifty-move', { result: '1/2-1/2', termination: 'normal', comment: 'fifty-move rule', board: (c) => c.isDrawByFiftyMoves() }),
  'insufficient-material': adjudication('insufficient-material', { result: '1/2-1/2', termination: 'normal', comment: 'insufficient material', board: (c) => c.isInsufficientMaterial() }),
  'ply-cap': adjudication('fifty-move', { result: '1/2-1/2', termination: 'adjudication', comment: 'draw at the ply cap (20 plies)', plies: 20 }, ['--max-plies', '20']),
  'crash-xboard': fault('xboard', 'crash', 'engine crashed: ended by SIGSEGV', 'abandoned'),
  'crash-uci': fault('uci', 'crash', 'engine crashed: ended by SIGSEGV', 'abandoned'),
  'exit-uci': fault('uci', 'exit', 'engine ended with status 0', 'abandoned'),
  'hang-xboard': fault('xboard', 'hang', 'engine no move within 1.5 s', 'time forfeit'),
  'hang-uci': fault('uci', 'hang', 'engine no move within 1.5 s', 'time forfeit'),
  'illegal-xboard': fault('xboard', 'illegal', 'engine sent an illegal move: e2e5', 'rules infraction'),
  'illegal-uci': fault('uci', 'illegal', 'engine sent an illegal move: e2e5', 'rules infraction'),
  'garbage-xboard': fault('xboard', 'garbage', 'engine sent an illegal move: xyzzy', 'rules infraction'),
  'resign-xboard': fault('xboard', 'resign', 'resigns', 'normal'),
  'claim-xboard': fault('xboard', 'claim', 'engine claimed 1-0 in an unfinished game', 'rules infraction'),
  'claim-after-move-xboard': fault('xboard', 'claim-after-move', 'engine claimed 1-0 in an unfinished game',
    'rules infraction', { last: true }),
  'silent-uci': fault('uci', 'silent', 'engine no "uciok" within 1.5 s', 'time forfeit'),
  'clock-uci': clock('uci'),
  'clock-xboard': clock('xboard', '30+0'),
  'missing-xboard': fault('xboard', 'missing', 'engine could not be started: spawn /nonexistent/engine ENOENT', 'abandoned'),
  resume,
  settings,
  shards,
  slurm,
  ladder,
  'strength-plot': strengthPlot,
  levels,
  fairymax: real('/usr/games/fairymax', ['depth=2']),
  stockfish: real('/usr/games/stockfish', ['proto=uci', 'option.UCI_LimitStrength=true', 'option.UCI_Elo=1350', 'movetime=20']),
};

const test = CASES[options.case];
if (!test) {
  process.stderr.write(`check: no case '${options.case}' (${Object.keys(CASES).join(', ')})\n`);
  process.exit(2);
}
test();
process.stdout.write(`${options.case}: passed\n`);
