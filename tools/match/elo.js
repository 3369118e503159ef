// Ratings from match results: the Elo difference that a score stands for,
// with its 95 % interval, and one rating fitted to several opponents of known
// rating by maximum likelihood.
'use strict';

const Z95 = 1.959964;

function eloOf(score) {
  return -400 * Math.log10(1 / score - 1);
}

function expected(rating, opponent) {
  return 1 / (1 + 10 ** ((opponent - rating) / 400));
}

// The spread of one game's score around the mean score S, from the games
// themselves: draws make it smaller than a coin's.
function perGameVariance(wins, draws, losses) {
  const n = wins + draws + losses;
  const s = (wins + draws / 2) / n;
  return (wins * (1 - s) ** 2 + draws * (0.5 - s) ** 2 + losses * s ** 2) / n;
}

// The Elo difference of the score and its 95 % interval, the score's normal
// interval carried over to the Elo scale. Null without games; an edge of the
// interval that reaches a score of 0 or 1 is infinite.
function eloInterval(wins, draws, losses) {
  const n = wins + draws + losses;
  if (n === 0) return null;
  const score = (wins + draws / 2) / n;
  const margin = Z95 * Math.sqrt(perGameVariance(wins, draws, losses) / n);
  const toElo = (s) => (s <= 0 ? -Infinity : s >= 1 ? Infinity : eloOf(s));
  return { n, score, elo: toElo(score), low: toElo(score - margin), high: toElo(score + margin),
    scoreLow: Math.max(0, score - margin), scoreHigh: Math.min(1, score + margin) };
}

// The rating R that makes the expected points over all games against the
// rated opponents equal the points scored (the likelihood's maximum, draws
// counting half), and its 95 % interval from the spread of the points
// actually seen around the fitted expectation (the sandwich estimate, which
// draws narrow honestly and a poor fit widens).
// LEVELS: [{ rating, wins, draws, losses }].
function fitRating(levels) {
  const games = levels.filter((level) => level.wins + level.draws + level.losses > 0);
  if (games.length === 0) return null;
  const points = games.reduce((sum, l) => sum + l.wins + l.draws / 2, 0);
  const total = games.reduce((sum, l) => sum + l.wins + l.draws + l.losses, 0);
  if (points <= 0 || points >= total) return null;
  const expectedPoints = (r) => games.reduce((sum, l) => sum + (l.wins + l.draws + l.losses) * expected(r, l.rating), 0);
  let low = -2000;
  let high = 6000;
  for (let i = 0; i < 200; i++) {
    const middle = (low + high) / 2;
    if (expectedPoints(middle) < points) low = middle;
    else high = middle;
  }
  const rating = (low + high) / 2;
  const slope = Math.log(10) / 400;
  let information = 0;
  let spread = 0;
  for (const l of games) {
    const n = l.wins + l.draws + l.losses;
    const e = expected(rating, l.rating);
    information += n * e * (1 - e) * slope;
    spread += l.wins * (1 - e) ** 2 + l.draws * (0.5 - e) ** 2 + l.losses * e ** 2;
  }
  const margin = Z95 * Math.sqrt(spread) / information;
  return { rating, low: rating - margin, high: rating + margin, games: total, points };
}

module.exports = { eloOf, expected, eloInterval, fitRating };
