#!/usr/bin/env node
// pelvorn-bench in headless Chromium: the bench for a page that make web
// builds (build/wasm/tools/pelvorn-bench-web.js) runs on an empty page, and
// its report comes out as the native bench's does, so that
// tools/bench-compare.sh can time it against another bench.
//
//   tools/bench-chromium.js [ROUNDS]
//
// PELVORN_WEB_MODULES: the node_modules holding playwright-core (the web
// tests install it, build/32/tests/web/node_modules by default);
// PELVORN_BENCH_WEB: the bench; PELVORN_CHROMIUM: the browser, else the
// first chromium on PATH. The report is of a run after two seconds of
// untimed rounds (see below). The page's clock
// is Chromium's, coarsened to 0.1 ms, well under the few milliseconds of a
// decision.
'use strict';

const fs = require('fs');
const path = require('path');
const { launchChromium } = require('../tests/web/support.js');

const ROOT = path.join(__dirname, '..');
const rounds = process.argv[2] === undefined ? 1 : Number(process.argv[2]);
if (process.argv.length > 3 || !Number.isInteger(rounds) || rounds < 1) {
  process.stderr.write('usage: tools/bench-chromium.js [ROUNDS]\n');
  process.exit(2);
}
const modules = process.env.PELVORN_WEB_MODULES || path.join(ROOT, 'build/32/tests/web/node_modules');
const bench = process.env.PELVORN_BENCH_WEB || path.join(ROOT, 'build/wasm/tools/pelvorn-bench-web.js');
for (const [file, what] of [[bench, 'make web builds it'], [path.join(modules, 'playwright-core'), 'ctest -L web installs it']]) {
  if (!fs.existsSync(file)) {
    process.stderr.write(`bench-chromium: ${file} is missing (${what})\n`);
    process.exit(2);
  }
}
const { chromium } = require(path.join(modules, 'playwright-core'));

// The page and the bench's files come from the route, not from a server.
const ORIGIN = 'http://bench.invalid';

async function main() {
  const browser = await launchChromium(chromium, process.env.PELVORN_CHROMIUM);
  try {
    const page = await browser.newPage();
    await page.route(`${ORIGIN}/**`, (route) => {
      const name = path.basename(new URL(route.request().url()).pathname);
      if (name === '') return route.fulfill({ contentType: 'text/html', body: '<!doctype html><title>bench</title>' });
      return route.fulfill({ path: path.join(path.dirname(bench), name) });
    });
    await page.goto(`${ORIGIN}/`);
    await page.addScriptTag({ url: `${ORIGIN}/${path.basename(bench)}` });
    const { lines, status } = await page.evaluate(async (count) => {
      const printed = [];
      const program = await createPelvornBench({ print: (line) => printed.push(line), printErr: (line) => printed.push(line) });
      // Two seconds of rounds untimed first: V8 starts the code in its
      // baseline compiler and compiles the hot functions again, optimised,
      // in the background, which on a busy core takes longer than a round.
      const start = performance.now();
      do {
        if (program.callMain(['1']) !== 0) return { lines: printed, status: 1 };
      } while (performance.now() - start < 2000);
      printed.length = 0;
      return { lines: printed, status: program.callMain([String(count)]) };
    }, rounds);
    process.stdout.write(lines.map((line) => `${line}\n`).join(''));
    return status;
  } finally {
    await browser.close();
  }
}

main().then((status) => process.exit(status), (error) => {
  process.stderr.write(`bench-chromium: ${error.message}\n`);
  process.exit(1);
});
