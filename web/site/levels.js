// The levels: the engine's search depth for each, with its measured
// rating, read from levels.json (docs/levels.json in the repository, the
// one table of them). A level is the depth it searches.
export const DEFAULT_LEVEL = 4;

// The table as the page uses it: [{ depth, rating }] in depth order, and
// the default; a table that cannot be read leaves the default alone.
export function readLevels(data) {
  const levels = Array.isArray(data && data.levels) ? data.levels
    .filter((l) => l && Number.isInteger(l.depth) && l.depth >= 1)
    .map((l) => ({ depth: l.depth, rating: Number.isFinite(l.rating) ? l.rating : null }))
    .sort((a, b) => a.depth - b.depth) : [];
  if (levels.length === 0) return { levels: [{ depth: DEFAULT_LEVEL, rating: null }], default: DEFAULT_LEVEL };
  const wanted = levels.some((l) => l.depth === data.default) ? data.default : levels[0].depth;
  return { levels, default: wanted };
}

// "Level 3 (about 1450)" or "Level 3 (not yet rated)".
export function levelLabel(level) {
  return `Level ${level.depth} (${level.rating === null ? 'not yet rated' : `about ${level.rating}`})`;
}

// The engine's name for the PGN: "Pelvorn (level 3)".
export function engineName(depth) {
  return `Pelvorn (level ${depth})`;
}

export async function fetchLevels(url = 'levels.json') {
  try {
    const response = await fetch(url);
    return readLevels(response.ok ? await response.json() : null);
  } catch (error) {
    return readLevels(null);
  }
}
