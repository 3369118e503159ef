// Reading back the PGN files the match runner writes: every game ends with
// its result and a blank line, written at once when the game ends.
'use strict';

const GAME_END = /[\s}](1-0|0-1|1\/2-1\/2)\n\n/g;

// The complete games of TEXT, each with its tags and text, and where the last
// complete one ends: anything after that is a game cut off while written.
function readGames(text) {
  const games = [];
  let start = 0;
  GAME_END.lastIndex = 0;
  let match;
  while ((match = GAME_END.exec(text))) {
    const body = text.slice(start, GAME_END.lastIndex);
    const tags = {};
    for (const tag of body.matchAll(/^\[(\w+) "((?:[^"\\]|\\.)*)"\]$/gm)) tags[tag[1]] = tag[2].replace(/\\(.)/g, '$1');
    games.push({ tags, text: body });
    start = GAME_END.lastIndex;
  }
  return { games, complete: start };
}

module.exports = { readGames };
