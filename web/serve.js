#!/usr/bin/env node
// A plain static file server for the site, on this machine only:
//   node serve.js DIR [PORT]      (PORT 0 picks a free one; the address is printed)
// It sends files with their content type and nothing else: the page needs
// no special headers, so any static server will do as well.
'use strict';

const fs = require('fs');
const http = require('http');
const path = require('path');

const TYPES = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript; charset=utf-8',
  '.css': 'text/css; charset=utf-8',
  '.svg': 'image/svg+xml',
  '.wasm': 'application/wasm',
  '.png': 'image/png',
  '.map': 'application/json',
};

function serve(root, port, host = '127.0.0.1') {
  const base = path.resolve(root);
  const server = http.createServer((request, response) => {
    const fail = (status) => {
      response.writeHead(status, { 'Content-Type': 'text/plain' });
      response.end(`${status}\n`);
    };
    if (request.method !== 'GET' && request.method !== 'HEAD') return fail(405);
    let name;
    try {
      name = decodeURIComponent(new URL(request.url, 'http://localhost').pathname);
    } catch (error) {
      return fail(400);
    }
    // Only files below the site's directory; nothing outside it, whatever the path says.
    let file = path.resolve(base, '.' + path.posix.normalize('/' + name));
    if (file !== base && !file.startsWith(base + path.sep)) return fail(403);
    fs.stat(file, (error, stat) => {
      if (!error && stat.isDirectory()) {
        file = path.join(file, 'index.html');
        stat = fs.existsSync(file) ? fs.statSync(file) : null;
      }
      if (error || !stat || !stat.isFile()) return fail(404);
      const type = TYPES[path.extname(file).toLowerCase()] || 'application/octet-stream';
      response.writeHead(200, { 'Content-Type': type, 'Content-Length': stat.size });
      if (request.method === 'HEAD') return response.end();
      fs.createReadStream(file).pipe(response);
    });
  });
  return new Promise((resolve, reject) => {
    server.once('error', reject);
    server.listen(port, host, () => resolve(server));
  });
}

module.exports = { serve };

if (require.main === module) {
  const [root, port = '8000'] = process.argv.slice(2);
  if (!root || !/^\d+$/.test(port) || !fs.existsSync(path.join(root, 'index.html'))) {
    process.stderr.write('usage: node serve.js SITE-DIR [PORT]   (SITE-DIR holds index.html; make web builds build/web)\n');
    process.exit(2);
  }
  serve(root, Number(port)).then((server) => {
    process.stdout.write(`pelvorn: http://127.0.0.1:${server.address().port}/ (Ctrl-C ends)\n`);
  }, (error) => {
    process.stderr.write(`serve: ${error.message}\n`);
    process.exit(1);
  });
}
