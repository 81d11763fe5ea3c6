// The page's views and touch in headless Chromium: the console fits any
// viewport at any factor, fullscreen and the screen-only view come and go, a
// finger plays, and the screen shows the expected pictures. Every step waits
// for a state the page shows or its hooks report (mombaroView, mombaroStats).
//
//   node views_touch_test.js BUILD_WEB_DIR
// With MOMBARO_UPDATE_EXPECTED=1 the pictures are written into expected/
// instead of compared (look at each before keeping it).
'use strict';
const assert = require('assert');
const fs = require('fs');
const os = require('os');
const path = require('path');
const { serve } = require('./cdp.js');
const { test, summary } = require('./runner.js');

const root = process.argv[2];
const EXPECTED = path.join(__dirname, 'expected');
const UPDATE = process.env.MOMBARO_UPDATE_EXPECTED === '1';

// The viewport as a phone or a desktop window has it. A phone is held
// upright or turned; touch marks a touch screen.
async function viewport(page, width, height, dpr = 1, touch = false) {
  await page.send('Emulation.setDeviceMetricsOverride', {
    width, height, deviceScaleFactor: dpr, mobile: touch,
    screenOrientation: width < height ? { type: 'portraitPrimary', angle: 0 } : { type: 'landscapePrimary', angle: 90 },
  });
  await page.send('Emulation.setTouchEmulationEnabled', { enabled: touch, maxTouchPoints: 5 });
}

// Waits until the page has laid itself out for the viewport it now has.
function laidOut(page, width, height, dpr) {
  return page.waitFor(`(() => { const s = mombaroView.state();
    return s.viewport.join() === '${[width, height, dpr].join()}' && s; })()`, `the layout for ${width}x${height}@${dpr}`);
}

const TEST_CLOCK = `(() => {
  const real = performance.now.bind(performance);
  let heldAt = null;
  let lost = 0;
  performance.now = () => (heldAt !== null ? heldAt : real() - lost);
  window.testClock = {
    hold() { if (heldAt === null) heldAt = performance.now(); },
    run() { if (heldAt !== null) { lost = real() - heldAt; heldAt = null; } },
  };
})();`;

async function open(page, url, size) {
  page.browser.lastPage = page; // the page the runner pictures if the test fails
  if (!page.clockInstalled) await page.send('Page.addScriptToEvaluateOnNewDocument', { source: TEST_CLOCK });
  page.clockInstalled = true;
  await viewport(page, ...size);
  await page.goto(`${url}/index.html`);
  await page.waitFor(`document.documentElement.dataset.ready === '1'`, 'the console to be ready');
  return laidOut(page, ...size);
}

const state = (page) => page.evaluate('mombaroView.state()');
const lit = (page, name) => page.evaluate(`mombaroView.visible(${JSON.stringify(name)})`);
const waitLit = (page, name, on = true) =>
  page.waitFor(`mombaroView.visible(${JSON.stringify(name)}) === ${on}`, `${name} ${on ? 'shown' : 'hidden'}`);
const lastMouse = (page) => page.evaluate('mombaroStats.lastMouse');

// The CSS point over console point (x, y) (a fraction for a place inside a
// console pixel: x + 0.5 is its middle), as the canvas is laid out now.
function cssPoint(page, x, y) {
  return page.evaluate(`(() => { const box = document.getElementById('console').getBoundingClientRect();
    const s = mombaroView.state().source;
    return [box.left + (${x} - s.left) * box.width / s.width, box.top + (${y} - s.top) * box.height / s.height]; })()`);
}

async function centreOf(page, name) {
  const e = await page.evaluate(`mombaroView.place(${JSON.stringify(name)})`);
  return cssPoint(page, e.left + e.width / 2, e.top + e.height / 2);
}

// Fingers: each touch point stays down until lifted.
class Fingers {
  constructor(page) {
    this.page = page;
    this.down = new Map();
    this.nextId = 1;
  }
  async touch(x, y) {
    const id = this.nextId++;
    this.down.set(id, { x, y, id });
    await this.page.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: [...this.down.values()] });
    return id;
  }
  async move(id, x, y) {
    this.down.set(id, { x, y, id });
    await this.page.send('Input.dispatchTouchEvent', { type: 'touchMove', touchPoints: [...this.down.values()] });
  }
  async lift(id) {
    this.down.delete(id);
    await this.page.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [...this.down.values()] });
  }
  async tap(x, y) {
    await this.lift(await this.touch(x, y));
  }
}

async function mouseClick(page, x, y, button = 'left') {
  await page.mouse('mouseMoved', x, y, 'none');
  await page.mouse('mousePressed', x, y, button);
  await page.mouse('mouseReleased', x, y, button);
}

async function key(page, keyCode, name) {
  await page.key('rawKeyDown', keyCode, name, name);
  await page.key('keyUp', keyCode, name, name);
}

// Enter as typed: its character presses a focused button.
async function enter(page) {
  await page.send('Input.dispatchKeyEvent', { type: 'keyDown', windowsVirtualKeyCode: 13, key: 'Enter', code: 'Enter', text: '\r' });
  await page.key('keyUp', 13, 'Enter', 'Enter');
}

const domCentre = (page, selector) => page.evaluate(`(() => { const r = document.querySelector(${JSON.stringify(selector)}).getBoundingClientRect();
  return [r.left + r.width / 2, r.top + r.height / 2]; })()`);

async function playByTouch(page, fingers) {
  await fingers.tap(...(await domCentre(page, '#Puls_Play')));
  await page.waitFor(`document.getElementById('splash').hidden`, 'the splash to close');
}

// The page's clock held still: the console's time stands (its timers wait)
// while the test plays, so no miss comes between two moves; let go, it runs
// on from where it stood. The page takes its time from performance.now().
const holdTime = (page) => page.evaluate('testClock.hold(); true');
const runTime = (page) => page.evaluate('testClock.run(); true');

// Play has begun: the pineapples are up and the juggler stands at 2, as he
// does from the last step of the start (before it no pineapple is lit) until
// the first miss, seconds later.
const inPlay = (page) => page.waitFor(`['S', 'C', 'D'].some((c) => [1, 2, 3, 4, 5, 6, 7].some((r) => mombaroView.visible('Im_Anan' + c + r)))
  && [1, 2, 3, 4].filter((n) => mombaroView.visible('Im_Botte' + n)).join(',') === '2'`, 'play to begin');

// Where the juggler stands: the positions whose barrel is lit.
const juggler = (page) => page.evaluate(`[1, 2, 3, 4].filter((n) => mombaroView.visible('Im_Botte' + n)).join(',')`);
const waitJuggler = (page, at) => page.waitFor(`[1, 2, 3, 4].filter((n) => mombaroView.visible('Im_Botte' + n)).join(',') === '${at}'`,
  `the juggler at ${at}`);

// What a viewport must hold: the whole console and the panel inside it,
// apart, the canvas on whole device pixels with one canvas pixel to each,
// and the console as large as fits (at most a whole-factor snap smaller).
async function checkFits(page, width, height, dpr) {
  const got = await page.evaluate(`(() => {
    const c = document.getElementById('console').getBoundingClientRect();
    const p = document.getElementById('panel').getBoundingClientRect();
    const canvas = document.getElementById('console');
    return { c: [c.left, c.top, c.right, c.bottom], p: [p.left, p.top, p.right, p.bottom],
      backing: [canvas.width, canvas.height], view: mombaroView.state() }; })()`);
  const what = `${width}x${height}@${dpr}: ${JSON.stringify(got)}`;
  const [cl, ct, cr, cb] = got.c;
  const [pl, pt, pr, pb] = got.p;
  const eps = 1e-6;
  assert.ok(cl >= -eps && ct >= -eps && cr <= width + eps && cb <= height + eps, `the console inside the viewport, ${what}`);
  assert.ok(pl >= -eps && pt >= -eps && pr <= width + eps && pb <= height + eps, `the panel inside the viewport, ${what}`);
  assert.ok(pl >= cr - eps || pt >= cb - eps, `the panel beside the console, not over it, ${what}`);
  const { width: sw, height: sh } = got.view.source;
  assert.strictEqual(Math.round((cr - cl) * dpr), got.backing[0], `canvas pixels are device pixels, ${what}`);
  assert.strictEqual(Math.round((cb - ct) * dpr), got.backing[1], `canvas pixels are device pixels, ${what}`);
  // (The page reports places in 64ths of a CSS pixel, so a third is near.)
  for (const edge of [cl, ct]) assert.ok(Math.abs(edge * dpr - Math.round(edge * dpr)) <= dpr / 64 + 1e-6, `on whole device pixels, ${what}`);
  // As large as fits beside the panel, whichever side it is on.
  const [pw, ph] = [pr - pl, pb - pt];
  const largest = Math.max(Math.min((width - pw - 12) / sw, height / sh), Math.min(width / sw, (height - ph - 12) / sh));
  const shown = (cr - cl) / sw;
  assert.ok(shown <= largest + eps && shown >= largest * 0.97 - 1 / dpr / sw, `as large as fits (${shown} of ${largest}), ${what}`);
  return got.view;
}

// Pictures: the screen in a rectangle of console pixels, as a screenshot
// (device pixels), against the expected picture: equal pixel for pixel where
// the factor is whole, within a tolerance where it is a fraction (scaling
// by a fraction rounds differently from one graphics library to the next).
async function comparePicture(page, name, rect, whole) {
  // The canvas lies on whole device pixels (the page reports its place to a
  // 64th of a CSS pixel): the region is taken in canvas pixels from there.
  const { left, top, dpr, k } = await page.evaluate(`(() => { const box = document.getElementById('console').getBoundingClientRect();
    const dpr = devicePixelRatio;
    return { left: Math.round(box.left * dpr), top: Math.round(box.top * dpr), dpr, k: mombaroView.state().factor }; })()`);
  const clip = {
    x: (left + Math.ceil(rect.left * k)) / dpr, y: (top + Math.ceil(rect.top * k)) / dpr,
    width: Math.floor(rect.width * k) / dpr, height: Math.floor(rect.height * k) / dpr,
  };
  const { data } = await page.send('Page.captureScreenshot', { format: 'png', clip: Object.assign({ scale: 1 }, clip) });
  const file = path.join(EXPECTED, `${name}.png`);
  if (UPDATE) {
    fs.mkdirSync(EXPECTED, { recursive: true });
    fs.writeFileSync(file, Buffer.from(data, 'base64'));
    console.log(`      wrote ${file}`);
    return;
  }
  assert.ok(fs.existsSync(file), `${file} is missing (MOMBARO_UPDATE_EXPECTED=1 writes it)`);
  const expected = fs.readFileSync(file).toString('base64');
  const diff = await page.evaluate(`(async () => {
    const pixels = async (b64) => {
      const bitmap = await createImageBitmap(await (await fetch('data:image/png;base64,' + b64)).blob());
      const c = new OffscreenCanvas(bitmap.width, bitmap.height);
      const g = c.getContext('2d');
      g.drawImage(bitmap, 0, 0);
      return g.getImageData(0, 0, bitmap.width, bitmap.height);
    };
    const [a, b] = [await pixels(${JSON.stringify(data)}), await pixels(${JSON.stringify(expected)})];
    if (a.width !== b.width || a.height !== b.height) return { size: [a.width, a.height, b.width, b.height] };
    let differing = 0, far = 0, sum = 0;
    for (let i = 0; i < a.data.length; i += 4) {
      let most = 0;
      for (let k = 0; k < 3; ++k) { const d = Math.abs(a.data[i + k] - b.data[i + k]); sum += d; most = Math.max(most, d); }
      if (most > 0) differing++;
      if (most > 32) far++;
    }
    const n = a.width * a.height;
    return { differing, farShare: far / n, meanDifference: sum / (3 * n) };
  })()`);
  const seen = path.join(os.tmpdir(), `mombaro-views-${name}.png`);
  const keep = () => fs.writeFileSync(seen, Buffer.from(data, 'base64'));
  if (diff.size) {
    keep();
    assert.fail(`${name}: ${diff.size.slice(0, 2).join('x')} pixels instead of ${diff.size.slice(2).join('x')} (${seen})`);
  }
  const ok = whole ? diff.differing === 0 : diff.farShare <= 0.005 && diff.meanDifference <= 2;
  if (!ok) {
    keep();
    assert.fail(`${name} differs from ${file} (${seen}): ${JSON.stringify(diff)}`);
  }
}

// The cover open: every segment lit, the screen reads 12:00 (nothing moves
// until a button is pressed).
async function openCover(page) {
  await mouseClick(page, ...(await centreOf(page, 'Puls_Open')));
  await waitLit(page, 'Im_BaseTop', false);
  await waitLit(page, 'Im_Gogo4_BrS');
}

async function main() {
  const { server, url } = await serve(root);
  try {
    await test('the console fits every viewport, upright and turned, at any factor', async (page) => {
      // [width, height, device pixel ratio, touch, the factor's picture set]
      const sizes = [
        [390, 844, 3, true, 3], [844, 390, 3, true, 2], [390, 844, 1, true, 1], [844, 390, 1, true, 1],
        [360, 640, 2, true, 2], [800, 580, 1, false, 1], [1280, 800, 1, false, 2], [1920, 1080, 1, false, 2],
        [1000, 700, 1.5, false, 2], [300, 200, 1, false, 1],
      ];
      for (const [width, height, dpr, touch, set] of sizes) {
        await open(page, url, [width, height, dpr, touch]);
        // The finer set the factor wants has arrived, and no other: a phone
        // upright loads the 3x pictures, a small screen none but the 1x.
        const view = await page.waitFor(`(() => { const s = mombaroView.state();
          return s.loadedSets.includes(${set}) && s; })()`, `the ${set}x pictures at ${width}x${height}@${dpr}`);
        await checkFits(page, width, height, dpr);
        assert.strictEqual(view.set, set, `the picture set at ${width}x${height}@${dpr}`);
        // (A site names its files by their content: pictures.<hash>.bin.)
        const bundles = await page.evaluate(`performance.getEntriesByType('resource').map((e) => new URL(e.name).pathname)
          .filter((p) => /pictures(\\.[0-9a-f]{10})?\\.bin$/.test(p)).map((p) => p.replace(/\\.[0-9a-f]{10}\\.bin$/, '.bin'))`);
        const wanted = set === 1 ? '/assets/pictures.bin' : `/assets/${set}x/pictures.bin`;
        assert.deepStrictEqual(bundles, [wanted], `only the pictures the factor needs at ${width}x${height}@${dpr}`);
      }
    });

    await test('clicks land on the same console pixels after resizes and a rotation', async (page) => {
      // Console points at the edges of elements, and the element each is on.
      const points = [
        [213, 500, 'Puls_GameA'], [212, 500, 'Im_Base'], [231, 511, 'Puls_GameA'], [232, 511, 'Im_Base'],
        [151, 279, 'Puls_Open'], [150, 279, 'Im_BaseTop'], [231, 319, 'Puls_Open'], [231, 320, 'Im_BaseTop'], [231, 342, 'Im_Base'],
        [48, 80, 'Im_BaseSchermo'], [47, 80, 'Im_BaseTop'], [336, 272, 'Im_BaseSchermo'], [337, 272, 'Im_BaseTop'],
        [236, 542, 'Puls_ACL'], [247, 550, 'Puls_ACL'], [248, 550, 'Im_Base'], [0, 0, 'Im_BaseTop'], [382, 579, 'Im_Base'],
      ];
      // The same page resized, its pixel ratio changed, then turned twice,
      // as a phone rotates.
      const sizes = [
        [800, 580, 1, false], [1280, 800, 1, false], [1000, 700, 1.5, false], [844, 390, 1, true], [390, 844, 1, true],
        [844, 390, 3, true], [390, 844, 3, true],
      ];
      await open(page, url, sizes[0]);
      await mouseClick(page, ...(await domCentre(page, '#Puls_Play')));
      const factors = [];
      for (const [width, height, dpr, touch] of sizes) {
        await viewport(page, width, height, dpr, touch);
        const view = await laidOut(page, width, height, dpr);
        factors.push(view.factor);
        for (const [x, y, name] of points) {
          const [cx, cy] = await cssPoint(page, x + 0.5, y + 0.5);
          await page.mouse('mouseMoved', cx, cy, 'none');
          assert.deepStrictEqual(await lastMouse(page), [1, x, y, 0], `the mouse at ${x},${y} at ${width}x${height}@${dpr}`);
          assert.strictEqual(await page.evaluate(`mombaroView.elementAt(${x}, ${y})`), name);
        }
        // A click on GAME A presses it (its raised picture hides while held).
        const [gx, gy] = await cssPoint(page, 213.5, 500.5);
        await page.mouse('mousePressed', gx, gy);
        assert.strictEqual(await lit(page, 'Puls_GameA'), false, `GAME A pressed at ${width}x${height}@${dpr}`);
        await page.mouse('mouseReleased', gx, gy);
        assert.strictEqual(await lit(page, 'Puls_GameA'), true);
      }
      assert.ok(factors.some((f) => !Number.isInteger(f)) && factors.some((f) => f < 1) && factors.includes(3),
        `fractional, small and whole factors among ${factors}`);
    });

    await test('a whole game by touch alone, upright and turned', async (page) => {
      const fingers = new Fingers(page);
      await open(page, url, [390, 844, 3, true]);
      await playByTouch(page, fingers);
      // The OPEN tab, touched just below its hot area, takes the touch.
      const [ox, oy] = await centreOf(page, 'Puls_Open');
      await fingers.tap(ox, oy + 21);
      await waitLit(page, 'Im_BaseTop', false);
      await waitLit(page, 'Im_Gogo4_BrS');

      // GAME A held shows its best score; its release starts the game.
      const [ax, ay] = await centreOf(page, 'Puls_GameA');
      const a = await fingers.touch(ax + 4, ay + 14); // below the 12-pixel button, within a finger
      await waitLit(page, 'Im_GameA');
      assert.strictEqual(await lit(page, 'Puls_GameA'), false, 'GAME A looks pressed');
      assert.deepStrictEqual(await page.evaluate('mombaroView.digits()'), [-1, 0, 0, 0], 'the best score, 0');
      await fingers.lift(a);
      await inPlay(page);
      await holdTime(page);

      // RIGHT held: one step, the button shown pressed until the finger lifts.
      const [rx, ry] = await centreOf(page, 'Sh_Puls_Dx');
      const r = await fingers.touch(rx, ry);
      await waitJuggler(page, '3');
      assert.strictEqual(await lit(page, 'Puls_Dx'), true, 'RIGHT pressed');
      await fingers.lift(r);
      await waitLit(page, 'Puls_Dx', false);
      const [lx, ly] = await centreOf(page, 'Sh_Puls_Sx');
      await fingers.tap(lx, ly);
      await waitJuggler(page, '2');

      // Turned: the same game goes on, both ways.
      await viewport(page, 844, 390, 3, true);
      await laidOut(page, 844, 390, 3);
      const [lx2, ly2] = await centreOf(page, 'Sh_Puls_Sx');
      await fingers.tap(lx2, ly2);
      await waitJuggler(page, '1');
      const [rx2, ry2] = await centreOf(page, 'Sh_Puls_Dx');
      await fingers.tap(rx2, ry2);
      await waitJuggler(page, '2');
      // Two fingers act as two keys: with LEFT held, RIGHT does not move him
      // (one move per key until a key is let go), the next RIGHT does.
      const held = await fingers.touch(lx2, ly2);
      await waitJuggler(page, '1');
      await fingers.tap(rx2, ry2);
      assert.strictEqual(await juggler(page), '1', 'RIGHT while LEFT is held');
      await fingers.tap(rx2, ry2);
      await waitJuggler(page, '2');
      await fingers.lift(held);

      // Left alone the game ends: three misses, the tune, then the blinking,
      // after which GAME A starts another game by touch.
      await runTime(page);
      await page.waitFor(`mombaroView.visible('Im_Miss3')`, 'the third miss', 180000);
      const pelzo = await lit(page, 'Im_Pelzo2');
      await page.waitFor(`mombaroView.visible('Im_Pelzo2') !== ${pelzo}`, 'the game-over blinking');
      const [ax2, ay2] = await centreOf(page, 'Puls_GameA');
      const again = await fingers.touch(ax2, ay2);
      await waitLit(page, 'Im_Miss1', false); // the press cleared the screen
      await fingers.lift(again);
      await waitLit(page, 'Im_Pelzo1'); // the scenery of a new game
      assert.deepStrictEqual(await page.evaluate('mombaroStats.errors'), []);
    });

    await test('a finger takes the nearest control within its reach, and no neighbour\'s', async (page) => {
      const fingers = new Fingers(page);
      // Console centres: GAME A 222.5,506; GAME B 262,506.5; ACL 242,546.5.
      // [CSS offset from GAME A's centre, the control the touch takes, or
      // null for a tap where it is]; upright a console pixel is a CSS pixel,
      // turned two thirds of one.
      const cases = {
        '390x844': [[[0, 0], 'Puls_GameA'], [[0, 20], 'Puls_GameA'], [[0, 30], 'Puls_ACL'], [[-20, 0], 'Puls_GameA'], [[-25, 0], null],
          [[21, 0], 'Puls_GameB'], [[19, 0], 'Puls_GameA'], [[19.5, 30], 'Puls_ACL'], [[-150, 50], null]],
        '844x390': [[[0, 0], 'Puls_GameA'], [[0, 20], 'Puls_ACL'], [[0, -20], 'Puls_GameA'], [[-21, 0], 'Puls_GameA'],
          [[14, 0], 'Puls_GameB'], [[-30, 0], null]],
      };
      const centres = { Puls_GameA: [222, 506], Puls_GameB: [262, 506], Puls_ACL: [242, 546] };
      for (const [width, height] of [[390, 844], [844, 390]]) {
        await open(page, url, [width, height, 3, true]);
        await playByTouch(page, fingers);
        const [ax, ay] = await centreOf(page, 'Puls_GameA');
        const css = (await state(page)).css;
        for (const [[dx, dy], control] of cases[`${width}x${height}`]) {
          const what = `a touch ${dx},${dy} from GAME A at ${width}x${height}`;
          const id = await fingers.touch(ax + dx, ay + dy);
          if (control) {
            assert.deepStrictEqual(await lastMouse(page), [0, ...centres[control], 0], `${what} presses ${control}`);
          }
          await fingers.lift(id);
          if (control) {
            assert.deepStrictEqual(await lastMouse(page), [2, ...centres[control], 0], `${what} releases ${control}`);
          } else {
            // A tap where the finger is: a left click on the case there.
            const x = Math.floor(222.5 + dx / css);
            const y = Math.floor(506 + dy / css);
            assert.deepStrictEqual(await lastMouse(page), [2, x, y, 0], `${what} is a click where it is`);
          }
        }
        // A finger that wanders is neither a tap nor a long press.
        const before = await lastMouse(page);
        const [wx, wy] = await cssPoint(page, 150.5, 470.5); // on the case, far from any control
        const id = await fingers.touch(wx, wy);
        await fingers.move(id, wx + 40, wy);
        await fingers.lift(id);
        assert.deepStrictEqual(await lastMouse(page), before, 'a wandering finger delivers nothing');
      }
    });

    await test('a long press opens the menu; on a button it is a hold', async (page) => {
      const fingers = new Fingers(page);
      await open(page, url, [390, 844, 3, true]);
      await playByTouch(page, fingers);
      const [x, y] = await cssPoint(page, 100.5, 300.5); // on the cover
      const id = await fingers.touch(x, y);
      const menu = await page.waitFor(`(() => { const m = document.getElementById('PM_Menu');
        return !m.hidden && [m.offsetLeft, m.offsetTop]; })()`, 'the menu');
      // Opened by the console, on a right-button release where the finger is.
      assert.deepStrictEqual(await lastMouse(page), [2, 100, 300, 2]);
      assert.ok(Math.abs(menu[0] - x) <= 1 && Math.abs(menu[1] - y) <= 1, `the menu at the finger: ${menu} ${x},${y}`);
      await fingers.lift(id);
      assert.strictEqual(await page.evaluate(`document.getElementById('PM_Menu').hidden`), false, 'lifting the finger keeps it');
      // Its items take a tap.
      await fingers.tap(...(await domCentre(page, '#PM_Menu [data-action="about"]')));
      await page.waitFor(`!document.getElementById('about').hidden`, 'the About box');
      await page.evaluate(`document.querySelector('#about .close').click(); true`);

      // On GAME A a long press is GAME A held: the best score, no menu.
      await openCover(page);
      const [ax, ay] = await centreOf(page, 'Puls_GameA');
      const started = await page.evaluate('performance.now()');
      const hold = await fingers.touch(ax, ay);
      await waitLit(page, 'Im_GameA');
      await page.waitFor(`performance.now() > ${started} + 900`, 'the time of a long press');
      assert.strictEqual(await page.evaluate(`document.getElementById('PM_Menu').hidden`), true, 'no menu over GAME A');
      assert.deepStrictEqual(await lastMouse(page), [0, 222, 506, 0], 'only GAME A pressed');
      await fingers.lift(hold);
      await waitLit(page, 'Im_Pelzo1'); // released: the scenery of a game
    });

    await test('the mouse keeps its ways beside touch', async (page) => {
      await open(page, url, [390, 844, 3, true]);
      await mouseClick(page, ...(await domCentre(page, '#Puls_Play')));
      await page.waitFor(`document.getElementById('splash').hidden`, 'the splash to close');
      // Beside GAME A, where a finger would take it, the mouse presses the case.
      const [gx, gy] = await cssPoint(page, 222.5, 515.5);
      await page.mouse('mousePressed', gx, gy);
      assert.deepStrictEqual(await lastMouse(page), [0, 222, 515, 0]);
      assert.strictEqual(await lit(page, 'Puls_GameA'), true, 'GAME A untouched');
      await page.mouse('mouseReleased', gx, gy);
      // On LEFT the mouse only drags: no arrow key.
      const [lx, ly] = await centreOf(page, 'Sh_Puls_Sx');
      await page.mouse('mousePressed', lx, ly);
      assert.strictEqual(await lit(page, 'Puls_Sx'), false, 'no LEFT key from the mouse');
      await page.mouse('mouseReleased', lx, ly);
      // A right click opens the menu at once.
      await mouseClick(page, gx, gy, 'right');
      await page.waitFor(`!document.getElementById('PM_Menu').hidden`, 'the menu');
    });

    await test('fullscreen and the screen-only view come and go by key and by control', async (page) => {
      await open(page, url, [1280, 800, 1, false]);
      await mouseClick(page, ...(await domCentre(page, '#Puls_Play')));
      await page.waitFor(`document.getElementById('splash').hidden`, 'the splash to close');

      // F11: fullscreen, the console on black as large as fits.
      await key(page, 122, 'F11');
      await page.waitFor(`!!document.fullscreenElement && mombaroView.state().fullscreen`, 'fullscreen');
      assert.strictEqual(await page.evaluate(`getComputedStyle(document.body).backgroundColor`), 'rgb(0, 0, 0)');
      const [fw, fh] = await page.evaluate(`[document.documentElement.clientWidth, document.documentElement.clientHeight]`);
      await checkFits(page, fw, fh, 1);
      await key(page, 122, 'F11');
      await page.waitFor(`!document.fullscreenElement && !mombaroView.state().fullscreen`, 'fullscreen left');
      // The control; the browser's own way out leaves the view too.
      await mouseClick(page, ...(await domCentre(page, '#view-fullscreen')));
      await page.waitFor(`!!document.fullscreenElement`, 'fullscreen from the control');
      assert.strictEqual(await page.evaluate(`document.getElementById('view-fullscreen').getAttribute('aria-pressed')`), 'true');
      await page.evaluate('document.exitFullscreen().then(() => true)');
      await page.waitFor(`!mombaroView.state().fullscreen`, 'the view to follow the browser out');
      assert.strictEqual(await page.evaluate(`getComputedStyle(document.body).backgroundColor`), 'rgb(32, 32, 32)');

      // F10: the screen window alone, as large as fits.
      await key(page, 121, 'F10');
      const lcd = await page.waitFor(`mombaroView.state().screenOnly && mombaroView.state()`, 'the screen-only view');
      assert.deepStrictEqual(lcd.source, { left: 48, top: 80, width: 289, height: 193 });
      await checkFits(page, 1280, 800, 1);
      // Its top-left canvas pixel is the screen window's.
      const [sx, sy] = await cssPoint(page, 48.5, 80.5);
      await page.mouse('mouseMoved', sx, sy, 'none');
      assert.deepStrictEqual(await lastMouse(page), [1, 48, 80, 0]);
      await key(page, 121, 'F10');
      await page.waitFor(`!mombaroView.state().screenOnly`, 'the normal view');
      assert.deepStrictEqual((await state(page)).source, { left: 0, top: 0, width: 383, height: 580 });
      await checkFits(page, 1280, 800, 1);

      // The control from the keyboard: reached by Tab, pressed by Enter.
      await page.evaluate(`document.getElementById('view-screen').focus(); true`);
      await enter(page);
      await page.waitFor(`mombaroView.state().screenOnly`, 'the screen-only view from the keyboard');
      await enter(page);
      await page.waitFor(`!mombaroView.state().screenOnly`, 'the normal view from the keyboard');

      // The view keys still reach the console as every key does: F10's key-up
      // lets go of the RIGHT button that a held arrow key shows.
      await page.key('rawKeyDown', 39, 'ArrowRight', 'ArrowRight');
      await waitLit(page, 'Puls_Dx');
      await key(page, 121, 'F10');
      await waitLit(page, 'Puls_Dx', false);
      await page.key('keyUp', 39, 'ArrowRight', 'ArrowRight');
      await page.waitFor(`mombaroView.state().screenOnly`, 'the screen-only view');
    });

    await test('the screen-only view plays with its own buttons', async (page) => {
      const fingers = new Fingers(page);
      await open(page, url, [844, 390, 3, true]);
      await playByTouch(page, fingers);
      await fingers.tap(...(await domCentre(page, '#view-screen')));
      await page.waitFor(`mombaroView.state().screenOnly && !document.getElementById('pad').hidden`, 'the pad');
      await checkFits(page, 844, 390, 3);
      const pad = (control) => domCentre(page, `#pad [data-control="${control}"]`);
      // OPEN by the mouse, on the pad.
      await mouseClick(page, ...(await pad('Puls_Open')));
      await waitLit(page, 'Im_Gogo4_BrS');
      // Each button delivers what a press and release on it would.
      const g = await fingers.touch(...(await pad('Puls_GameA')));
      assert.deepStrictEqual(await lastMouse(page), [0, 222, 506, 0]);
      await waitLit(page, 'Im_GameA');
      await fingers.lift(g);
      assert.deepStrictEqual(await lastMouse(page), [2, 222, 506, 0]);
      await inPlay(page);
      await holdTime(page);
      await fingers.tap(...(await pad('Sh_Puls_Dx')));
      await waitJuggler(page, '3');
      await fingers.tap(...(await pad('Sh_Puls_Sx')));
      await waitJuggler(page, '2');
      // ACL: the console is reset and lit again.
      await fingers.tap(...(await pad('Puls_ACL')));
      await page.waitFor(`mombaroView.visible('Im_Gogo4_BrS') && mombaroView.visible('Im_Botte1')`, 'every segment after ACL');
      // Turned upright: the screen and the pad fit, and the pad still plays.
      await viewport(page, 390, 844, 3, true);
      await laidOut(page, 390, 844, 3);
      await checkFits(page, 390, 844, 3);
      await runTime(page);
      await fingers.tap(...(await pad('Puls_GameA')));
      await inPlay(page);
      await holdTime(page);
      await fingers.tap(...(await pad('Sh_Puls_Sx')));
      await waitJuggler(page, '1');
      // Leaving: the normal view, the pad gone, the console whole again.
      await fingers.tap(...(await domCentre(page, '#view-screen')));
      await page.waitFor(`!mombaroView.state().screenOnly && document.getElementById('pad').hidden`, 'the normal view');
      await checkFits(page, 390, 844, 3);
    });

    await test('a held key is let go when the page loses the keyboard', async (page) => {
      await open(page, url, [800, 580, 1, false]);
      await mouseClick(page, ...(await domCentre(page, '#Puls_Play')));
      await openCover(page);
      await mouseClick(page, ...(await centreOf(page, 'Puls_GameA')));
      await inPlay(page);
      await holdTime(page);
      await page.key('rawKeyDown', 39, 'ArrowRight', 'ArrowRight');
      await waitJuggler(page, '3');
      assert.strictEqual(await lit(page, 'Puls_Dx'), true);
      // Another tab comes to the front: this page's window loses the focus
      // with the arrow key still down, and never hears its key-up.
      const other = await page.browser.newPage();
      await other.send('Page.bringToFront');
      await waitLit(page, 'Puls_Dx', false);
      await page.send('Page.bringToFront');
      await page.waitFor('document.hasFocus()', 'the focus back');
      // Let go, the key moves again (a key still held would stay locked).
      await page.key('rawKeyDown', 39, 'ArrowRight', 'ArrowRight');
      await waitJuggler(page, '4');
      await page.key('keyUp', 39, 'ArrowRight', 'ArrowRight');
    });

    await test('a part repainted at a fractional factor equals the whole painted afresh', async (page) => {
      for (const size of [[1280, 800, 1, false], [844, 390, 1, true], [1000, 700, 1.5, false]]) {
        await open(page, url, size);
        await mouseClick(page, ...(await domCentre(page, '#Puls_Play')));
        await openCover(page);
        // ACL held: the screen cleared piece by piece; released: all lit again.
        const [cx, cy] = await centreOf(page, 'Puls_ACL');
        await page.mouse('mousePressed', cx, cy);
        await waitLit(page, 'Im_Gogo4_BrS', false);
        await page.mouse('mouseReleased', cx, cy);
        await waitLit(page, 'Im_Gogo4_BrS');
        await mouseClick(page, ...(await centreOf(page, 'Puls_GameA')));
        await inPlay(page);
        const differing = await page.evaluate(`(() => {
          const canvas = document.getElementById('console');
          const g = canvas.getContext('2d');
          const before = g.getImageData(0, 0, canvas.width, canvas.height).data;
          mombaroView.repaintAll();
          const after = g.getImageData(0, 0, canvas.width, canvas.height).data;
          let n = 0;
          for (let i = 0; i < after.length; ++i) if (after[i] !== before[i]) n++;
          return n; })()`);
        assert.ok(!Number.isInteger((await state(page)).factor), 'a fractional factor');
        assert.strictEqual(differing, 0, `canvas bytes that a full repaint changes at ${size}`);
      }
    });

    await test('the screen shows the expected pictures at each size', async (page) => {
      // Regions in console pixels: the juggler's left half with its
      // pineapples and flames, and the buttons.
      const regions = { juggler: { left: 56, top: 136, width: 80, height: 92 }, buttons: { left: 204, top: 494, width: 116, height: 64 } };
      const sizes = [
        ['800x580', [800, 580, 1, false], true], ['390x844x3', [390, 844, 3, true], true], ['844x390x3', [844, 390, 3, true], true],
        ['800x1230x2', [800, 1230, 2, false], true], // factor 4: the 2x pictures doubled
        ['1280x800', [1280, 800, 1, false], false], ['844x390', [844, 390, 1, true], false], ['1000x700x1.5', [1000, 700, 1.5, false], false],
      ];
      for (const [name, size, whole] of sizes) {
        await open(page, url, size);
        const { set } = await page.waitFor(`(() => { const s = mombaroView.state(); return s.loadedSets.includes(s.set) && s; })()`, 'the pictures');
        assert.strictEqual(Number.isInteger((await state(page)).factor), whole, `a ${whole ? 'whole' : 'fractional'} factor at ${name}`);
        await mouseClick(page, ...(await domCentre(page, '#Puls_Play')));
        await comparePicture(page, `${name}-buttons`, regions.buttons, whole);
        await openCover(page);
        // The pictures drawn: wait for the set to be in before looking.
        assert.ok((await state(page)).loadedSets.includes(set));
        await comparePicture(page, `${name}-juggler`, regions.juggler, whole);
      }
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
