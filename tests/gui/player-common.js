// What the scripts that play a game in a GUI as a person would
// (gnome-chess-player.js, xboard-uci-player.js) have in common.
'use strict';

// A fault of the game or of the GUI, as opposed to one of the player itself.
class Fault extends Error {}

const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

// The same small generator as the soak's: the same seed, the same game.
function makeRng(seed) {
  let state = seed >>> 0;
  return () => {
    state = (state + 0x6d2b79f5) >>> 0;
    let t = state;
    t = Math.imul(t ^ (t >>> 15), t | 1);
    t ^= t + Math.imul(t ^ (t >>> 7), t | 61);
    return ((t ^ (t >>> 14)) >>> 0) / 4294967296;
  };
}

// Whether the person, two plies back, has another move than the one played.
function otherMoveAfterUndo(game) {
  const engineMove = game.undo();
  const personMove = game.undo();
  const choices = game.moves().length;
  game.move(personMove);
  game.move(engineMove);
  return choices > 1;
}

module.exports = { Fault, sleep, makeRng, otherMoveAfterUndo };
