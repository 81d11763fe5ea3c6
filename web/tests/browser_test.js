// The page in a real browser: headless Chromium against the page served by
// Python's http.server, driven over the DevTools protocol. Every step waits
// for a state the player would see (canvas pixels, boxes, stored values).
//
//   node browser_test.js BUILD_WEB_DIR
'use strict';
const assert = require('assert');
const os = require('os');
const path = require('path');
const { Browser, serve } = require('./cdp.js');

const root = process.argv[2];
const results = [];

// In the page: which elements the canvas shows, judged by their pictures'
// own pixels where no later element can lie over them.
const PROBE = `
window.probe = window.probe || (async () => {
  const core = await createMombaroCore({ services: {} });
  const catalogue = JSON.parse(core.UTF8ToString(core._mb_catalogue())).elements;
  const byName = new Map(catalogue.map((e, id) => [e.name, Object.assign({ id }, e)]));
  const pictures = new Map();
  async function picture(name) {
    if (!pictures.has(name)) {
      const image = new Image();
      image.src = 'assets/' + name + '.png';
      await image.decode();
      const c = document.createElement('canvas');
      c.width = image.naturalWidth; c.height = image.naturalHeight;
      const g = c.getContext('2d');
      g.drawImage(image, 0, 0);
      pictures.set(name, g.getImageData(0, 0, c.width, c.height));
    }
    return pictures.get(name);
  }
  const screen = () => document.getElementById('console').getContext('2d').getImageData(0, 0, 383, 580);
  // Share of the picture's lit, uncovered pixels that the canvas shows at place.
  async function shows(name, place = name, everyPixel = false, s = screen()) {
    const e = byName.get(place);
    const p = await picture(name);
    // Later pictures, but for the cover (checked on its own) and the digit
    // pictures, which are only ever copied into the digit places.
    const covers = catalogue.filter((o, id) => id > e.id && o.picture !== 'none' &&
      (e.name === 'Im_Base' || o.name !== 'Im_BaseTop') && !/^Im_Num\\d$/.test(o.name));
    let lit = 0, same = 0;
    for (let y = 0; y < p.height; ++y) {
      for (let x = 0; x < p.width; ++x) {
        const i = (y * p.width + x) * 4;
        const [r, g, b] = [p.data[i], p.data[i + 1], p.data[i + 2]];
        if (!everyPixel && r + g + b < 60) continue; // black, the colour left out
        const X = e.left + x, Y = e.top + y;
        if (covers.some((o) => X >= o.left && X < o.left + o.width && Y >= o.top && Y < o.top + o.height)) continue;
        lit++;
        const j = (Y * 383 + X) * 4;
        if (s.data[j] === r && s.data[j + 1] === g && s.data[j + 2] === b) same++;
      }
    }
    return lit ? same / lit : -1;
  }
  async function state(names) {
    const out = {};
    for (const n of names) out[n] = await shows(n);
    return out;
  }
  async function digits() {
    const out = [];
    const s = screen();
    for (let place = 1; place <= 4; ++place) {
      let shown = '-';
      for (let d = 0; d <= 9; ++d) if ((await shows('Im_Num' + d, 'Im_NumPos' + place, true, s)) === 1) shown = String(d);
      out.push(shown);
    }
    return out.join(' ');
  }
  function centre(name) {
    const e = byName.get(name);
    const box = document.getElementById('console').getBoundingClientRect();
    const k = box.width / 383;
    return [box.left + (e.left + Math.floor(e.width / 2)) * k + k / 2, box.top + (e.top + Math.floor(e.height / 2)) * k + k / 2];
  }
  // The juggler's positions whose barrel is lit, from one look at the screen.
  async function positions() {
    const s = screen();
    const lit = [];
    for (const n of [1, 2, 3, 4]) if ((await shows('Im_Botte' + n, 'Im_Botte' + n, false, s)) > 0.95) lit.push(n);
    return lit.join(',');
  }
  return { shows, state, digits, positions, centre, byName };
})();
true`;

async function test(name, body) {
  if (process.env.TEST_FILTER && !name.includes(process.env.TEST_FILTER)) return;
  const browser = Browser.launch(body.launchArgs || []);
  const started = Date.now();
  try {
    const page = await browser.newPage();
    await body(page);
    assert.deepStrictEqual(page.consoleErrors, [], 'uncaught errors in the page');
    results.push([name, null]);
    console.log(`ok    ${name} (${((Date.now() - started) / 1000).toFixed(1)} s)`);
  } catch (e) {
    results.push([name, e]);
    console.log(`FAIL  ${name}: ${e.stack || e}`);
    try {
      const page = browser.lastPage;
      const picture = path.join(os.tmpdir(), `mombaro-browser-test-${name.replace(/\W+/g, '-')}.png`);
      if (page) await page.screenshot(picture);
      console.log(`      the page as it was: ${picture}`);
    } catch (ignored) { /* no picture */ }
  } finally {
    await browser.close();
  }
}

// A page with the console ready; setup runs on the site before the page loads.
async function open(page, url, { storage = {}, beforeLoad = null } = {}) {
  page.browser.lastPage = page;
  if (beforeLoad) await page.send('Page.addScriptToEvaluateOnNewDocument', { source: beforeLoad });
  if (Object.keys(storage).length) {
    await page.goto(`${url}/readme.txt`);
    await page.waitFor(`document.readyState === 'complete'`, 'the site');
    await page.evaluate(`localStorage.clear(); Object.entries(${JSON.stringify(storage)}).forEach(([k, v]) => localStorage.setItem(k, v)); true`);
  }
  await page.goto(`${url}/index.html`);
  await page.waitFor(`document.documentElement.dataset.ready === '1'`, 'the console to be ready');
  await page.evaluate(PROBE);
}

const at = (page, name) => page.evaluate(`probe.then((p) => p.centre(${JSON.stringify(name)}))`);
const shows = (page, name) => page.evaluate(`probe.then((p) => p.shows(${JSON.stringify(name)}))`);
const digits = (page) => page.evaluate(`probe.then((p) => p.digits())`);

async function click(page, name, button = 'left') {
  const [x, y] = await at(page, name);
  await page.mouse('mousePressed', x, y, button);
  await page.mouse('mouseReleased', x, y, button);
}

async function play(page) {
  const [x, y] = await page.evaluate(`(() => { const r = document.getElementById('Puls_Play').getBoundingClientRect(); return [r.left + r.width / 2, r.top + r.height / 2]; })()`);
  await page.mouse('mousePressed', x, y);
  await page.mouse('mouseReleased', x, y);
  await page.waitFor(`document.getElementById('splash').hidden`, 'the splash to close');
}

async function openCover(page) {
  await click(page, 'Puls_Open');
  await page.waitFor(`probe.then((p) => p.shows('Im_Gogo4_BrS')).then((s) => s > 0.95)`, 'the screen to light');
}

// Holds a game button until its best score shows, then releases it.
async function holdGameButton(page, button, expectedDigits) {
  const [x, y] = await at(page, button);
  await page.mouse('mousePressed', x, y);
  const seen = await page.waitFor(`probe.then((p) => p.digits()).then((d) => d === ${JSON.stringify(expectedDigits)} && d)`,
    `the best score ${expectedDigits}`).catch(async (e) => {
    throw new Error(`${e.message}; digits shown: ${await digits(page)}`);
  });
  await page.mouse('mouseReleased', x, y);
  return seen;
}

const jugglerAt = (page) => page.evaluate(`probe.then((p) => p.positions())`);

async function main() {
  const { server, url } = await serve(root);
  try {
    await test('a game in the browser', async (page) => {
      await open(page, url, { storage: { 'Farolli/Mombaro/hiscorea': '417', 'FAROLLI/MOMBARO/HISCOREB': '-5' } });
      const cover = await shows(page, 'Im_BaseTop');
      assert.ok(cover > 0.95, `the cover is closed (match ${cover})`);
      await play(page);
      await openCover(page);
      const opened = await shows(page, 'Im_BaseTop');
      assert.ok(opened < 0.5, `the cover is gone (match ${opened})`);
      for (const segment of ['Im_Gogo1', 'Im_AnanC3', 'Im_FiammaS2', 'Im_Pelzo1', 'Im_Miss1', 'Im_GameB']) {
        const match = await shows(page, segment);
        assert.ok(match > 0.95, `${segment} lit after OPEN (match ${match})`);
      }
      assert.strictEqual(await digits(page), '1 2 0 0', 'the screen reads 12:00');
      assert.ok((await shows(page, 'Im_TimePM')) < 0.5, 'PM stays dark');

      // The best score of Game A, stored under another letter case.
      await holdGameButton(page, 'Puls_GameA', '- 4 1 7');
      // Released: the walk from position 1 to 4 and back to 2, then the pineapples.
      await page.waitFor(`probe.then((p) => p.shows('Im_Botte4')).then((s) => s > 0.95)`, 'the walk to reach position 4');
      await page.waitFor(`probe.then((p) => p.positions()).then((lit) => lit === '2')`, 'the juggler back at position 2');
      await page.waitFor(`probe.then(async (p) => (await p.shows('Im_AnanS3')) > 0.95)`, 'the first pineapples');

      // Right arrow held: one move, whatever the browser's key repeat sends.
      await page.key('rawKeyDown', 39, 'ArrowRight', 'ArrowRight');
      await page.waitFor(`probe.then((p) => p.positions()).then((lit) => lit === '3')`, 'the juggler to step right');
      for (let i = 0; i < 5; ++i) await page.key('rawKeyDown', 39, 'ArrowRight', 'ArrowRight', true);
      const held = await jugglerAt(page);
      await page.key('keyUp', 39, 'ArrowRight', 'ArrowRight');
      assert.strictEqual(held, '3', 'a held arrow moves the juggler once');

      // A right click opens the menu at the pointer, with its eight entries.
      const [mx, my] = await at(page, 'Im_Base');
      await page.mouse('mousePressed', mx, my, 'right');
      await page.mouse('mouseReleased', mx, my, 'right');
      const menu = await page.waitFor(`(() => { const m = document.getElementById('PM_Menu');
        return !m.hidden && { entries: m.children.length, text: m.innerText, left: m.offsetLeft, top: m.offsetTop }; })()`, 'the menu');
      assert.strictEqual(menu.entries, 8);
      assert.match(menu.text, /About\.\.\.[\s\S]*View 'Readme\.txt'[\s\S]*View 'Whatsnew\.txt'[\s\S]*Open 'Manual\.exe'[\s\S]*Exit/);
      assert.ok(Math.abs(menu.left - mx) <= 1 && Math.abs(menu.top - my) <= 1, `menu at the pointer: ${JSON.stringify(menu)}`);
      await page.key('rawKeyDown', 27, 'Escape', 'Escape');
      await page.key('keyUp', 27, 'Escape', 'Escape');
      await page.waitFor(`document.getElementById('PM_Menu').hidden`, 'the menu to close');

      // F1: the About box, while the game goes on.
      await page.key('rawKeyDown', 112, 'F1', 'F1');
      await page.key('keyUp', 112, 'F1', 'F1');
      const about = await page.waitFor(`(() => { const a = document.getElementById('about'); return !a.hidden && a.innerText; })()`, 'the About box');
      assert.match(about, /About he author\.\.\.[\s\S]*This is my profile\.\.\./);
      await page.evaluate(`document.querySelector('#about .close').click(); true`);

      // Game B against a best score of -5: the game over stores the new one
      // under the same name, whatever its letter case, and a reload shows it.
      // ACL ends the game of A first: a game button acts only between games.
      await click(page, 'Puls_ACL');
      await page.waitFor(`probe.then((p) => p.shows('Im_Gogo4_BrS')).then((s) => s > 0.95)`, 'ACL to light the screen');
      await holdGameButton(page, 'Puls_GameB', '- 0 0 0');
      const stored = await page.waitFor(`(() => { const keys = Object.keys(localStorage).filter((k) => k.toLowerCase() === 'farolli/mombaro/hiscoreb');
        const v = keys.length === 1 && localStorage.getItem(keys[0]); return v !== '-5' && v; })()`, 'the game over to store a best score', 120000);
      assert.match(stored, /^\d+$/);
      await page.send('Page.reload');
      await page.waitFor(`document.documentElement.dataset.ready === '1'`, 'the reloaded console');
      await page.evaluate(PROBE);
      await play(page);
      await openCover(page);
      await holdGameButton(page, 'Puls_GameB', `- ${stored.padStart(3, '0').split('').join(' ')}`);
    });

    await test('sound channels: stop pauses, play at the end starts over, play while playing goes on', async (page) => {
      await open(page, url);
      await play(page); // the gesture that opens the audio output
      const c = 'mombaroChannels.channels[0]'; // MPlayer_Music1 holding START.WAV
      assert.ok((await page.evaluate(`${c}.duration`)) > 0.3, 'START.WAV is open');
      await page.evaluate(`${c}.play(); true`);
      const p1 = await page.waitFor(`${c}.playing && ${c}.position() > 0.1 && ${c}.position()`, 'the sound to run');
      await page.evaluate(`${c}.play(); true`); // while playing: no restart
      assert.ok((await page.evaluate(`${c}.position()`)) >= p1, 'a second play does not start over');
      const p2 = await page.evaluate(`${c}.stop(); ${c}.position()`);
      assert.ok(p2 >= p1, `stop keeps the place (${p2} >= ${p1})`);
      assert.deepStrictEqual(await page.evaluate(`[${c}.playing, ${c}.position(), ${c}.offset]`), [false, p2, p2],
        'a stopped channel stays where it stopped');
      await page.evaluate(`${c}.play(); true`);
      assert.strictEqual(await page.evaluate(`${c}.offset`), p2, 'play goes on from the stop');
      await page.waitFor(`!${c}.playing && ${c}.position() === ${c}.duration`, 'the sound to end', 60000);
      await page.evaluate(`${c}.play(); true`);
      assert.strictEqual(await page.evaluate(`${c}.offset`), 0, 'play at the end starts over');
      await page.waitFor(`${c}.position() > 0.05`, 'the sound to run again');
      await page.evaluate(`${c}.rewind(); true`);
      assert.deepStrictEqual(await page.evaluate(`[${c}.playing, ${c}.position()]`), [false, 0], 'rewind stops at the start');
      // Silent again: the audio output rests.
      await page.waitFor(`mombaroChannels.audio().state === 'suspended'`, 'the output to rest');
    });

    await test('scores that are not numbers read as none', async (page) => {
      // A huge run of digits (no 32-bit number) and a value of another type.
      await open(page, url, { storage: { 'Farolli/Mombaro/HiscoreA': '9'.repeat(1000000), 'Farolli/Mombaro/hiscoreb': '{"score": 12}' } });
      await play(page);
      await openCover(page);
      await holdGameButton(page, 'Puls_GameA', '- 0 0 0');
      await click(page, 'Puls_ACL');
      await holdGameButton(page, 'Puls_GameB', '- 0 0 0');
      assert.deepStrictEqual(await page.evaluate('mombaroStats.errors'), []);
    });

    await test('a refused score write is shown and the game goes on', async (page) => {
      await open(page, url, {
        storage: { 'Farolli/Mombaro/HiscoreB': '-5' },
        beforeLoad: `if (location.pathname.endsWith('/index.html')) Storage.prototype.setItem = function () {
          throw new DOMException('The quota has been exceeded.', 'QuotaExceededError'); };`,
      });
      await play(page);
      await openCover(page);
      await holdGameButton(page, 'Puls_GameB', '- 0 0 0');
      const text = await page.waitFor(`(() => { const box = document.querySelector('.window.error');
        return box && box.innerText; })()`, 'the error box', 120000);
      assert.match(text, /^Mombaro Simulator\s+[\s\S]*Failed to set data for 'HiScoreB'\s+OK$/);
      // The timers run on behind the open box: the game-over blinking changes the screen.
      const before = await page.evaluate(`probe.then((p) => p.shows('Im_Pelzo2'))`);
      await page.waitFor(`probe.then((p) => p.shows('Im_Pelzo2')).then((s) => Math.abs(s - ${before}) > 0.5)`, 'the blinking behind the box');
      await page.evaluate(`document.querySelector('.window.error .ok').click(); true`);
      await page.waitFor(`!document.querySelector('.window.error')`, 'the box to close');
      assert.strictEqual(await page.evaluate(`localStorage.getItem('Farolli/Mombaro/HiscoreB')`), '-5');
    });

    await test('a sound that cannot be loaded is said once and the game plays', async (page) => {
      await page.send('Fetch.enable', { patterns: [{ urlPattern: '*START.WAV' }] });
      page.browser.on((m) => {
        if (m.sessionId === page.sessionId && m.method === 'Fetch.requestPaused') {
          page.send('Fetch.failRequest', { requestId: m.params.requestId, errorReason: 'ConnectionRefused' }).catch(() => {});
        }
      });
      await open(page, url);
      const text = await page.waitFor(`(() => { const box = document.querySelector('.window.error'); return box && box.innerText; })()`, 'the error box');
      assert.match(text, /Cannot open sound file '\.\\SOUND\\START\.WAV': the file could not be loaded\./);
      await page.evaluate(`document.querySelector('.window.error .ok').click(); true`);
      await play(page);
      await openCover(page);
      await holdGameButton(page, 'Puls_GameA', '- 0 0 0');
      // The start music's channel is silent; the walk goes on without it.
      await page.waitFor(`probe.then((p) => p.shows('Im_Botte4')).then((s) => s > 0.95)`, 'the walk');
      assert.strictEqual((await page.evaluate('mombaroStats.errors')).length, 1);
      assert.ok(!(await page.evaluate(`!!document.querySelector('.window.error')`)), 'no second box');
    });

    await test('without Web Audio the game plays in silence', async (page) => {
      await open(page, url, { beforeLoad: 'delete window.AudioContext; delete window.webkitAudioContext;' });
      assert.match(await page.evaluate(`document.getElementById('notice').innerText`), /no Web Audio/);
      await play(page);
      await openCover(page);
      await holdGameButton(page, 'Puls_GameA', '- 0 0 0');
      await page.waitFor(`probe.then((p) => p.shows('Im_Botte4')).then((s) => s > 0.95)`, 'the walk');
      assert.deepStrictEqual(await page.evaluate('mombaroStats.errors'), []);

      // Esc switches the console off in the middle of the game; switched on
      // again it starts afresh, with its cover closed.
      await page.key('rawKeyDown', 27, 'Escape', 'Escape');
      await page.key('keyUp', 27, 'Escape', 'Escape');
      await page.waitFor(`!document.getElementById('off').hidden`, 'the console to be off');
      assert.ok((await shows(page, 'Im_Base')) < 0.5, 'nothing painted while off');
      await page.evaluate(`document.getElementById('switch-on').click(); true`);
      await page.waitFor(`probe.then((p) => p.shows('Im_BaseTop')).then((s) => s > 0.95)`, 'the closed cover');
      await openCover(page);
    });

    await test('the first paint is the starting console, before the module, the other pictures and the sounds', async (page) => {
      // Those requests are held until the console has been painted.
      const held = [];
      let release = null;
      page.browser.on((m) => {
        if (m.sessionId !== page.sessionId || m.method !== 'Fetch.requestPaused') return;
        if (release) release(m.params.requestId);
        else held.push(m.params.requestId);
      });
      await page.send('Fetch.enable', {
        patterns: ['*mombaro-core.js', '*mombaro-core.wasm', '*pictures.bin', '*.WAV'].map((urlPattern) => ({ urlPattern })),
      });
      page.browser.lastPage = page;
      await page.goto(`${url}/index.html`);
      await page.waitFor(`window.mombaroStats && mombaroStats.consolePainted !== null`, 'the first paint');
      await page.evaluate(`window.firstPicture = document.getElementById('console').getContext('2d').getImageData(0, 0, 383, 580); true`);
      assert.strictEqual(await page.evaluate('typeof createMombaroCore'), 'undefined', 'painted without the module');
      release = (requestId) => page.send('Fetch.continueRequest', { requestId }).catch(() => {});
      held.forEach(release);
      await page.waitFor(`document.documentElement.dataset.ready === '1'`, 'the console to be ready');
      await page.evaluate(PROBE);
      assert.ok((await shows(page, 'Im_BaseTop')) > 0.95, 'the started console shows its closed cover');
      for (const button of ['Puls_GameA', 'Puls_GameB', 'Puls_Time']) {
        assert.ok((await shows(page, button)) > 0.95, `the started console shows ${button}`);
      }
      // The first picture is the started console's, pixel for pixel.
      const differing = await page.evaluate(`(() => {
        const now = document.getElementById('console').getContext('2d').getImageData(0, 0, 383, 580).data;
        let n = 0;
        for (let i = 0; i < now.length; i += 4) {
          if (now[i] !== firstPicture.data[i] || now[i + 1] !== firstPicture.data[i + 1] || now[i + 2] !== firstPicture.data[i + 2]) n++;
        }
        return n; })()`);
      assert.strictEqual(differing, 0, 'pixels that differ between the first paint and the started console');
    });

    await test('without WebAssembly the page says so', async (page) => {
      await page.send('Page.addScriptToEvaluateOnNewDocument', { source: 'delete window.WebAssembly;' });
      await page.goto(`${url}/index.html`);
      const notice = await page.waitFor(`(() => { const n = document.getElementById('notice'); return !n.hidden && n.innerText; })()`, 'the notice');
      assert.match(notice, /cannot run WebAssembly/);
      assert.ok(await page.evaluate(`document.getElementById('splash').hidden`), 'no splash to play from');
    });
  } finally {
    server.kill();
  }
  const failed = results.filter(([, e]) => e).length;
  console.log(`${results.length - failed} passed, ${failed} failed`);
  process.exit(failed ? 1 : 0);
}

main().catch((e) => {
  console.error(e);
  process.exit(1);
});
