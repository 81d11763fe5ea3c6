// A small static web server for the site folder, on a free port of the
// loopback address, the way any static host serves it: the files as they are,
// a content type by extension, Last-Modified and an ETag with 304 answers,
// no Cache-Control (so the browser's cache keeps files by its own rules).
// The folder is served at the root of the host, or under an address of its
// own (under: '/games/mombaro'), with nothing outside it.
// It logs every request, can switch to another folder (a new build uploaded
// over the old one) and can stop (the network gone). Beside it, the site's
// own table of its build and a wait for a browser to keep that build.
'use strict';
const crypto = require('crypto');
const fs = require('fs');
const http = require('http');
const path = require('path');

const TYPES = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript; charset=utf-8',
  '.json': 'application/json',
  '.wasm': 'application/wasm',
  '.png': 'image/png',
  '.mp3': 'audio/mpeg',
  '.txt': 'text/plain; charset=utf-8',
  '.bin': 'application/octet-stream',
};

// The file a request path names under root, or null when it names none (or
// would leave root).
function fileOf(root, pathname) {
  let relative;
  try {
    relative = decodeURIComponent(pathname);
  } catch (e) {
    return null;
  }
  const file = path.resolve(root, '.' + path.posix.normalize('/' + relative));
  if (file !== root && !file.startsWith(root + path.sep)) return null;
  try {
    const stat = fs.statSync(file);
    if (stat.isDirectory()) return fileOf(root, path.posix.join(pathname, 'index.html'));
    return stat.isFile() ? file : null;
  } catch (e) {
    return null;
  }
}

function serveSite(folder, { under = '' } = {}) {
  let root = path.resolve(folder);
  const requests = []; // {path, status, bytes}
  const sockets = new Set();
  const server = http.createServer((request, response) => {
    const { pathname } = new URL(request.url, 'http://site');
    const inside = pathname.startsWith(`${under}/`);
    const file = inside && (request.method === 'GET' || request.method === 'HEAD')
      ? fileOf(root, pathname.slice(under.length)) : null;
    const log = (status, bytes) => requests.push({ path: pathname, status, bytes, file });
    if (!file) {
      response.writeHead(404, { 'Content-Type': 'text/plain' });
      response.end('not found');
      log(404, 0);
      return;
    }
    const body = fs.readFileSync(file);
    const etag = `"${crypto.createHash('sha1').update(body).digest('hex')}"`;
    const modified = fs.statSync(file).mtime.toUTCString();
    const headers = { ETag: etag, 'Last-Modified': modified };
    if (request.headers['if-none-match'] === etag) {
      response.writeHead(304, headers);
      response.end();
      log(304, 0);
      return;
    }
    headers['Content-Type'] = TYPES[path.extname(file)] || 'application/octet-stream';
    headers['Content-Length'] = body.length;
    response.writeHead(200, headers);
    response.end(request.method === 'HEAD' ? undefined : body);
    log(200, body.length);
  });
  server.on('connection', (socket) => {
    sockets.add(socket);
    socket.on('close', () => sockets.delete(socket));
  });
  return new Promise((resolve, reject) => {
    server.once('error', reject);
    server.listen(0, '127.0.0.1', () => {
      resolve({
        url: `http://127.0.0.1:${server.address().port}${under}`,
        requests,
        // Another build from now on, under the same address.
        serveFolder(other) {
          root = path.resolve(other);
        },
        // Every connection cut and no new one taken.
        stop() {
          return new Promise((done) => {
            server.close(() => done());
            sockets.forEach((socket) => socket.destroy());
          });
        },
      });
    });
  });
}

// The worker's table of the build (what make_site.py wrote into it).
function workerTable(dir) {
  const text = fs.readFileSync(path.join(dir, 'service-worker.js'), 'utf8');
  return JSON.parse(/^const SITE = (\{[\s\S]*?\n\});$/m.exec(text)[1]);
}

// Waits until the build's worker is in charge of the page and its cache
// holds every file of the build; with only, until the caches of other builds
// are gone (an install that failed leaves its cache for the next try).
async function waitForBuild(page, dir, what, { only = true } = {}) {
  const { build, precache } = workerTable(dir);
  await page.waitFor(`(async () => {
    const keys = await caches.keys();
    const key = keys.find((k) => k.endsWith(' ${build}'));
    if (navigator.serviceWorker.controller === null || !key || (${only} && keys.length !== 1)) return false;
    return (await (await caches.open(key)).keys()).length >= ${Object.keys(precache).length};
  })()`, what);
}

module.exports = { serveSite, workerTable, waitForBuild };
