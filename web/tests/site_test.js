// The site folder as a host serves it and a player keeps it: headless
// Chromium against the folder served by a small static server on the
// loopback address (static_site.js). The folder holds exactly what the page
// loads; the page is installable; after a first visit it loads, plays and
// keeps a best score with the network gone, and F4 opens the manual; a new
// build takes over whole at the next load, and one not wholly uploaded does
// not; the MP3 sounds decode to the WAV files' samples.
//
//   node site_test.js SITE_DIR --from BUILD_WEB_DIR --files SITE_LIST
//        --maker MAKE_SITE_PY --worker SERVICE_WORKER_JS --sounds WAV_DIR
'use strict';
const assert = require('assert');
const { execFileSync } = require('child_process');
const crypto = require('crypto');
const fs = require('fs');
const os = require('os');
const path = require('path');
const { serveSite, workerTable, waitForBuild } = require('./static_site.js');
const { PROBE, open, at, play, openCover, holdGameButton } = require('./probe.js');
const { test, summary } = require('./runner.js');

const args = process.argv.slice(2);
const option = (name) => {
  const i = args.indexOf(name);
  if (i < 0) throw new Error(`${name} is missing`);
  return path.resolve(args[i + 1]);
};
const siteDir = path.resolve(args[0]);
const buildDir = option('--from');
const siteList = option('--files');
const maker = option('--maker');
const workerSource = option('--worker');
const wavDir = option('--sounds');

// --- the site on disk ---------------------------------------------------------

function filesUnder(dir, prefix = '') {
  return fs.readdirSync(dir, { withFileTypes: true }).flatMap((entry) =>
    entry.isDirectory() ? filesUnder(path.join(dir, entry.name), `${prefix}${entry.name}/`) : [`${prefix}${entry.name}`]);
}

const sha256 = (bytes) => crypto.createHash('sha256').update(bytes).digest('hex');

// The page's table: the names it asks for -> the site's names.
function pageTable(dir) {
  const html = fs.readFileSync(path.join(dir, 'index.html'), 'utf8');
  return JSON.parse(/<script id="site-files" type="application\/json">(.*?)<\/script>/.exec(html)[1]).files;
}

// Another build of the site: the same files with some of them changed
// (name -> new bytes), written by make_site.py as the build writes it.
const temporary = []; // folders of the builds made here, removed at the end
process.on('exit', () => temporary.forEach((dir) => fs.rmSync(dir, { recursive: true, force: true })));

function anotherBuild(changes) {
  const from = fs.mkdtempSync(path.join(os.tmpdir(), 'mombaro-build-'));
  temporary.push(from);
  for (const name of fs.readFileSync(siteList, 'utf8').split('\n').filter(Boolean)) {
    fs.mkdirSync(path.dirname(path.join(from, name)), { recursive: true });
    fs.writeFileSync(path.join(from, name), name in changes ? changes[name] : fs.readFileSync(path.join(buildDir, name)));
  }
  const out = path.join(from, 'site');
  execFileSync('python3', [maker, '--from', from, '--files', siteList, '--worker', workerSource, '--out', out]);
  return out;
}

// --- the browser --------------------------------------------------------------

// The service worker's versions as the browser reports them: id -> {status, running}.
function watchWorkers(page) {
  const versions = new Map();
  page.browser.on((m) => {
    if (m.sessionId !== page.sessionId || m.method !== 'ServiceWorker.workerVersionUpdated') return;
    for (const v of m.params.versions) versions.set(v.versionId, v.status);
  });
  return page.send('ServiceWorker.enable').then(() => versions);
}

// The pages that the page opens (window.open), by their address.
function watchOpened(browser) {
  const opened = [];
  browser.on((m) => {
    if (m.method === 'Target.targetCreated' && m.params.targetInfo.type === 'page' && m.params.targetInfo.openerId) {
      opened.push(m.params.targetInfo.targetId);
    }
  });
  return browser.send('Target.setDiscoverTargets', { discover: true }).then(() => opened);
}

async function attach(browser, targetId) {
  const { sessionId } = await browser.send('Target.attachToTarget', { targetId, flatten: true });
  const session = { send: (method, params = {}) => browser.send(method, params, sessionId) };
  session.evaluate = async (expression) => {
    const r = await session.send('Runtime.evaluate', { expression, awaitPromise: true, returnByValue: true });
    if (r.exceptionDetails) throw new Error(`${expression}: ${r.exceptionDetails.text}`);
    return r.result.value;
  };
  session.waitFor = async (expression, what, timeoutMs = 30000) => {
    const deadline = Date.now() + timeoutMs;
    for (;;) {
      const value = await session.evaluate(expression).catch(() => undefined);
      if (value) return value;
      if (Date.now() > deadline) throw new Error(`timed out waiting for ${what}`);
      await new Promise((r) => setTimeout(r, 25));
    }
  };
  return session;
}

// Waits for a state outside the page (targets opened, worker versions).
async function until(check, what, timeoutMs = 60000) {
  const deadline = Date.now() + timeoutMs;
  while (!check()) {
    if (Date.now() > deadline) throw new Error(`timed out waiting for ${what}`);
    await new Promise((r) => setTimeout(r, 25));
  }
}

async function pressKey(page, keyCode, key) {
  await page.key('rawKeyDown', keyCode, key, key);
  await page.key('keyUp', keyCode, key, key);
}

const ready = (page, what = 'the console to be ready') =>
  page.waitFor(`document.documentElement.dataset.ready === '1'`, what);

// The browser asks for /favicon.ico by itself for a document that names no
// icon (the manual, the text files), at the root of the origin whatever folder
// the site is in: no site can answer for it.
const BROWSERS_GUESS = '/favicon.ico';

// Every file the document has asked for (itself included), by site name.
async function asked(session, url) {
  const addresses = await session.evaluate(`[location.href, ...performance.getEntriesByType('resource').map((e) => e.name)]`);
  return addresses.filter((a) => a.startsWith(url) && new URL(a).pathname !== BROWSERS_GUESS)
    .map((a) => decodeURIComponent(new URL(a).pathname.slice(1)) || 'index.html');
}

const storageOf = (page) => page.evaluate(`JSON.stringify(Object.fromEntries(Object.entries(localStorage).sort()))`);

// A test with the site served (at the root of the host, or under a folder
// of its own), the server stopped afterwards.
function siteTest(name, body, { under = '' } = {}) {
  return test(name, async (page) => {
    const site = await serveSite(siteDir, { under });
    try {
      await body(page, site);
    } finally {
      await site.stop();
    }
  });
}

// The page loaded from the site, its console ready.
async function load(page, site) {
  page.browser.lastPage = page;
  await page.goto(`${site.url}/index.html`);
  await ready(page);
}

// A first visit, then the page with the network gone: it loads, plays a
// game that stores a best score, and F4 and the menu open the manual. Every
// request of the first visit stayed inside the site's own folder.
async function offlineVisit(page, site, under) {
  await open(page, site.url, { storage: { 'Farolli/Mombaro/HiscoreB': '-5' } });
  await waitForBuild(page, siteDir, 'the site to be kept');
  const outside = site.requests.filter((r) => !r.path.startsWith(`${under}/`) && r.path !== BROWSERS_GUESS).map((r) => r.path);
  assert.deepStrictEqual(outside, [], 'requests outside the site\'s folder');
  // Installed, it starts at the site's address and keeps to its folder.
  const { url, data } = await page.send('Page.getAppManifest');
  const manifest = JSON.parse(data);
  assert.deepStrictEqual([new URL(manifest.start_url, url).href, new URL(manifest.scope, url).href], [`${site.url}/`, `${site.url}/`]);
  assert.deepStrictEqual((await page.send('Page.getInstallabilityErrors')).installabilityErrors, []);
  // The network gone: the browser offline and the server stopped.
  await site.stop();
  await page.send('Network.enable');
  await page.send('Network.emulateNetworkConditions', { offline: true, latency: 0, downloadThroughput: -1, uploadThroughput: -1 });
  await page.send('Page.reload');
  await ready(page, 'the console offline');
  assert.strictEqual(await page.evaluate(`document.getElementById('notice').hidden`), true, 'no notice');
  await page.evaluate(PROBE);
  await play(page);
  await openCover(page);
  await holdGameButton(page, 'Puls_GameB', '- 0 0 0');
  await page.waitFor(`probe.then((p) => p.shows('Im_Botte4')).then((s) => s > 0.95)`, 'the walk');
  assert.ok((await page.evaluate(`mombaroChannels.channels[0].duration`)) > 0.3, 'the start music is loaded');
  const stored = await page.waitFor(`(() => { const v = localStorage.getItem('Farolli/Mombaro/HiscoreB'); return v !== '-5' && v; })()`,
    'the game over to store a best score', 120000);
  assert.match(stored, /^\d+$/);
  assert.deepStrictEqual(await page.evaluate('mombaroStats.errors'), []);

  // F4: the manual, with every picture.
  const opened = await watchOpened(page.browser);
  await pressKey(page, 115, 'F4');
  await until(() => opened.length === 1, 'F4 to open a page');
  const manual = await attach(page.browser, opened[0]);
  await manual.waitFor(`document.readyState === 'complete' && [...document.images].every((i) => i.complete)`, 'the manual');
  assert.strictEqual(await manual.evaluate('location.pathname'), `${under}/manual/index.html`);
  assert.match(await manual.evaluate('document.title'), /Manual/);
  const pictures = await manual.evaluate(`[...document.images].map((i) => [i.getAttribute('src'), i.naturalWidth])`);
  assert.ok(pictures.length >= 4 && pictures.every(([, width]) => width > 0), `the manual's pictures: ${JSON.stringify(pictures)}`);
  // A finer picture never fetched is answered by its 1x picture offline.
  const stand = await manual.evaluate(`fetch('closed@2x.png').then((r) => r.blob()).then(createImageBitmap).then((b) => b.width)`);
  assert.strictEqual(stand, 383, 'closed@2x.png offline is closed.png');

  // The menu's item opens the same manual.
  const [x, y] = await at(page, 'Im_Base');
  await page.mouse('mousePressed', x, y, 'right');
  await page.mouse('mouseReleased', x, y, 'right');
  const [ix, iy] = await page.waitFor(`(() => { const item = document.querySelector('#PM_Menu:not([hidden]) [data-action="manual"]');
    if (!item) return false; const r = item.getBoundingClientRect(); return [r.left + r.width / 2, r.top + r.height / 2]; })()`, 'the menu');
  await page.mouse('mousePressed', ix, iy);
  await page.mouse('mouseReleased', ix, iy);
  await until(() => opened.length === 2, 'the menu\'s item to open a page');
  const again = await attach(page.browser, opened[1]);
  await again.waitFor(`document.readyState === 'complete' && document.images.length > 0 && [...document.images].every((i) => i.naturalWidth > 0)`,
    'the manual from the menu');
  assert.strictEqual(await again.evaluate('location.pathname'), `${under}/manual/index.html`);
}

async function main() {
  await siteTest('the site folder holds what the page loads, and nothing else', async (page, site) => {
    const table = workerTable(siteDir);
    const files = filesUnder(siteDir).sort();
    // The worker's table is the folder, byte for byte.
    assert.deepStrictEqual([...Object.keys(table.precache), ...Object.keys(table.onUse), 'service-worker.js'].sort(), files);
    for (const [name, digest] of Object.entries({ ...table.precache, ...table.onUse })) {
      assert.strictEqual(sha256(fs.readFileSync(path.join(siteDir, name))), digest, `${name} is the worker's ${name}`);
    }
    // What the page asks for, at every scale it can be shown at, what the
    // menu opens, what the manual shows at 1x and 2x, and what the browser
    // takes from the page's head and manifest.
    const browser = page.browser;
    const opened = await watchOpened(browser);
    const views = [
      { width: 800, height: 700, deviceScaleFactor: 1 },
      { width: 800, height: 1200, deviceScaleFactor: 1 },
      { width: 1200, height: 1800, deviceScaleFactor: 1 },
      { width: 800, height: 700, deviceScaleFactor: 2 },
      { width: 800, height: 700, deviceScaleFactor: 3 },
    ];
    const pages = [page];
    for (let i = 1; i < views.length + 2; ++i) pages.push(await browser.newPage());
    for (const [i, view] of views.entries()) {
      await pages[i].send('Emulation.setDeviceMetricsOverride', { ...view, mobile: false });
      await pages[i].goto(`${site.url}/index.html`);
    }
    for (const [i, scale] of [1, 2].entries()) {
      const manual = pages[views.length + i];
      await manual.send('Emulation.setDeviceMetricsOverride', { width: 800, height: 700, deviceScaleFactor: scale, mobile: false });
      await manual.goto(`${site.url}/manual/index.html`);
    }
    for (const p of pages.slice(0, views.length)) await ready(p);
    page.browser.lastPage = page;
    await play(page);
    for (const [keyCode, key] of [[113, 'F2'], [114, 'F3'], [115, 'F4']]) await pressKey(page, keyCode, key);
    const worker = await page.waitFor(`navigator.serviceWorker.getRegistration().then((r) => r && r.active && r.active.scriptURL)`, 'the worker');

    const fromHead = await page.evaluate(`[...document.querySelectorAll('link[rel~="icon"], link[rel="apple-touch-icon"], link[rel="manifest"]')].map((l) => l.getAttribute('href'))`);
    const manifest = JSON.parse((await page.send('Page.getAppManifest')).data);
    const used = new Set([new URL(worker).pathname.slice(1), ...fromHead, ...manifest.icons.map((i) => i.src)]);
    const sessions = pages.slice();
    // The pages the menu opened, once their documents are in.
    await until(() => opened.length === 3, 'F2, F3 and F4 to open a page each');
    for (const targetId of opened) {
      const session = await attach(browser, targetId);
      await session.waitFor(`document.readyState === 'complete' && [...document.images].every((i) => i.complete)`, 'an opened page');
      sessions.push(session);
    }
    const openedDocuments = [];
    for (const s of sessions.slice(pages.length)) openedDocuments.push(...(await asked(s, site.url)).slice(0, 1));
    assert.deepStrictEqual(openedDocuments.sort(), ['manual/index.html', 'readme.txt', 'whatsnew.txt']);

    // Pictures for finer screens come after the console is ready: the
    // check waits for the site to be covered, and then says what is not.
    const missing = async () => {
      for (const s of sessions) (await asked(s, site.url)).forEach((name) => used.add(name));
      return files.filter((f) => !used.has(f));
    };
    const deadline = Date.now() + 30000;
    while ((await missing()).length && Date.now() < deadline) await new Promise((r) => setTimeout(r, 100));
    assert.deepStrictEqual(await missing(), [], 'files of the site that nothing asks for');
    assert.deepStrictEqual([...used].filter((name) => !files.includes(name)), [], 'files asked for that the site lacks');
    assert.deepStrictEqual(site.requests.filter((r) => r.status === 404 && r.path !== BROWSERS_GUESS).map((r) => r.path), [],
      'requests the server could not answer');
  });

  await siteTest('the page is installable: its manifest, its icons and the browser\'s own check', async (page, site) => {
    await load(page, site);
    const { url, errors, data } = await page.send('Page.getAppManifest');
    assert.strictEqual(url, `${site.url}/manifest.json`);
    assert.deepStrictEqual(errors, []);
    const manifest = JSON.parse(data);
    assert.strictEqual(manifest.name, await page.evaluate('document.title'));
    assert.ok(manifest.short_name && manifest.short_name.length <= 12, `a short name: ${manifest.short_name}`);
    assert.strictEqual(new URL(manifest.start_url, url).href, `${site.url}/`);
    assert.strictEqual(new URL(manifest.scope, url).href, `${site.url}/`);
    assert.strictEqual(manifest.display, 'standalone');
    assert.strictEqual(manifest.orientation, 'any');
    const background = await page.evaluate(`getComputedStyle(document.body).backgroundColor`);
    const hex = '#' + background.match(/\d+/g).slice(0, 3).map((v) => Number(v).toString(16).padStart(2, '0')).join('');
    assert.strictEqual(manifest.background_color, hex, 'the background is the page\'s');
    assert.strictEqual(manifest.theme_color, await page.evaluate(`document.querySelector('meta[name="theme-color"]').content`));
    assert.deepStrictEqual((await page.send('Page.getInstallabilityErrors')).installabilityErrors, []);

    // Each icon is the size it claims; a plain icon has transparent
    // corners; a maskable one is opaque and keeps the face inside the
    // circle of 80 % that every platform's mask leaves; Apple's is opaque.
    const icons = manifest.icons.map((i) => ({ src: i.src, size: Number(i.sizes.split('x')[0]), purpose: i.purpose || 'any' }));
    icons.push({ src: await page.evaluate(`document.querySelector('link[rel="apple-touch-icon"]').getAttribute('href')`), size: 180, purpose: 'apple' });
    for (const purpose of ['any', 'maskable']) {
      for (const size of [192, 512]) {
        assert.ok(icons.some((i) => i.purpose === purpose && i.size === size), `a ${purpose} icon of ${size} px`);
      }
    }
    for (const icon of icons) {
      const look = await page.evaluate(`(async () => {
        const image = new Image();
        image.src = ${JSON.stringify(icon.src)};
        await image.decode();
        const c = document.createElement('canvas');
        c.width = image.naturalWidth; c.height = image.naturalHeight;
        const g = c.getContext('2d');
        g.drawImage(image, 0, 0);
        const { data } = g.getImageData(0, 0, c.width, c.height);
        const n = c.width;
        let opaque = true, outsideAlike = true;
        for (let y = 0; y < n; ++y) for (let x = 0; x < n; ++x) {
          const i = (y * n + x) * 4;
          if (data[i + 3] !== 255) opaque = false;
          const r = Math.hypot(x + 0.5 - n / 2, y + 0.5 - n / 2);
          if (r > 0.4 * n && [0, 1, 2, 3].some((k) => Math.abs(data[i + k] - data[k]) > 2)) outsideAlike = false;
        }
        return { width: c.width, height: image.naturalHeight, opaque, outsideAlike, cornerAlpha: data[3] };
      })()`);
      assert.strictEqual(look.width, icon.size, `${icon.src}: width`);
      assert.strictEqual(look.height, icon.size, `${icon.src}: height`);
      if (icon.purpose === 'any') assert.strictEqual(look.cornerAlpha, 0, `${icon.src}: transparent corners`);
      else assert.ok(look.opaque, `${icon.src}: opaque`);
      if (icon.purpose === 'maskable') assert.ok(look.outsideAlike, `${icon.src}: nothing but background outside the safe circle`);
    }
  });

  // The same site at the root of its host and in a folder of its own: every
  // address the page, its worker and the manual use is relative to the site.
  for (const under of ['', '/games/mombaro']) {
    const where = under ? `in a folder of its own (${under}/)` : 'at the root of its host';
    await siteTest(`${where}: after a first visit the page loads, plays, keeps its best score and opens the manual offline`,
      (page, site) => offlineVisit(page, site, under), { under });
  }

  await siteTest('a new build takes over whole at the next load, best scores and options kept; one half uploaded does not', async (page, site) => {
    const whatsnew = fs.readFileSync(path.join(buildDir, 'whatsnew.txt'), 'utf8');
    // A build: the same files but for the About picture's caption and the
    // news (a file by content name and one by its own name).
    const build = (caption, news) => ({ dir: anotherBuild({ 'assets/Im_Foto.txt': `${caption}\n`, 'whatsnew.txt': news }), caption, news });
    const a = { dir: siteDir, caption: fs.readFileSync(path.join(buildDir, 'assets/Im_Foto.txt'), 'utf8').split('\n')[0], news: whatsnew };
    const b = build('Mombaro the juggler, built again', `${whatsnew}\nBuilt again.\n`);
    const c = build('Mombaro the juggler, built a third time', `${whatsnew}\nBuilt a third time.\n`);
    // Build C half uploaded: its worker and page are there, the news still B's.
    const halfC = fs.mkdtempSync(path.join(os.tmpdir(), 'mombaro-half-'));
    temporary.push(halfC);
    fs.cpSync(c.dir, halfC, { recursive: true });
    fs.copyFileSync(path.join(b.dir, 'whatsnew.txt'), path.join(halfC, 'whatsnew.txt'));

    const versions = await watchWorkers(page);
    await open(page, site.url, { storage: { 'Farolli/Mombaro/HiscoreA': '417', 'Farolli/Mombaro/View': 'screen' } });
    await waitForBuild(page, a.dir, 'build A to be kept');
    const stored = await storageOf(page);
    // The page loaded is the build's whole: its table of names, its caption,
    // its news and only its files.
    const loadIs = async (expected, what) => {
      await page.send('Page.reload');
      await ready(page, what);
      assert.deepStrictEqual(JSON.parse(await page.evaluate(`document.getElementById('site-files').textContent`)).files,
        pageTable(expected.dir), `${what}: the page`);
      assert.strictEqual(await page.evaluate(`document.getElementById('La_Foto').textContent`), expected.caption, `${what}: the caption`);
      assert.strictEqual(await page.evaluate(`fetch('whatsnew.txt').then((r) => r.text())`), expected.news, `${what}: the news`);
      const names = new Set(filesUnder(expected.dir));
      const foreign = (await asked({ evaluate: (e) => page.evaluate(e) }, site.url)).filter((n) => !names.has(n));
      assert.deepStrictEqual(foreign, [], `${what}: files of another build`);
    };

    // Build B on the server: the next load is still A (B comes in behind
    // it), the one after is B. Updates come when the browser's HTTP cache
    // may long have let go of the files: it is emptied, and still only what
    // changed is downloaded, the rest taken from A's cache.
    await page.send('Network.clearBrowserCache');
    site.serveFolder(b.dir);
    site.requests.length = 0;
    await loadIs(a, 'the load while B comes in');
    await waitForBuild(page, b.dir, 'build B to take over');
    const before = workerTable(a.dir).precache;
    const changed = Object.entries(workerTable(b.dir).precache).filter(([n, d]) => before[n] !== d).map(([n]) => n);
    const downloaded = site.requests.filter((r) => r.status === 200).map((r) => r.path.slice(1));
    assert.deepStrictEqual(downloaded.filter((n) => !changed.includes(n) && n !== 'service-worker.js'), [],
      `downloaded though unchanged (changed: ${changed})`);
    await loadIs(b, 'the load after B came in');
    assert.strictEqual(await storageOf(page), stored, 'the stored scores and options');

    // Build C half uploaded: its worker fails to install, B stays in charge.
    const known = new Set(versions.keys());
    site.serveFolder(halfC);
    await page.send('Page.reload');
    await ready(page, 'the load with half of C on the server');
    await until(() => [...versions].some(([id, status]) => !known.has(id) && status === 'redundant'), 'C\'s worker to give up');
    await loadIs(b, 'the load after C failed');
    await waitForBuild(page, b.dir, 'build B still kept whole', { only: false });

    assert.strictEqual(await storageOf(page), stored, 'the stored scores and options');
    await page.evaluate(PROBE);
    await play(page);
    await openCover(page);
    await holdGameButton(page, 'Puls_GameA', '- 4 1 7');
  });

  await siteTest('the MP3 sounds decode to the WAV files\' samples, from the first to the last', async (page, site) => {
    await load(page, site);
    const files = pageTable(siteDir);
    let signal = 0;
    let noise = 0;
    let worst = null;
    for (const wav of fs.readdirSync(wavDir).filter((n) => /\.wav$/i.test(n)).sort()) {
      const bytes = fs.readFileSync(path.join(wavDir, wav));
      // The generator's WAV files: a 44-byte header, then mono 16-bit samples.
      assert.strictEqual(bytes.toString('latin1', 36, 40), 'data', `${wav}: plain PCM`);
      const rate = bytes.readUInt32LE(24);
      const mp3 = files[`assets/SOUND/${wav.replace(/\.wav$/i, '.mp3')}`];
      assert.ok(mp3, `${wav} has an MP3 in the site`);
      const r = await page.evaluate(`(async () => {
        const original = Int16Array.from(atob(${JSON.stringify(bytes.subarray(44).toString('base64'))}).match(/[\\s\\S]{2}/g) || [],
          (p) => (p.charCodeAt(0) | (p.charCodeAt(1) << 8)) << 16 >> 16);
        const decoded = (await new OfflineAudioContext(1, 1, ${rate}).decodeAudioData(await (await fetch(${JSON.stringify(mp3)})).arrayBuffer())).getChannelData(0);
        const a = Float32Array.from(original, (v) => v / 32768);
        // The offset at which the decoded sound matches the original best.
        let lag = 0, least = Infinity;
        for (let k = -1200; k <= 1200; ++k) {
          let e = 0;
          for (let i = 0; i < a.length; i += 5) { const d = (decoded[i + k] || 0) - a[i]; e += d * d; }
          if (e < least) { least = e; lag = k; }
        }
        let signal = 0, noise = 0;
        for (let i = 0; i < a.length; ++i) { signal += a[i] * a[i]; const d = (decoded[i] || 0) - a[i]; noise += d * d; }
        return { frames: decoded.length, original: a.length, lag, signal, noise };
      })()`);
      assert.strictEqual(r.frames, r.original, `${wav}: as many samples as the WAV file`);
      assert.strictEqual(r.lag, 0, `${wav}: starts with the WAV file`);
      const snr = 10 * Math.log10(r.signal / r.noise);
      assert.ok(snr >= 24, `${wav}: ${snr.toFixed(1)} dB signal to noise`);
      if (!worst || snr < worst.snr) worst = { wav, snr };
      signal += r.signal;
      noise += r.noise;
    }
    const snr = 10 * Math.log10(signal / noise);
    assert.ok(snr >= 32, `all sounds: ${snr.toFixed(1)} dB signal to noise`);
    console.log(`      signal to noise: ${snr.toFixed(1)} dB for all sounds, ${worst.snr.toFixed(1)} dB for ${worst.wav}`);
    // The page decodes them to the same length.
    await play(page);
    const start = fs.readFileSync(path.join(wavDir, 'START.WAV'));
    const seconds = (start.length - 44) / 2 / start.readUInt32LE(24);
    const duration = await page.evaluate(`mombaroChannels.channels[0].duration`);
    assert.ok(Math.abs(duration - seconds) < 0.001, `START.WAV lasts ${seconds} s in the page: ${duration} s`);
  });

  process.exit(summary());
}

main().catch((e) => {
  console.error(e);
  process.exit(1);
});
