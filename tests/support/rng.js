// The seeded generator of the node tests (mulberry32: small, fast and the
// same on every machine), so that the same seed plays the same game in the
// soak, the web tests and the GUI players.
'use strict';

function makeRng(seed) {
  let state = seed >>> 0;
  const next = () => {
    state = (state + 0x6d2b79f5) >>> 0;
    let t = state;
    t = Math.imul(t ^ (t >>> 15), t | 1);
    t ^= t + Math.imul(t ^ (t >>> 7), t | 61);
    return ((t ^ (t >>> 14)) >>> 0) / 4294967296;
  };
  next.chance = (p) => next() < p;
  next.pick = (list) => list[Math.floor(next() * list.length)];
  // One of ITEMS, each as likely as its weight.
  next.weighted = (items, weightOf) => {
    let total = 0;
    for (const item of items) total += weightOf(item);
    let r = next() * total;
    for (const item of items) {
      r -= weightOf(item);
      if (r < 0) return item;
    }
    return items[items.length - 1];
  };
  return next;
}

module.exports = { makeRng };
