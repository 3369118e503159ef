#!/usr/bin/env node
// web/serve.js under misuse: the server runs as its own process on a small
// site in a temporary directory (as root, as the user nobody, so that a file
// without read permission is really unreadable) and gets the requests a
// hostile page or client can send: NUL bytes, traversal plain and encoded,
// an unreadable file, links out of the site, broken escapes, absurd and
// broken headers, rubbish instead of HTTP, answers cut off, many connections
// at once, named pipes inside the site. After each the process must be alive
// and answer; nothing outside the site may be sent; no file descriptor may
// be left open. Also checked: ranges (one, several, unsatisfiable), ETags
// and 304s, compressed answers, the address bound (127.0.0.1 unless HOST
// says otherwise).
//
//   node server.js --modules DIR   (DIR: node_modules holding serve-handler and compression)
'use strict';

const { execFileSync, spawn } = require('child_process');
const fs = require('fs');
const http = require('http');
const net = require('net');
const os = require('os');
const path = require('path');
const zlib = require('zlib');
const { readArgs } = require('../../tools/args');
const { Fault } = require('./support.js');

const check = (condition, message) => {
  if (!condition) throw new Fault(message);
};

const { modules } = readArgs(process.argv.slice(2), {
  program: 'server test', usage: 'node server.js --modules DIR', options: { modules: 'path!' },
});
if (!modules || !fs.existsSync(path.join(modules, 'serve-handler'))) {
  process.stderr.write(`server test: no serve-handler in ${modules} (make web installs it)\n`);
  process.exit(1);
}

const SERVE = path.join(__dirname, '..', '..', 'web', 'serve.js');
const SECRET = 'the secret outside the site';
const asRoot = process.getuid && process.getuid() === 0;
const NOBODY = 65534;

// The site and what lies around it.
function makeFixture() {
  const top = fs.mkdtempSync(path.join(os.tmpdir(), 'pelvorn-serve-'));
  fs.chmodSync(top, 0o755);
  const site = path.join(top, 'site');
  const outside = path.join(top, 'outside');
  fs.mkdirSync(path.join(site, 'sub'), { recursive: true });
  fs.mkdirSync(outside);
  fs.writeFileSync(path.join(site, 'index.html'), '<!DOCTYPE html><title>site</title>\n');
  // Text that compresses well, and large enough to be sent in pieces.
  const lines = [];
  for (let i = 0; i < 20000; i++) lines.push(`const line${i} = ${i};`);
  fs.writeFileSync(path.join(site, 'app.js'), lines.join('\n') + '\n');
  fs.writeFileSync(path.join(site, 'noread.txt'), `${SECRET}\n`);
  fs.chmodSync(path.join(site, 'noread.txt'), 0o000);
  fs.writeFileSync(path.join(outside, 'secret.txt'), `${SECRET}\n`);
  fs.symlinkSync('../outside/secret.txt', path.join(site, 'link.txt'));
  fs.symlinkSync('../outside', path.join(site, 'dirlink'));
  fs.symlinkSync('/etc/passwd', path.join(site, 'passwd'));
  // Named pipes that no one writes: opening one for reading waits for a writer.
  fs.mkdirSync(path.join(site, 'piped'));
  execFileSync('mkfifo', ['-m', '0644', path.join(site, 'pipe.wasm'), path.join(site, 'piped', 'index.html')]);
  for (const dir of [top, site, outside, path.join(site, 'sub'), path.join(site, 'piped')]) fs.chmodSync(dir, 0o755);
  // The server and its packages beside the site, where the user nobody can
  // read them wherever this tree lies.
  const server = path.join(top, 'server');
  fs.mkdirSync(server);
  fs.copyFileSync(SERVE, path.join(server, 'serve.js'));
  fs.cpSync(modules, path.join(server, 'node_modules'), { recursive: true });
  fs.chmodSync(server, 0o755);
  return { top, site, server };
}

// The server as a process of its own; resolves with it and its address.
function startServer({ site, server }, env = {}) {
  return new Promise((resolve, reject) => {
    const child = spawn(process.execPath, [path.join(server, 'serve.js'), '--modules', path.join(server, 'node_modules'), site, '0'], {
      env: { ...process.env, HOST: '', ...env },
      stdio: ['ignore', 'pipe', 'pipe'],
      ...(asRoot ? { uid: NOBODY, gid: NOBODY } : {}),
    });
    let out = '';
    let err = '';
    child.stdout.on('data', (chunk) => {
      out += chunk;
      const m = /http:\/\/(\[[^\]]+\]|[^:/]+):(\d+)\//.exec(out);
      if (m) resolve({ child, host: m[1].replace(/^\[|\]$/g, ''), port: Number(m[2]), stderr: () => err });
    });
    child.stderr.on('data', (chunk) => { err += chunk; });
    child.on('exit', (code, signal) => reject(new Fault(`the server ended (${code ?? signal}) before it listened: ${err}`)));
    setTimeout(() => reject(new Fault('the server did not start within 20 s')), 20000);
  });
}

// One request; resolves with the status, headers and body, or with
// { error } if the connection failed.
function request(server, target, { method = 'GET', headers = {}, raw = false } = {}) {
  return new Promise((resolve) => {
    const req = http.request({ host: server.host, port: server.port, method, path: target, headers, agent: false }, (res) => {
      const chunks = [];
      res.on('data', (chunk) => chunks.push(chunk));
      res.on('end', () => {
        let body = Buffer.concat(chunks);
        if (!raw && res.headers['content-encoding'] === 'gzip') body = zlib.gunzipSync(body);
        resolve({ status: res.statusCode, headers: res.headers, body: body.toString('latin1') });
      });
      res.on('error', (error) => resolve({ error }));
    });
    req.on('error', (error) => resolve({ error }));
    req.setTimeout(10000, () => req.destroy(new Error('timed out')));
    req.end();
  });
}

// Bytes written as they are on a connection of their own; resolves with
// what came back before the server closed it (or after `wait` ms).
function rawRequest(server, bytes, wait = 3000) {
  return new Promise((resolve) => {
    const socket = net.connect(server.port, server.host);
    let answer = '';
    const done = () => {
      socket.destroy();
      resolve(answer);
    };
    socket.setTimeout(wait, done);
    socket.on('data', (chunk) => { answer += chunk.toString('latin1'); });
    socket.on('end', done);
    socket.on('close', done);
    socket.on('error', done);
    socket.on('connect', () => socket.write(bytes));
  });
}

async function stillAnswers(server, after) {
  check(server.child.exitCode === null && server.child.signalCode === null,
    `the server ended after ${after}: ${server.stderr()}`);
  const r = await request(server, '/');
  check(!r.error && r.status === 200 && r.body.includes('<title>site</title>'),
    `the server no longer answers after ${after}: ${r.error ? r.error.message : r.status}`);
}

function openDescriptors(server) {
  return fs.readdirSync(`/proc/${server.child.pid}/fd`).length;
}

async function main() {
  const fixture = makeFixture();
  const { top, site } = fixture;
  const server = await startServer(fixture);
  const report = [];
  try {
    check(server.host === '127.0.0.1', `the server listens on ${server.host}, not on 127.0.0.1 only`);

    // Paths that must not reach a file outside the site, nor end the server.
    const refused = [
      ['/%00', [400]],
      ['/index.html%00', [400]],
      ['/index.html%00.js', [400]],
      ['/%E0%A4%A', [400]],
      ['/%', [400]],
      ['/..%2foutside%2fsecret.txt', [400, 404]],
      ['/%2e%2e/outside/secret.txt', [400, 404]],
      ['/%2e%2e%2foutside%2fsecret.txt', [400, 404]],
      ['/sub/..%2f..%2foutside/secret.txt', [400, 404]],
      ['/link.txt', [404]],
      ['/dirlink/secret.txt', [404]],
      ['/dirlink/', [404]],
      ['/passwd', [404]],
      ['/noread.txt', [403, 404]],
      ['/sub/', [404]],
      ['/nothing-here.js', [404]],
      ['//etc/passwd', [400, 404]],
    ];
    for (const [target, statuses] of refused) {
      const r = await request(server, target);
      check(!r.error, `${target}: ${r.error && r.error.message}`);
      check(statuses.includes(r.status), `${target}: status ${r.status}, expected ${statuses.join(' or ')}`);
      check(!r.body.includes(SECRET) && !r.body.includes('root:'), `${target}: a file outside the site was sent`);
      await stillAnswers(server, target);
    }
    report.push(`${refused.length} paths refused`);

    // Traversal as it is written on the wire, without a client's clean-up.
    for (const line of ['/../outside/secret.txt', '/sub/../../outside/secret.txt', '/./../outside/secret.txt', '..']) {
      const answer = await rawRequest(server, `GET ${line} HTTP/1.1\r\nHost: x\r\nConnection: close\r\n\r\n`, 1500);
      check(!answer.includes(SECRET), `GET ${line} on the wire: a file outside the site was sent`);
      await stillAnswers(server, `GET ${line} on the wire`);
    }

    // Named pipes are refused unopened, more of them at once than node has
    // file threads. Afterwards none has a reader: opening one to write
    // without waiting fails with ENXIO.
    const piped = await Promise.all(Array.from({ length: 8 }, (_, i) => request(server, i % 2 ? '/pipe.wasm' : '/piped/')));
    for (const r of piped) check(!r.error && r.status === 403, `a named pipe: ${r.error ? r.error.message : `status ${r.status}`}`);
    await stillAnswers(server, 'requests for named pipes');
    for (const pipe of ['pipe.wasm', 'piped/index.html']) {
      let code = null;
      try {
        fs.closeSync(fs.openSync(path.join(site, pipe), fs.constants.O_WRONLY | fs.constants.O_NONBLOCK));
      } catch (error) {
        code = error.code;
      }
      check(code === 'ENXIO', `the server holds ${pipe} open for reading`);
    }
    report.push('named pipes refused unopened');

    // Ranges: one part sent as it lies (never compressed), overlapping
    // ones merged, several or one under If-Range answered with the whole
    // file, an unsatisfiable one with an empty 416.
    const code = fs.readFileSync(path.join(site, 'app.js'), 'latin1');
    const size = code.length;
    const ranges = [
      ['bytes=10-19', {}, 206, code.slice(10, 20), `bytes 10-19/${size}`],
      ['bytes=-5', {}, 206, code.slice(size - 5), `bytes ${size - 5}-${size - 1}/${size}`],
      ['bytes=0-9,5-19', {}, 206, code.slice(0, 20), `bytes 0-19/${size}`],
      ['bytes=0-9,20-29', {}, 200, code, undefined],
      ['bytes=0-0,-1', {}, 200, code, undefined],
      ['bytes=10-19', { 'If-Range': '"an old one"' }, 200, code, undefined],
      ['bytes=100000000-200000000', {}, 416, '', `bytes */${size}`],
      ['bytes=5-2', {}, 416, '', `bytes */${size}`],
      ['lines=1-2', {}, 200, code, undefined],
    ];
    for (const [range, extra, status, body, contentRange] of ranges) {
      for (const method of ['GET', 'HEAD']) {
        const r = await request(server, '/app.js', { method, headers: { Range: range, 'Accept-Encoding': 'gzip', ...extra }, raw: true });
        const what = `${method} with Range ${range}${extra['If-Range'] ? ' and If-Range' : ''}`;
        check(!r.error, `${what}: ${r.error && r.error.message}`);
        check(r.status === status, `${what}: status ${r.status}, expected ${status}`);
        check(r.headers['content-range'] === contentRange, `${what}: Content-Range ${r.headers['content-range']}, expected ${contentRange}`);
        if (status === 200) continue; // the whole file may come compressed
        check(r.headers['content-encoding'] === undefined, `${what}: sent ${r.headers['content-encoding']}`);
        check(Number(r.headers['content-length']) === body.length, `${what}: Content-Length ${r.headers['content-length']} for ${body.length} bytes`);
        if (method === 'GET') check(r.body === body, `${what}: ${r.body.length} bytes, not the ${body.length} asked for`);
      }
      if (status === 200) {
        const r = await request(server, '/app.js', { headers: { Range: range, ...extra } });
        check(r.body === code, `GET with Range ${range}: not the whole file`);
      }
    }
    report.push(`${ranges.length} ranges answered`);

    // Methods, rubbish and absurd headers.
    const post = await request(server, '/', { method: 'POST' });
    check(post.status === 405, `POST: status ${post.status}`);
    await request(server, '/app.js', { headers: { Range: 'bytes=abc-' } });
    await stillAnswers(server, 'odd ranges');
    const wire = [
      ['rubbish', 'GARBAGE\r\n\r\n'],
      ['a header of 64 KiB', `GET / HTTP/1.1\r\nHost: x\r\nX-Big: ${'a'.repeat(65536)}\r\n\r\n`],
      ['10000 headers', `GET / HTTP/1.1\r\nHost: x\r\n${'X-A: b\r\n'.repeat(10000)}\r\n`],
      ['a control byte in a header', 'GET / HTTP/1.1\r\nHost: x\r\nX-A: b\x01c\r\n\r\n'],
      ['a NUL in the request line', 'GET /\x00 HTTP/1.1\r\nHost: x\r\n\r\n'],
      ['a request line of 1 MiB', `GET /${'a'.repeat(1 << 20)} HTTP/1.1\r\nHost: x\r\n\r\n`],
      ['a body that never comes', 'POST / HTTP/1.1\r\nHost: x\r\nContent-Length: 1000000\r\n\r\nabc'],
      ['HTTP/0.9', 'GET /\r\n\r\n'],
      ['a bad chunked body', 'POST / HTTP/1.1\r\nHost: x\r\nTransfer-Encoding: chunked\r\n\r\nzz\r\n\r\n'],
    ];
    for (const [what, bytes] of wire) {
      await rawRequest(server, bytes, 1500);
      await stillAnswers(server, what);
    }
    report.push(`${wire.length} broken requests survived`);

    // Answers cut off: a large file whose reader goes away after the first piece.
    for (let i = 0; i < 20; i++) {
      await new Promise((resolve) => {
        const req = http.get({ host: server.host, port: server.port, path: '/app.js', agent: false }, (res) => {
          res.once('data', () => { req.destroy(); resolve(); });
        });
        req.on('error', resolve);
      });
    }
    await stillAnswers(server, 'answers cut off');

    // Validators and compression.
    const first = await request(server, '/app.js', { headers: { 'Accept-Encoding': 'gzip' }, raw: true });
    check(first.status === 200 && first.headers.etag, `/app.js: status ${first.status}, ETag ${first.headers.etag}`);
    check(first.headers['content-encoding'] === 'gzip', `/app.js is sent ${first.headers['content-encoding'] || 'uncompressed'}`);
    const original = fs.readFileSync(path.join(site, 'app.js'));
    const unpacked = zlib.gunzipSync(Buffer.from(first.body, 'latin1'));
    check(unpacked.equals(original), 'the compressed /app.js is not the file');
    check(first.body.length < original.length / 3, `compressed to ${first.body.length} of ${original.length} bytes`);
    const again = await request(server, '/app.js', { headers: { 'If-None-Match': first.headers.etag } });
    check(again.status === 304 && again.body === '', `a revalidation of /app.js: status ${again.status}`);
    report.push(`gzip ${original.length} -> ${first.body.length} bytes; 304 on the ETag`);

    // Many connections at once: some left hanging half-sent, many asking at
    // once, many revalidating. No descriptor stays open after them.
    const baseline = openDescriptors(server);
    const hanging = [];
    for (let i = 0; i < 300; i++) {
      const socket = net.connect(server.port, server.host);
      socket.on('error', () => {});
      socket.on('connect', () => socket.write('GET / HTTP/1.1\r\nHost: x\r\n'));
      hanging.push(socket);
    }
    const asked = await Promise.all(Array.from({ length: 200 }, (_, i) =>
      request(server, i % 2 ? '/app.js' : '/', { headers: i % 4 === 1 ? { 'If-None-Match': first.headers.etag } : {} })));
    const answered = asked.filter((r) => !r.error && (r.status === 200 || r.status === 304)).length;
    check(answered === asked.length, `${asked.length - answered} of ${asked.length} requests at once failed`);
    for (const socket of hanging) socket.destroy();
    await new Promise((resolve) => setTimeout(resolve, 500));
    await stillAnswers(server, 'many connections');
    await Promise.all(Array.from({ length: 200 }, () => request(server, '/app.js', { headers: { 'If-None-Match': first.headers.etag } })));
    await new Promise((resolve) => setTimeout(resolve, 300));
    const after = openDescriptors(server);
    check(after <= baseline + 2, `${after} descriptors open after the crowd, ${baseline} before`);
    report.push(`300 hanging and 400 parallel connections; descriptors ${baseline} -> ${after}`);
  } finally {
    server.child.kill();
  }

  // HOST chooses the address.
  const other = await startServer(fixture, { HOST: '127.0.0.2' });
  try {
    check(other.host === '127.0.0.2', `with HOST=127.0.0.2 the server listens on ${other.host}`);
    await stillAnswers(other, 'a start with HOST');
  } finally {
    other.child.kill();
  }
  fs.rmSync(top, { recursive: true, force: true });
  process.stdout.write(`${report.join('\n')}\nserver test passed\n`);
}

main().catch((error) => {
  process.stderr.write(`server test FAILED: ${error instanceof Fault ? error.message : error.stack}\n`);
  process.exit(1);
});
