// Lets node import the page's modules from web/site as they are served:
// as ES modules (web/ has no "type": "module"), with the site's vendor
// copies taken from the test's own pinned packages: chess.js, and the PGN
// parser's UMD build wrapped as assemble.cmake wraps it.
// Registered by site-register.mjs.
import { readFile } from 'node:fs/promises';
import path from 'node:path';
import { pathToFileURL } from 'node:url';

const site = new URL('../../../web/site/', import.meta.url).href;
let vendor = {};

export function initialize({ modules }) {
  vendor = {
    [`${site}vendor/chess.js/chess.js`]: pathToFileURL(path.join(modules, 'chess.js', 'dist', 'esm', 'chess.js')).href,
    [`${site}vendor/pgn-parser/pgn-parser.js`]: pathToFileURL(path.join(modules, '@mliebelt', 'pgn-parser', 'lib', 'index.umd.js')).href,
  };
}

export async function resolve(specifier, context, nextResolve) {
  const relative = context.parentURL && /^\.\.?\//.test(specifier);
  const url = relative ? new URL(specifier, context.parentURL).href : null;
  if (url && vendor[url]) return { url: vendor[url], shortCircuit: true };
  return nextResolve(specifier, context);
}

export async function load(url, context, nextLoad) {
  if (url.endsWith('/pgn-parser/lib/index.umd.js')) {
    const umd = await readFile(new URL(url), 'utf8');
    const source = `const module = { exports: {} };\nconst exports = module.exports;\n${umd}\n` +
      'export const { parse, parseGame, parseGames, split } = module.exports;\n';
    return { format: 'module', source, shortCircuit: true };
  }
  if (Object.values(vendor).includes(url) || (url.startsWith(site) && url.endsWith('.js'))) {
    return nextLoad(url, { ...context, format: 'module' });
  }
  return nextLoad(url, context);
}
