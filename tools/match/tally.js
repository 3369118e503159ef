// The first engine's score over a match's games, as the runner and the merge
// of shards report it. The first engine is white in the odd games.
'use strict';

const { eloInterval } = require('./elo');

const signedElo = (x) => (Number.isFinite(x) ? `${x >= 0 ? '+' : '-'}${Math.abs(x).toFixed(0)}` : x > 0 ? '+inf' : '-inf');

class Tally {
  constructor() {
    this.wins = 0;
    this.draws = 0;
    this.losses = 0;
  }

  // The game numbered ROUND ended in RESULT (a PGN Result tag).
  add(round, result) {
    if (result === '1/2-1/2') this.draws++;
    else if ((result === '1-0') === (round % 2 === 1)) this.wins++;
    else this.losses++;
  }

  get games() {
    return this.wins + this.draws + this.losses;
  }

  // "N/TOTAL  NAME +W =D -L  POINTS/N (PERCENT %)  Elo E [LOW, HIGH]"
  line(name, total) {
    const n = this.games;
    const points = this.wins + this.draws / 2;
    const elo = eloInterval(this.wins, this.draws, this.losses);
    const eloText = elo ? `  Elo ${signedElo(elo.elo)} [${signedElo(elo.low)}, ${signedElo(elo.high)}]` : '';
    return `${n}/${total}  ${name} +${this.wins} =${this.draws} -${this.losses}  ` +
      `${points}/${n}${n ? ` (${(100 * points / n).toFixed(1)} %)` : ''}${eloText}`;
  }
}

// Shard K of N plays the games of every Nth opening: both colours of an
// opening stay together.
function inShard(number, { k, n }) {
  return Math.floor((number - 1) / 2) % n === k - 1;
}

module.exports = { Tally, inShard };
