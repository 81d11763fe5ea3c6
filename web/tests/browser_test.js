// The page in a real browser: headless Chromium against the site folder
// served by Python's http.server, driven over the DevTools protocol. Every
// step waits for a state the player would see (canvas pixels, boxes, stored
// values).
//
//   node browser_test.js SITE_DIR
'use strict';
const assert = require('assert');
const { serve } = require('./cdp.js');
const { PROBE, open, at, shows, digits, click, play, openCover, holdGameButton, jugglerAt } = require('./probe.js');
const { test, summary } = require('./runner.js');

const root = process.argv[2];
async function main() {
  const { server, url } = await serve(root);
  try {
    await test('a game in the browser', async (page) => {
      await open(page, url, { storage: { 'Farolli/Mombaro/hiscorea': '417', 'FAROLLI/MOMBARO/HISCOREB': '-5' } });
      const cover = await shows(page, 'Im_BaseTop');
      assert.ok(cover > 0.95, `the cover is closed (match ${cover})`);
      // The first picture's two files are asked for once each: the head's
      // preload and the first script's request are one download, which the
      // page takes from there. (The probe asks for the bundles again once
      // the console is ready.)
      const firstFiles = await page.evaluate(`performance.getEntriesByType('resource')
        .filter((e) => e.startTime < mombaroStats.consoleReady).map((e) => new URL(e.name).pathname)
        .filter((p) => /^\\/assets\\/(catalogue|first)\\./.test(p))`);
      assert.deepStrictEqual(firstFiles.map((p) => p.split('.')[0]).sort(), ['/assets/catalogue', '/assets/first'], String(firstFiles));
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
      await page.send('Fetch.enable', { patterns: [{ urlPattern: '*/START.*.mp3' }] });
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
        patterns: ['*mombaro-core.*.js', '*mombaro-core.*.wasm', '*pictures.*.bin', '*.mp3'].map((urlPattern) => ({ urlPattern })),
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

    await test('the About box does not wait for a first picture the network holds back', async (page) => {
      const held = [];
      page.browser.on((m) => {
        if (m.sessionId === page.sessionId && m.method === 'Fetch.requestPaused') held.push(m.params.requestId);
      });
      await page.send('Fetch.enable', { patterns: [{ urlPattern: '*first.*.bin' }] });
      page.browser.lastPage = page;
      await page.goto(`${url}/index.html`);
      await page.waitFor(`!document.getElementById('splash').hidden`, 'the About box');
      assert.strictEqual(await page.evaluate('mombaroStats.consolePainted'), null, 'the first picture waits for its pictures');
      await page.send('Fetch.disable');
      for (const requestId of held) await page.send('Fetch.continueRequest', { requestId }).catch(() => {});
      await page.waitFor(`document.documentElement.dataset.ready === '1'`, 'the console to be ready');
      assert.ok(!(await page.evaluate(`document.getElementById('splash').hidden`)), 'the About box stays');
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
  process.exit(summary());
}

main().catch((e) => {
  console.error(e);
  process.exit(1);
});
