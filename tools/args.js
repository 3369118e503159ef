// The command-line reader of the project's node tools and tests: options
// "--NAME VALUE" or "--NAME" from a table, each value read as its kind says,
// and a usage message with exit status 2 for anything else.
//
//   const options = readArgs(argv, {
//     program: 'soak', usage: '--engine PATH [--seed N]',
//     options: { engine: 'path!', seed: ['integer', 1], scripts: 'path*', 'thin-ok': 'flag' },
//   });
//
// A kind is text, path (made absolute), integer (non-negative), flag (no
// value; true when given) or words (the arguments up to the next --NAME, as
// a list). A trailing '!' makes the option required, '*' lets it come again
// (its values then make a list). ['kind', default] gives a default. Options
// land under their names in camelCase: --games-per-process as gamesPerProcess;
// options.fail(MESSAGE) stops with the usage as a bad option would.
'use strict';

const path = require('path');

function failer(program, usage) {
  return (message) => {
    process.stderr.write(`${program}: ${message}\nusage: ${usage}\n`);
    process.exit(2);
  };
}

const camel = (name) => name.replace(/-([a-z])/g, (_, letter) => letter.toUpperCase());

function readArgs(argv, { program, usage, options: table }) {
  const fail = failer(program, usage);
  const rules = new Map();
  const options = {};
  for (const [name, entry] of Object.entries(table)) {
    const [text, fallback] = Array.isArray(entry) ? entry : [entry, undefined];
    const [, kind, mark] = /^(\w+)([!*]?)$/.exec(text);
    const rule = { kind, key: camel(name), required: mark === '!', many: mark === '*' };
    rules.set(`--${name}`, rule);
    if (rule.many) options[rule.key] = [];
    else if (kind === 'flag') options[rule.key] = false;
    else options[rule.key] = fallback === undefined ? null : fallback;
  }
  for (let i = 0; i < argv.length; i++) {
    const name = argv[i];
    const rule = rules.get(name);
    if (!rule) fail(`unknown argument '${name}'`);
    let value;
    if (rule.kind === 'flag') {
      value = true;
    } else if (rule.kind === 'words') {
      value = [];
      while (i + 1 < argv.length && !argv[i + 1].startsWith('--')) value.push(argv[++i]);
    } else {
      if (i + 1 >= argv.length) fail(`${name} needs a value`);
      value = argv[++i];
      if (rule.kind === 'path') value = path.resolve(value);
      if (rule.kind === 'integer') {
        if (!/^\d+$/.test(value)) fail(`${name} needs a non-negative integer, not '${value}'`);
        value = Number(value);
      }
    }
    if (rule.many) options[rule.key].push(value);
    else options[rule.key] = value;
  }
  for (const [name, rule] of rules) {
    if (rule.required && options[rule.key] === null) fail(`${name} is required`);
  }
  // For the caller's own checks of what it read; not an option.
  Object.defineProperty(options, 'fail', { value: fail });
  return options;
}

module.exports = { readArgs, failer };
