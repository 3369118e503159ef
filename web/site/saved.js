// The saved game: the side you play, the moves in coordinates and the day
// it began, kept under one key of the browser's storage (any object with
// getItem and setItem), so that a reload goes on where you left off.
import { Record } from './record.js';

export const SAVED = 'pelvorn-game';

export function saveGame(storage, record) {
  try {
    const moves = record.moves.map((m) => m.lan);
    storage.setItem(SAVED, JSON.stringify({ human: record.human, moves, started: record.started }));
  } catch (error) {
    // Storage may be full or refused; the game goes on unsaved.
  }
}

// The saved game as a record, if there is one that this page can play.
export function loadSaved(storage) {
  let saved;
  try {
    saved = JSON.parse(storage.getItem(SAVED));
  } catch (error) {
    return null;
  }
  if (!saved || !['w', 'b'].includes(saved.human) || !Array.isArray(saved.moves)) return null;
  if (!saved.moves.every((lan) => typeof lan === 'string')) return null;
  const started = /^\d{4}\.\d\d\.\d\d$/.test(saved.started) ? saved.started : undefined;
  return Record.fromMoves(saved.moves, saved.human, started);
}
