// Lets node import the page's modules from web/site as they are served:
// as ES modules (web/ has no "type": "module"), with the site's copy of
// chess.js (./vendor/chess.js/chess.js) taken from the test's own pinned
// chess.js. Registered by site-register.mjs.
import path from 'node:path';
import { pathToFileURL } from 'node:url';

const site = new URL('../../../web/site/', import.meta.url).href;
let chess = null;

export function initialize({ modules }) {
  chess = pathToFileURL(path.join(modules, 'chess.js', 'dist', 'esm', 'chess.js')).href;
}

export async function resolve(specifier, context, nextResolve) {
  const relative = context.parentURL && /^\.\.?\//.test(specifier);
  if (relative && new URL(specifier, context.parentURL).href === `${site}vendor/chess.js/chess.js`) {
    return { url: chess, shortCircuit: true };
  }
  return nextResolve(specifier, context);
}

export async function load(url, context, nextLoad) {
  if (url === chess || (url.startsWith(site) && url.endsWith('.js'))) return nextLoad(url, { ...context, format: 'module' });
  return nextLoad(url, context);
}
