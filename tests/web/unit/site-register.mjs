// node --import site-register.mjs: the page's modules for the unit tests
// (site-hooks.mjs), with chess.js from PELVORN_WEB_MODULES (a node_modules).
import { register } from 'node:module';

const modules = process.env.PELVORN_WEB_MODULES;
if (!modules) throw new Error('PELVORN_WEB_MODULES names no node_modules with chess.js');
register('./site-hooks.mjs', import.meta.url, { data: { modules } });
