// The player's options on the page, in headless Chromium: pause (by key and
// by a hidden tab), sound off, keys and a gamepad for the console's buttons,
// faint unlit segments, save states and resuming, the options kept; and the
// page taking its shared facts from the catalogue. Time is the page's clock
// as the test holds and moves it (page_tools.js), never a wait.
//
//   node options_test.js BUILD_WEB_DIR
// With MOMBARO_UPDATE_EXPECTED=1 the pictures are written into expected/
// instead of compared (look at each before keeping it).
'use strict';
const assert = require('assert');
const { serve } = require('./cdp.js');
const { test, summary } = require('./runner.js');
const {
  clockScript, open, waitLit, centreOf, mouseClick, key, enter, domCentre, Fingers, juggler, waitJuggler, checkFits, comparePicture, openCover,
} = require('./page_tools.js');

const root = process.argv[2];
const OPTIONS_KEY = 'Farolli/Mombaro/Page/Options';

// Opens the page with its clock held at 0 and the time of day following it,
// so that the console's draws repeat from one load to the next; storage as
// given before the page starts.
// The storage is seeded at the first load after this call only: a reload
// finds what the page left.
async function openHeld(page, url, { storage = {}, size = [800, 580, 1], beforeLoad = '' } = {}) {
  for (const identifier of page.testScripts || []) await page.send('Page.removeScriptToEvaluateOnNewDocument', { identifier });
  const seed = `seed-${Math.random()}`;
  const init = `${clockScript({ heldFrom: 0, dayFromClock: true })}
  if (location.pathname.endsWith('/index.html') && sessionStorage.getItem('seeded') !== '${seed}') {
    sessionStorage.setItem('seeded', '${seed}');
    localStorage.clear();
    Object.entries(${JSON.stringify(storage)}).forEach(([k, v]) => localStorage.setItem(k, v));
  }
  ${beforeLoad}`;
  page.testScripts = [(await page.send('Page.addScriptToEvaluateOnNewDocument', { source: init })).identifier];
  page.clockInstalled = true;
  return open(page, url, size);
}

async function play(page) {
  await mouseClick(page, ...(await domCentre(page, '#Puls_Play')));
  await page.waitFor(`document.getElementById('splash').hidden`, 'the splash to close');
}

// Moves the page's clock on in steps, the console brought up to each as its
// timeout would; gives what each step shows when asked to.
async function advance(page, ms, step = 50, record = false) {
  return page.evaluate(`(() => {
    const seen = [];
    for (let t = 0; t < ${ms}; t += ${step}) {
      testClock.advance(Math.min(${step}, ${ms} - t));
      mombaroPlayer.catchUp();
      if (${record}) seen.push([mombaroPlayer.now(), mombaroView.screen()]);
    }
    return seen; })()`);
}

const press = (page, keyCode, name, repeat = false) => page.key('rawKeyDown', keyCode, name, name, repeat);
const release = (page, keyCode, name) => page.key('keyUp', keyCode, name, name);
const player = (page, expression) => page.evaluate(`mombaroPlayer.${expression}`);
const codes = (page) => page.evaluate(`fetch('assets/catalogue.json').then((r) => r.json()).then((c) => c.codes)`);

// The console's point a left press on an element goes to: its centre.
const centrePoint = (page, name) => page.evaluate(`(() => { const e = mombaroView.place(${JSON.stringify(name)});
  return [e.left + Math.floor(e.width / 2), e.top + Math.floor(e.height / 2)]; })()`);

// A game of A begun: GAME A pressed and released, the start's walk over.
async function startGameA(page) {
  await mouseClick(page, ...(await centreOf(page, 'Puls_GameA')));
  await advance(page, 6000);
  assert.strictEqual(await juggler(page), '2', 'the juggler at 2 after the start');
}

async function main() {
  const { server, url } = await serve(root);
  try {
    await test('a pause holds the console\'s time and its sounds, takes no input and resumes without catching up', async (page) => {
      await openHeld(page, url);
      await play(page);
      await openCover(page);
      // GAME A: the start music plays in channel 0 while the juggler walks.
      await mouseClick(page, ...(await centreOf(page, 'Puls_GameA')));
      await advance(page, 500);
      const c = 'mombaroChannels.channels[0]';
      await page.waitFor(`${c}.playing && ${c}.position() > 0.05`, 'the start music to sound');
      await press(page, 80, 'p');
      await release(page, 80, 'p');
      assert.ok(await player(page, 'paused()'), 'P pauses');
      assert.ok(await page.evaluate(`!document.getElementById('paused-mark').hidden`), 'the PAUSED mark shows');
      const at = await page.evaluate(`[mombaroPlayer.now(), ${c}.position(), mombaroView.screen(), mombaroStats.mouseEvents]`);
      // Ten minutes of the page's clock, input of every kind: nothing moves.
      await page.evaluate('testClock.advance(600000); mombaroPlayer.catchUp(); true');
      await mouseClick(page, ...(await centreOf(page, 'Puls_GameB')));
      await press(page, 37, 'ArrowLeft');
      await release(page, 37, 'ArrowLeft');
      await page.waitFor(`mombaroChannels.audio().state === 'suspended'`, 'the audio output to rest');
      assert.deepStrictEqual(await page.evaluate(`[mombaroPlayer.now(), ${c}.position(), mombaroView.screen(), mombaroStats.mouseEvents]`), at,
        'the console\'s time, the sound\'s place, the screen and the mouse events as they were');
      assert.deepStrictEqual(await page.evaluate(`[${c}.playing, ${c}.source, mombaroPlayer.sleeping()]`), [true, null, false],
        'the channel still playing as the console knows it, nothing sounding, no timeout');
      // The menu still opens, by a right click on the console.
      const [x, y] = await centreOf(page, 'Im_Base');
      await mouseClick(page, x, y, 'right');
      await page.waitFor(`!document.getElementById('PM_Menu').hidden`, 'the menu while paused');
      await key(page, 27, 'Escape');

      await press(page, 80, 'p');
      await release(page, 80, 'p');
      assert.ok(!(await player(page, 'paused()')), 'P again resumes');
      assert.strictEqual(await player(page, 'consoleTime()'), at[0], 'the console goes on from where it stood');
      assert.strictEqual(await page.evaluate(`${c}.offset`), at[1], 'the sound goes on from where it stopped');
      assert.ok(await page.evaluate(`${c}.source !== null`), 'the sound sounds again');
      await advance(page, 100);
      assert.strictEqual(await player(page, 'now()'), at[0] + 100, 'no catching up');
      assert.ok(await player(page, 'sleeping()'), 'the page waits for the next timer again');
    });

    await test('a hidden tab pauses and a shown one resumes, unless the player turned that off', async (page) => {
      await openHeld(page, url);
      await play(page);
      await openCover(page);
      const target = async (p) => (await p.send('Target.getTargetInfo')).targetInfo.targetId;
      const other = await page.browser.newPage();
      const show = async (p) => page.browser.send('Target.activateTarget', { targetId: await target(p) });
      await show(other);
      await page.waitFor('document.hidden && mombaroPlayer.paused()', 'the hidden page to pause');
      const now = await player(page, 'now()');
      await page.evaluate('testClock.advance(20000); true');
      await show(page);
      await page.waitFor('!document.hidden && !mombaroPlayer.paused()', 'the shown page to resume');
      assert.strictEqual(await player(page, 'consoleTime()'), now, 'no time passed while hidden');
      // A pause of the player's own outlasts the tab coming back.
      await press(page, 80, 'p');
      await show(other);
      await page.waitFor('document.hidden', 'the page hidden');
      await show(page);
      await page.waitFor('!document.hidden', 'the page shown');
      assert.ok(await player(page, 'paused()'), 'the player\'s pause holds');
      await press(page, 80, 'p');
      await player(page, `setOption('autoPause', false)`);
      await show(other);
      await page.waitFor('document.hidden', 'the page hidden');
      assert.ok(!(await player(page, 'paused()')), 'turned off, a hidden tab does not pause');
    });

    await test('sound off: the channels are called as with sound on, and the output is silent', async (page) => {
      // The same game twice, with sound on and off: what the console asks of
      // its channels, and what the output gives.
      const run = async (sound) => {
        await openHeld(page, url, { storage: { [OPTIONS_KEY]: JSON.stringify({ sound }) } });
        await page.evaluate(`mombaroStats.soundLog = []; true`);
        await play(page);
        await page.evaluate(`(() => { const audio = mombaroChannels.audio();
          window.testLevel = audio.createAnalyser();
          mombaroChannels.output().connect(testLevel); })()`);
        await openCover(page);
        await mouseClick(page, ...(await centreOf(page, 'Puls_GameA')));
        await advance(page, 300);
        assert.ok(await page.evaluate('mombaroChannels.channels[0].playing'), `the start music playing, sound ${sound ? 'on' : 'off'}`);
        // What the output gives while the start music sounds.
        const loudest = `(() => { const data = new Float32Array(testLevel.fftSize); testLevel.getFloatTimeDomainData(data);
          return data.reduce((m, v) => Math.max(m, Math.abs(v)), 0); })()`;
        if (sound) await page.waitFor(`${loudest} > 0.01`, 'the start music to be heard');
        else {
          await page.waitFor(`mombaroChannels.channels[0].position() > 0.2`, 'the start music to run');
          const heard = await page.evaluate(loudest);
          assert.strictEqual(heard, 0, `nothing heard with the sound off (${heard}, gain ${await page.evaluate('mombaroChannels.output().gain.value')})`);
        }
        await advance(page, 9000);
        return page.evaluate(`[mombaroStats.soundLog, mombaroChannels.output().gain.value, mombaroView.screen()]`);
      };
      const [on, onGain, onScreen] = await run(true);
      const [off, offGain, offScreen] = await run(false);
      assert.ok(on.length >= 3, `the game called its channels: ${JSON.stringify(on)}`);
      assert.deepStrictEqual(off, on, 'the same calls at the same times');
      assert.strictEqual(offScreen, onScreen, 'the same game');
      assert.deepStrictEqual([onGain, offGain], [1, 0]);
      // M turns it back on; the volume sets the gain.
      await press(page, 77, 'm');
      assert.strictEqual(await page.evaluate(`mombaroChannels.output().gain.value`), 1);
      await player(page, `setOption('volume', 40)`);
      assert.ok(Math.abs((await page.evaluate(`mombaroChannels.output().gain.value`)) - 0.4) < 1e-6);
    });

    await test('button keys press their buttons as a left press at the centre would, held included; the arrows are unchanged', async (page) => {
      await openHeld(page, url, { storage: { 'Farolli/Mombaro/HiscoreA': '417' } });
      await play(page);
      await openCover(page);
      const { mouse, button } = await codes(page);
      const events = () => page.evaluate('mombaroStats.mouseEvents');
      const before = await events();
      await press(page, 65, 'a');
      await release(page, 65, 'a');
      assert.strictEqual(await events(), before, 'off by default: A presses nothing');

      await player(page, `setOption('buttonKeys', true)`);
      // Hold GAME A: its best score shows; a repeated key-down presses nothing again.
      const [ax, ay] = await centrePoint(page, 'Puls_GameA');
      await press(page, 65, 'a');
      assert.deepStrictEqual(await page.evaluate('mombaroStats.lastMouse'), [mouse.press, ax, ay, button.left]);
      await page.waitFor(`mombaroView.digits().join() === '-1,4,1,7'`, 'the best score while GAME A is held');
      const held = await events();
      await press(page, 65, 'a', true);
      await press(page, 65, 'a', true);
      assert.strictEqual(await events(), held, 'auto-repeat presses nothing');
      await release(page, 65, 'a');
      assert.deepStrictEqual(await page.evaluate('mombaroStats.lastMouse'), [mouse.release, ax, ay, button.left]);
      await advance(page, 6000);
      assert.strictEqual(await juggler(page), '2', 'released, the game began');
      // The arrows still move the juggler.
      await press(page, 39, 'ArrowRight');
      await release(page, 39, 'ArrowRight');
      await waitJuggler(page, '3');

      // Every button by its key: the press and the release at its centre.
      const table = [['O', 'Puls_Open'], ['B', 'Puls_GameB'], ['T', 'Puls_Time'], ['C', 'Puls_ACL'], ['L', 'Puls_Alarm']];
      for (const [letter, control] of table) {
        const [x, y] = await centrePoint(page, control);
        await press(page, letter.charCodeAt(0), letter.toLowerCase());
        assert.deepStrictEqual(await page.evaluate('mombaroStats.lastMouse'), [mouse.press, x, y, button.left], `${letter} presses ${control}`);
        await release(page, letter.charCodeAt(0), letter.toLowerCase());
        assert.deepStrictEqual(await page.evaluate('mombaroStats.lastMouse'), [mouse.release, x, y, button.left], `${letter} lets ${control} go`);
      }

      // Remapped: G presses GAME A; an arrow or a menu key cannot be chosen.
      assert.strictEqual(await player(page, `setButtonKey('Puls_GameA', 71)`), '');
      await press(page, 71, 'g');
      assert.deepStrictEqual(await page.evaluate('mombaroStats.lastMouse'), [mouse.press, ax, ay, button.left], 'G presses GAME A');
      await release(page, 71, 'g');
      assert.match(await player(page, `setButtonKey('Puls_GameA', 37)`), /arrow keys/);
      assert.match(await player(page, `setButtonKey('Puls_GameA', 112)`), /menu/);
      assert.strictEqual((await player(page, 'options()')).keys.Puls_GameA, 71, 'a refused key leaves the key as it was');
    });

    await test('a gamepad moves the juggler and starts a game; with no pad nothing polls', async (page) => {
      // The Gamepad API as the test plays it: one standard pad at most.
      const stub = `window.testPads = [];
        navigator.getGamepads = () => window.testPads;
        window.testPad = () => ({ id: 'test pad', index: 0, connected: true, mapping: 'standard', axes: [0, 0, 0, 0],
          buttons: Array.from({ length: 17 }, () => ({ pressed: false, value: 0 })) });`;
      await openHeld(page, url, { beforeLoad: stub, storage: { [OPTIONS_KEY]: JSON.stringify({ pad: true }) } });
      await play(page);
      const frames = () => page.evaluate('new Promise((r) => requestAnimationFrame(() => requestAnimationFrame(() => r(mombaroStats.padFrames))))');
      assert.strictEqual(await frames(), 0, 'no pad: no frame reads one');
      assert.ok(!(await player(page, 'polling()')));

      await page.evaluate(`testPads = [testPad()]; dispatchEvent(new Event('gamepadconnected')); true`);
      await page.waitFor('mombaroPlayer.polling() && mombaroStats.padFrames > 0', 'the pad to be read');
      const button = (index, pressed) => page.evaluate(`(() => { const p = testPads[0]; p.buttons[${index}] = { pressed: ${pressed}, value: ${pressed ? 1 : 0} }; })()`);
      const read = () => page.evaluate('new Promise((r) => { const n = mombaroStats.padFrames; (function next() { if (mombaroStats.padFrames > n + 1) r(); else requestAnimationFrame(next); })(); })');
      // Start: OPEN.
      await button(9, true);
      await read();
      await button(9, false);
      await read();
      await waitLit(page, 'Im_BaseTop', false);
      await waitLit(page, 'Im_Gogo4_BrS');
      // A (south): GAME A, held and let go.
      await button(0, true);
      await read();
      await page.waitFor(`mombaroView.digits().join() === '-1,0,0,0'`, 'the best score while the pad holds GAME A');
      await button(0, false);
      await read();
      await advance(page, 6000);
      assert.strictEqual(await juggler(page), '2', 'the game began');
      // The d-pad's right, then the stick left beyond its dead zone.
      await button(15, true);
      await read();
      await waitJuggler(page, '3');
      await button(15, false);
      await page.evaluate('testPads[0].axes[0] = -0.3; true');
      await read();
      assert.strictEqual(await juggler(page), '3', 'inside the dead zone the stick does nothing');
      await page.evaluate('testPads[0].axes[0] = -0.9; true');
      await read();
      await waitJuggler(page, '2');
      await page.evaluate('testPads[0].axes[0] = 0; true');
      await read();
      await page.evaluate(`testPads = []; dispatchEvent(new Event('gamepaddisconnected')); true`);
      await page.waitFor('!mombaroPlayer.polling()', 'the polling to stop with the pad gone');
      const last = await page.evaluate('mombaroStats.padFrames');
      assert.strictEqual(await frames(), last, 'no frame reads a pad after it went');
    });

    await test('faint unlit segments match the expected pictures at 1x and 2x', async (page) => {
      for (const [name, size] of [['faint-1x', [800, 580, 1]], ['faint-2x', [800, 580, 2]]]) {
        await openHeld(page, url, { size, storage: { [OPTIONS_KEY]: JSON.stringify({ faint: true }) } });
        await page.waitFor(`(() => { const s = mombaroView.state(); return s.loadedSets.includes(s.set); })()`, 'the pictures');
        await play(page);
        await openCover(page);
        await mouseClick(page, ...(await centreOf(page, 'Puls_GameA')));
        await advance(page, 6000);
        // The screen window, where every segment lies.
        await comparePicture(page, name, await page.evaluate(`mombaroView.place('Im_BaseSchermo')`), true);
      }
    });

    await test('save, restore and go on give the timeline of never stopping; a damaged or foreign slot is refused', async (page) => {
      await openHeld(page, url, { storage: { 'Farolli/Mombaro/HiscoreA': '12' } });
      await play(page);
      await openCover(page);
      await startGameA(page);
      await press(page, 116, 'F5');
      await release(page, 116, 'F5');
      assert.strictEqual(await player(page, 'lastMessage()'), 'Saved in slot 1.');
      const saved = await page.evaluate('[mombaroPlayer.now(), mombaroView.screen()]');
      // At the restore the time of day the console reads is set back to the
      // save's (the page's clock runs on): the world as it was, as well as
      // the console.
      const clockAtSave = await page.evaluate('performance.now()');
      // On from the save: a move, misses and pineapples, with the sounds.
      const onward = async () => {
        await page.evaluate('mombaroStats.soundLog = []; true');
        const first = await advance(page, 1500, 50, true);
        await press(page, 37, 'ArrowLeft');
        await release(page, 37, 'ArrowLeft');
        const rest = await advance(page, 12000, 50, true);
        return { screens: [...first, ...rest], sounds: await page.evaluate('mombaroStats.soundLog') };
      };
      const never = await onward();
      assert.ok(new Set(never.screens.map(([, s]) => s)).size > 10, 'the game moved on');
      await page.evaluate(`testClock.shiftDay(${clockAtSave} - performance.now()); true`);
      await press(page, 117, 'F6');
      await release(page, 117, 'F6');
      assert.strictEqual(await player(page, 'lastMessage()'), 'Restored slot 1.');
      assert.deepStrictEqual(await page.evaluate('[mombaroPlayer.now(), mombaroView.screen()]'), saved, 'the state as saved');
      assert.deepStrictEqual(await onward(), never, 'the same timeline after the restore');

      // The sounds where the state found them: saved and restored while
      // paused, where they stand still.
      const sounds = `mombaroChannels.channels.map((c) => [c.playing, c.offset])`;
      await press(page, 80, 'p');
      await press(page, 116, 'F5');
      const atSave = await page.evaluate(sounds);
      assert.ok(atSave.some(([, offset]) => offset > 0), `a sound under way at the save: ${JSON.stringify(atSave)}`);
      await press(page, 80, 'p');
      await advance(page, 2000);
      await press(page, 80, 'p');
      await press(page, 117, 'F6');
      const restored = await page.evaluate(sounds);
      assert.deepStrictEqual(restored.map(([playing, offset]) => [playing, Math.round(offset * 1e6)]),
        atSave.map(([playing, offset]) => [playing, Math.round(offset * 1e6)]), 'each channel as it was at the save');
      await press(page, 80, 'p');

      // Damaged slots: refused with one message; the game and the best scores stay.
      const good = await page.evaluate(`localStorage.getItem('Farolli/Mombaro/Page/Slot1')`);
      const changed = (at, value) => {
        const bytes = Buffer.from(good, 'base64');
        bytes[at] = value(bytes[at]);
        return bytes.toString('base64');
      };
      const cases = [
        ['another format version', changed(8, (b) => b + 1), /Slot 2 was not restored: the state is of format version/],
        ['a changed byte', changed(40, (b) => b ^ 0x10), /Slot 2 was not restored: the state is damaged/],
        ['cut short', good.slice(0, 40), /Slot 2 was not restored: /],
        ['not a state at all', 'Hello, world!', /Slot 2 was not restored: it is damaged/],
      ];
      await player(page, `setOption('slot', 2)`);
      const before = await page.evaluate(`[mombaroPlayer.now(), mombaroView.screen(), localStorage.getItem('Farolli/Mombaro/HiscoreA'), localStorage.getItem('Farolli/Mombaro/Page/Slot1')]`);
      for (const [what, text, message] of cases) {
        await page.evaluate(`localStorage.setItem('Farolli/Mombaro/Page/Slot2', ${JSON.stringify(text)}); true`);
        await press(page, 117, 'F6');
        await release(page, 117, 'F6');
        assert.match(await player(page, 'lastMessage()'), message, what);
        assert.deepStrictEqual(await page.evaluate(`[mombaroPlayer.now(), mombaroView.screen(), localStorage.getItem('Farolli/Mombaro/HiscoreA'), localStorage.getItem('Farolli/Mombaro/Page/Slot1')]`),
          before, `${what}: nothing else changed`);
      }
      assert.deepStrictEqual(await page.evaluate('mombaroStats.errors'), []);
    });

    await test('a restored game keeps the best scores the running console knows', async (page) => {
      await openHeld(page, url, { storage: { 'Farolli/Mombaro/HiscoreA': '12' } });
      await play(page);
      await openCover(page);
      await startGameA(page);
      await press(page, 116, 'F5');
      const slot = await page.evaluate(`localStorage.getItem('Farolli/Mombaro/Page/Slot1')`);
      // Meanwhile a better score: the console that restores knows 500.
      await openHeld(page, url, { storage: { 'Farolli/Mombaro/HiscoreA': '500', 'Farolli/Mombaro/Page/Slot1': slot } });
      await play(page);
      await openCover(page);
      await press(page, 117, 'F6');
      assert.strictEqual(await player(page, 'lastMessage()'), 'Restored slot 1.');
      // Left alone, the restored game ends; then GAME A held shows the best.
      await advance(page, 180000, 100);
      await mouseClick(page, ...(await centreOf(page, 'Puls_ACL')));
      const [x, y] = await centreOf(page, 'Puls_GameA');
      await page.mouse('mousePressed', x, y);
      await page.waitFor(`mombaroView.digits().join() === '-1,5,0,0'`, 'the best score of 500 while GAME A is held')
        .catch(async (e) => { throw new Error(`${e.message}; shown: ${await page.evaluate('mombaroView.digits().join()')}`); });
      await page.mouse('mouseReleased', x, y);
      assert.strictEqual(await page.evaluate(`localStorage.getItem('Farolli/Mombaro/HiscoreA')`), '500');
    });

    await test('the last game resumes at the next visit; the options are kept, a damaged value gives the defaults', async (page) => {
      await openHeld(page, url, { storage: { 'Farolli/Mombaro/HiscoreB': '321' } });
      await play(page);
      await openCover(page);
      await startGameA(page);
      await player(page, `setOption('resume', true)`);
      await player(page, `setOption('faint', true)`);
      await advance(page, 777);
      const left = await page.evaluate('[mombaroPlayer.now(), mombaroView.screen()]');
      await page.send('Page.reload');
      await page.waitFor(`document.documentElement.dataset.ready === '1'`, 'the reloaded console');
      const kept = await player(page, 'options()');
      assert.deepStrictEqual([kept.resume, kept.faint, kept.sound], [true, true, true], 'the options as set');
      await play(page);
      assert.deepStrictEqual(await page.evaluate('[mombaroPlayer.now(), mombaroView.screen()]'), left, 'the game where it was left');
      assert.ok(await player(page, 'paused()'), 'back paused');
      await press(page, 80, 'p');
      await advance(page, 100);
      assert.strictEqual(await player(page, 'now()'), left[0] + 100, 'and on from there');

      // A damaged value: every option at its default, the best score untouched.
      await page.evaluate(`localStorage.setItem('${OPTIONS_KEY}', '{"sound": fal'); true`);
      await page.send('Page.reload');
      await page.waitFor(`document.documentElement.dataset.ready === '1'`, 'the reloaded console');
      assert.deepStrictEqual(await player(page, 'options()'), await page.evaluate(`(() => {
        const o = mombaroPlayer.options(); return Object.assign(o, { autoPause: true, sound: true, volume: 100, faint: false,
          buttonKeys: false, pad: false, slot: 1, resume: false }); })()`), 'the defaults');
      assert.strictEqual((await player(page, 'options()')).keys.Puls_GameA, 'A'.charCodeAt(0));
      assert.strictEqual(await page.evaluate(`localStorage.getItem('Farolli/Mombaro/HiscoreB')`), '321');
    });

    await test('the panel opens by F9 beside the console at a phone\'s size and works by keyboard and by touch', async (page) => {
      for (const size of [[390, 844, 3, true], [844, 390, 2, true]]) {
        await openHeld(page, url, { size });
        await play(page);
        await press(page, 120, 'F9');
        await release(page, 120, 'F9');
        await page.waitFor(`!document.getElementById('options').hidden && document.activeElement.closest('#options')`, 'the panel, focused');
        await page.waitFor(`mombaroView.state().viewport.join() === '${size.slice(0, 3).join()}'`, 'the layout');
        await checkFits(page, size[0], size[1], size[2]);
        // Tab to "Faint segments", Enter: on; a tap on "Button keys": on.
        for (let i = 0; i < 10 && !(await page.evaluate(`document.activeElement.dataset.option === 'faint'`)); ++i) {
          await page.key('rawKeyDown', 9, 'Tab', 'Tab');
          await page.key('keyUp', 9, 'Tab', 'Tab');
        }
        await enter(page);
        assert.ok((await player(page, 'options()')).faint, 'Enter on "Faint segments" turns it on');
        assert.strictEqual(await page.evaluate(`document.querySelector('[data-option="faint"]').getAttribute('aria-pressed')`), 'true');
        const fingers = new Fingers(page);
        await fingers.tap(...(await domCentre(page, '[data-option="buttonKeys"]')));
        await page.waitFor('mombaroPlayer.options().buttonKeys', 'a tap to turn button keys on');
        await press(page, 120, 'F9');
        await release(page, 120, 'F9');
        await page.waitFor(`document.getElementById('options').hidden`, 'the panel to close');
      }
    });

    await test('the page takes the menu, the version and the store\'s names from the catalogue', async (page) => {
      // A catalogue whose menu reads otherwise and whose store has other names.
      await page.send('Fetch.enable', { patterns: [{ urlPattern: '*catalogue*.json', requestStage: 'Response' }] });
      page.browser.on(async (m) => {
        if (m.sessionId !== page.sessionId || m.method !== 'Fetch.requestPaused') return;
        const { body } = await page.send('Fetch.getResponseBody', { requestId: m.params.requestId });
        const catalogue = JSON.parse(Buffer.from(body, 'base64').toString('utf8'));
        catalogue.menu.find((i) => i.action === 'about').caption = 'About this &toy...';
        catalogue.store = { organisation: 'Elsewhere', application: 'Juggler' };
        await page.send('Fetch.fulfillRequest', {
          requestId: m.params.requestId, responseCode: 200, responseHeaders: [{ name: 'Content-Type', value: 'application/json' }],
          body: Buffer.from(JSON.stringify(catalogue)).toString('base64'),
        }).catch(() => {});
      });
      await openHeld(page, url);
      const version = await page.evaluate(`fetch('assets/catalogue.json').then((r) => r.json()).then((c) => c.version)`);
      assert.strictEqual(await page.evaluate(`document.getElementById('La_Version').textContent`), `Version ${version}`);
      assert.match(await page.evaluate(`document.querySelector('#PM_Menu [data-action="about"]').innerText`), /^About this toy\.\.\.\s*F1$/);
      await player(page, `setOption('faint', true)`);
      assert.ok(await page.evaluate(`localStorage.getItem('Elsewhere/Juggler/Page/Options') !== null`), 'the options under the store\'s names');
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
