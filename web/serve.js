#!/usr/bin/env node
// The site's static file server: serve-handler, compression and range-parser
// from npm (pinned in package-lock.json, installed by make web), on this
// machine only unless HOST says otherwise:
//   node serve.js [--modules DIR] SITE-DIR [PORT]   (PORT 0 picks a free one; the address is printed)
// DIR is the node_modules that holds them (build/wasm/web/npm/node_modules).
// Around the packages, what they leave to their caller: no request ends the
// server, nothing outside the site is read (a link in any part of the path
// included), no file descriptor is left open, and every answer may be
// revalidated (ETag) and is compressed where that pays. Only regular files
// are served: a named pipe or a device is refused before anything opens it,
// since opening one would hold one of node's few file threads until a
// writer comes. Ranges are answered as one part or not at all: an
// unsatisfiable one gets an empty 416, several (or one under If-Range,
// whose validator the handler does not check) the whole file.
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

// The file a request's path names, as the packages would find it: its
// stat, or the status to answer instead.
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
  try {
    let file = real;
    let stats = await fs.promises.stat(file);
    if (stats.isDirectory()) {
      file = path.join(real, 'index.html');
      stats = await fs.promises.stat(file);
    }
    if (!stats.isFile()) return { status: 403 };
    await fs.promises.access(file, fs.constants.R_OK);
    return { status: 0, stats };
  } catch (error) {
    return { status: error.code === 'ENOENT' ? 404 : 403 };
  }
}

// The Range header the handler is to see, for a file of SIZE bytes: one
// range as range-parser merges them, undefined for the whole file, or null
// for an empty 416.
function rangeFor(request, size, parseRange) {
  const { range } = request.headers;
  if (range === undefined || !range.startsWith('bytes=') || request.headers['if-range'] !== undefined) return undefined;
  const ranges = parseRange(size, range, { combine: true });
  if (ranges === -1) return null;
  if (ranges === -2 || ranges.length !== 1) return undefined;
  return `bytes=${ranges[0].start}-${ranges[0].end}`;
}

function serve(root, port, { host = process.env.HOST || '127.0.0.1', modules = DEFAULT_MODULES } = {}) {
  const handler = require(path.join(modules, 'serve-handler'));
  const compress = require(path.join(modules, 'compression'))();
  const parseRange = require(path.join(modules, 'range-parser'));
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
    const { status, stats } = await lookUp(base, request.url);
    if (status) return fail(response, status);
    const range = rangeFor(request, stats.size, parseRange);
    if (range === null) {
      response.writeHead(416, { 'Content-Range': `bytes */${stats.size}`, 'Content-Length': 0, 'Cache-Control': 'no-store' });
      return response.end();
    }
    if (range === undefined) delete request.headers.range;
    else request.headers.range = range;
    // The streams the handler opens (one for the ETag, one for the body,
    // which it leaves unread on a 304) close with the response.
    const streams = [];
    response.on('close', () => streams.forEach((stream) => stream.destroy()));
    const methods = {
      // Opened without waiting, and checked once open: a file changed into
      // a pipe since its stat is never read.
      createReadStream: (file, options) => {
        const stream = fs.createReadStream(file, { ...options, flags: fs.constants.O_RDONLY | fs.constants.O_NONBLOCK });
        stream.on('open', (fd) => {
          if (!fs.fstatSync(fd).isFile()) stream.destroy(new Error(`${file} is no longer a regular file`));
        });
        stream.on('error', () => response.destroy());
        streams.push(stream);
        return stream;
      },
    };
    // A part of a file is sent as it lies: its Content-Range counts the
    // file's own bytes.
    if (range === undefined) {
      await new Promise((resolve, reject) => {
        compress(request, response, (error) => (error ? reject(error) : resolve()));
      });
    }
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
