// What the scripts that play a game in a GUI as a person would
// (gnome-chess-player.js, xboard-uci-player.js) have in common.
'use strict';

const { makeRng } = require('../support/rng');

// A fault of the game or of the GUI, as opposed to one of the player itself.
class Fault extends Error {}

const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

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
