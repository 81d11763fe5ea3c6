// The page's service worker: it keeps one build of the site in the browser's
// cache storage, so that the page loads and plays with no network, and it
// switches to a new build whole.
//
// - install: every file of the build (SITE.precache) goes into the build's
//   own cache, each checked against its SHA-256. A file whose bytes the cache
//   of an earlier build holds is copied from there, so an update downloads
//   only what changed. One file missing or different (a server in the middle
//   of an upload) fails the install, and the build before stays in charge.
// - activate: the new build takes over at once, so the next load of the page
//   is the new build. A page of the old build still open is safe: the files
//   it asks for have names by content, which the new build either holds with
//   the same bytes or does not hold at all. The caches of this site's other
//   builds are deleted.
// - fetch: a file of the build is answered from its cache. The pictures for
//   finer screens (SITE.onUse) are fetched when first used and then kept;
//   offline, one not kept is answered by its 1x picture where there is one
//   (SITE.fallback). Anything else goes to the network untouched.
'use strict';

const SITE = null; // written by make_site.py

const SCOPE = self.registration.scope;
// Caches are shared by every site of an origin: this site's are named by its scope.
const PREFIX = `mombaro ${SCOPE} `;
const CURRENT = PREFIX + SITE.build;

const address = (name) => new URL(name, SCOPE).href;

async function sha256(bytes) {
  const hash = new Uint8Array(await crypto.subtle.digest('SHA-256', bytes));
  return Array.from(hash, (b) => b.toString(16).padStart(2, '0')).join('');
}

// The response as the cache keeps it when its bytes are the build's: the
// bytes, the server's content type, nothing of a redirect on the way.
async function keepable(response, sha) {
  if (!response || !response.ok) return null;
  const bytes = await response.arrayBuffer();
  if ((await sha256(bytes)) !== sha) return null;
  const type = response.headers.get('Content-Type');
  return new Response(bytes, type ? { headers: { 'Content-Type': type } } : {});
}

// The browser's HTTP cache is asked first: the page has just loaded most of
// the files, the page itself perhaps by the site's address (./) rather than
// by its name. A copy there of another build's bytes sends the request on to
// the server.
async function download(name, sha) {
  const tries = [[address(name), 'default'], [address(name), 'reload']];
  if (name === 'index.html') tries.unshift([SCOPE, 'only-if-cached']);
  for (const [url, cache] of tries) {
    const kept = await keepable(await fetch(url, { cache, mode: 'same-origin' }).catch(() => null), sha);
    if (kept) return kept;
  }
  throw new Error(`${name}: the server does not hold this build's file`);
}

async function fromEarlier(earlier, name, sha) {
  for (const cache of earlier) {
    const kept = await keepable(await cache.match(address(name)), sha);
    if (kept) return kept;
  }
  return null;
}

async function install() {
  const cache = await caches.open(CURRENT);
  const earlier = await Promise.all(
    (await caches.keys()).filter((key) => key.startsWith(PREFIX) && key !== CURRENT).map((key) => caches.open(key)));
  const fill = async (name, sha, needed) => {
    if (await cache.match(address(name))) return; // kept by an install of this build cut short
    const response = (await fromEarlier(earlier, name, sha)) || (needed ? await download(name, sha) : null);
    if (response) await cache.put(address(name), response);
  };
  await Promise.all([
    ...Object.entries(SITE.precache).map(([name, sha]) => fill(name, sha, true)),
    ...Object.entries(SITE.onUse).map(([name, sha]) => fill(name, sha, false)),
  ]);
  await self.skipWaiting();
}

async function activate() {
  await self.clients.claim();
  const keys = await caches.keys();
  await Promise.all(keys.filter((key) => key.startsWith(PREFIX) && key !== CURRENT).map((key) => caches.delete(key)));
}

let current = null; // the build's cache, once opened
async function answer(request, name) {
  const cache = await (current || (current = caches.open(CURRENT)));
  const kept = await cache.match(address(name));
  if (kept) return kept;
  try {
    const response = await fetch(request);
    if (SITE.onUse[name]) {
      const keep = await keepable(response.clone(), SITE.onUse[name]);
      if (keep) await cache.put(address(name), keep);
    }
    return response;
  } catch (offline) {
    const stand = SITE.fallback[name] && (await cache.match(address(SITE.fallback[name])));
    if (stand) return stand;
    throw offline;
  }
}

// The site's name of a request, or null for anything that is not a file of
// the build. The query is left out: index.html?anything is the page.
function siteName(request) {
  if (request.method !== 'GET') return null;
  const url = new URL(request.url);
  const scope = new URL(SCOPE);
  if (url.origin !== scope.origin || !url.pathname.startsWith(scope.pathname)) return null;
  let name;
  try {
    name = decodeURIComponent(url.pathname.slice(scope.pathname.length));
  } catch (malformed) {
    return null;
  }
  if (name === '') name = 'index.html';
  return SITE.precache[name] || SITE.onUse[name] ? name : null;
}

self.addEventListener('install', (event) => event.waitUntil(install()));
self.addEventListener('activate', (event) => event.waitUntil(activate()));
self.addEventListener('fetch', (event) => {
  const name = siteName(event.request);
  if (name) event.respondWith(answer(event.request, name));
});
