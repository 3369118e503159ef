#!/usr/bin/env node
// The site's static file server: serve-handler and compression from npm
// (pinned in package-lock.json, installed by make web), on this machine only
// unless HOST says otherwise:
//   node serve.js [--modules DIR] SITE-DIR [PORT]   (PORT 0 picks a free one; the address is printed)
// DIR is the node_modules that holds them (build/wasm/web/npm/node_modules).
// Around the packages, what they leave to their caller: no request ends the
// server, nothing outside the site is read (a link in any part of the path
// included), no file descriptor is left open, and every answer may be
// revalidated (ETag) and is compressed where that pays.
'use strict';

const fs = require('fs');
const http = require('http');
const path = require('path');

const DEFAULT_MODULES = path.join(__dirname, '..', 'build', 'wasm', 'web', 'npm', 'node_modules');

function fail(response, status) {
  if (response.headersSent) {
    response.destroy();
    return;
  }
  response.writeHead(status, { 'Content-Type': 'text/plain; charset=utf-8', 'Cache-Control': 'no-store' });
  response.end(`${status} ${http.STATUS_CODES[status]}\n`);
}

// The file a request's path names, as the packages would find it, or null
// with the status to answer instead.
async function lookUp(root, url) {
  let name;
  try {
    name = decodeURIComponent(new URL(url, 'http://site').pathname);
  } catch (error) {
    return { status: 400 };
  }
  if (name.includes('\0')) return { status: 400 };
  const wanted = path.join(root, name);
  let real;
  try {
    real = await fs.promises.realpath(wanted);
  } catch (error) {
    return { status: 404 };
  }
  if (real !== root && !real.startsWith(root + path.sep)) return { status: 404 };
  const file = (await fs.promises.stat(real)).isDirectory() ? path.join(real, 'index.html') : real;
  try {
    await fs.promises.access(file, fs.constants.R_OK);
  } catch (error) {
    return { status: error.code === 'ENOENT' ? 404 : 403 };
  }
  return { status: 0 };
}

function serve(root, port, { host = process.env.HOST || '127.0.0.1', modules = DEFAULT_MODULES } = {}) {
  const handler = require(path.join(modules, 'serve-handler'));
  const compress = require(path.join(modules, 'compression'))();
  const base = fs.realpathSync(root);
  const config = {
    public: base,
    etag: true,
    symlinks: false,
    cleanUrls: false,
    directoryListing: false,
    rewrites: [{ source: '/', destination: '/index.html' }],
    // Always revalidated: a rebuilt site is seen on the next reload, and an
    // unchanged file costs a 304.
    headers: [{ source: '**', headers: [{ key: 'Cache-Control', value: 'no-cache' }] }],
  };

  async function answer(request, response) {
    if (request.method !== 'GET' && request.method !== 'HEAD') {
      response.setHeader('Allow', 'GET, HEAD');
      return fail(response, 405);
    }
    const { status } = await lookUp(base, request.url);
    if (status) return fail(response, status);
    // The streams the handler opens (one for the ETag, one for the body,
    // which it leaves unread on a 304) close with the response.
    const streams = [];
    response.on('close', () => streams.forEach((stream) => stream.destroy()));
    const methods = {
      createReadStream: (file, options) => {
        const stream = fs.createReadStream(file, options);
        stream.on('error', () => response.destroy());
        streams.push(stream);
        return stream;
      },
    };
    await new Promise((resolve, reject) => {
      compress(request, response, (error) => (error ? reject(error) : resolve()));
    });
    await handler(request, response, config, methods);
  }

  const server = http.createServer((request, response) => {
    answer(request, response).catch(() => fail(response, 500));
  });
  // A connection that sends rubbish, or goes away mid-answer, is closed;
  // the server goes on.
  server.on('clientError', (error, socket) => {
    const status = error.code === 'HPE_HEADER_OVERFLOW' ? 431 : 400;
    if (socket.writable && !socket.writableEnded) {
      socket.end(`HTTP/1.1 ${status} ${http.STATUS_CODES[status]}\r\nConnection: close\r\n\r\n`);
    } else {
      socket.destroy();
    }
  });
  return new Promise((resolve, reject) => {
    server.once('error', reject);
    server.listen(port, host, () => {
      server.removeListener('error', reject);
      server.on('error', (error) => process.stderr.write(`serve: ${error.message}\n`));
      resolve(server);
    });
  });
}

module.exports = { serve, DEFAULT_MODULES };

if (require.main === module) {
  const args = process.argv.slice(2);
  let modules = DEFAULT_MODULES;
  if (args[0] === '--modules') {
    modules = path.resolve(args[1] || '');
    args.splice(0, 2);
  }
  const [root, port = '8000'] = args;
  const usage = 'usage: node serve.js [--modules DIR] SITE-DIR [PORT]   (make web builds build/web and DIR)\n';
  if (!root || !/^\d+$/.test(port) || !fs.existsSync(path.join(root, 'index.html'))) {
    process.stderr.write(usage);
    process.exit(2);
  }
  if (!fs.existsSync(path.join(modules, 'serve-handler'))) {
    process.stderr.write(`serve: no serve-handler in ${modules}\n${usage}`);
    process.exit(2);
  }
  serve(root, Number(port), { modules }).then((server) => {
    const { address, port: bound } = server.address();
    const shown = address.includes(':') ? `[${address}]` : address;
    process.stdout.write(`pelvorn: http://${shown}:${bound}/ (Ctrl-C ends)\n`);
  }, (error) => {
    process.stderr.write(`serve: ${error.message}\n`);
    process.exit(1);
  });
}
