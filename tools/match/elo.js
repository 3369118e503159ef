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

// The Elo difference of the score and its 95 % interval. The interval holds
// the true scores P whose games could give the score seen: (S - P)^2 =
// z^2 (P (1 - P) - d / 4) / n, a game's spread at P with the draw rate d
// (Wilson's interval, widened for draws as they narrow it). The draw rate
// counts one game more, undrawn, so that a few draws leave room on both
// sides; at 100 % the high end alone is infinite. Null without games.
function eloInterval(wins, draws, losses) {
  const n = wins + draws + losses;
  if (n === 0) return null;
  const score = (wins + draws / 2) / n;
  const k = Z95 ** 2 / n;
  const drawRate = draws / (n + 1);
  const a = 1 + k;
  const b = 2 * score + k;
  const c = score ** 2 + k * drawRate / 4;
  const root = Math.sqrt(Math.max(0, b ** 2 - 4 * a * c));
  // Rounding leaves an edge at 0 or 1 a hair inside.
  const edge = (p) => (p < 1e-12 ? 0 : p > 1 - 1e-12 ? 1 : p);
  const scoreLow = edge((b - root) / (2 * a));
  const scoreHigh = edge((b + root) / (2 * a));
  const toElo = (s) => (s <= 0 ? -Infinity : s >= 1 ? Infinity : eloOf(s));
  return { n, score, elo: toElo(score), low: toElo(scoreLow), high: toElo(scoreHigh), scoreLow, scoreHigh };
}

// The rating R that makes the expected points over all games against the
// rated opponents equal the points scored (the likelihood's maximum, draws
// counting half), and its 95 % interval. The interval first comes from the
// spread of each level's games around their own mean (so draws narrow it);
// then, as the levels' ratings are not exact, it widens by the square root
// of the fit's dispersion chi2 / dof where that is over 1: chi2 sums each
// level's squared distance from the fit in units of its own standard error,
// on dof = levels - 1.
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
  let chi2 = 0;
  for (const l of games) {
    const n = l.wins + l.draws + l.losses;
    const e = expected(rating, l.rating);
    // A level whose games all ended alike has no spread of its own: a coin's
    // at the fit stands in.
    const variance = perGameVariance(l.wins, l.draws, l.losses) || e * (1 - e);
    information += n * e * (1 - e) * slope;
    spread += n * variance;
    chi2 += (l.wins + l.draws / 2 - n * e) ** 2 / (n * variance);
  }
  const dof = games.length - 1;
  const dispersion = dof > 0 ? chi2 / dof : null;
  const widening = dispersion !== null && dispersion > 1 ? Math.sqrt(dispersion) : 1;
  const margin = widening * Z95 * Math.sqrt(spread) / information;
  return { rating, low: rating - margin, high: rating + margin, games: total, points,
    chi2: dof > 0 ? chi2 : null, dof, widening };
}

module.exports = { eloOf, expected, eloInterval, fitRating };
