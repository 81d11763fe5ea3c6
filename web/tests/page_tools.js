// What the browser tests of the page's views, touch and player's options do
// with the page: viewports and layouts, the page's clock held or moved by the
// test, fingers, keys and clicks, where elements are, whether the layout
// fits, and the screen against expected pictures.
//
// With MOMBARO_UPDATE_EXPECTED=1 comparePicture writes the pictures into
// expected/ instead of comparing them (look at each before keeping it).
'use strict';
const assert = require('assert');
const fs = require('fs');
const os = require('os');
const path = require('path');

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

// The page's clock (performance.now) as the test moves it: held, the
// console's time stands (its timers wait) while the test plays; let go, it
// runs on from where it stood; advance moves it on at once, as a long wait
// would; set holds it at a time. heldFrom: held at that time from the page's
// start. With dayFromClock the time of day follows the clock from a fixed
// morning, so the console's random draws (seeded from the time of day)
// repeat with it; shiftDay(ms) moves the time of day alone.
function clockScript({ heldFrom = null, dayFromClock = false } = {}) {
  const day = `const RealDate = Date;
  const morning = new RealDate(2026, 0, 5, 9, 0, 0).getTime();
  let dayShift = 0;
  window.Date = class extends RealDate {
    constructor(...given) { if (given.length) super(...given); else super(morning + performance.now() + dayShift); }
    static now() { return morning + performance.now() + dayShift; }
  };
  testClock.shiftDay = (ms) => { dayShift += ms; };`;
  return `(() => {
  const real = performance.now.bind(performance);
  let heldAt = ${heldFrom === null ? 'null' : Number(heldFrom)};
  let lost = 0;
  performance.now = () => (heldAt !== null ? heldAt : real() - lost);
  window.testClock = {
    hold() { if (heldAt === null) heldAt = performance.now(); },
    run() { if (heldAt !== null) { lost = real() - heldAt; heldAt = null; } },
    advance(ms) { if (heldAt !== null) heldAt += ms; else lost -= ms; },
    set(t) { heldAt = t; },
  };
  ${dayFromClock ? day : ''}
})();`;
}
const TEST_CLOCK = clockScript();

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

module.exports = {
  EXPECTED, UPDATE, viewport, laidOut, clockScript, TEST_CLOCK, open, state, lit, waitLit, lastMouse, cssPoint, centreOf, Fingers, mouseClick, key, enter, domCentre, playByTouch, holdTime, runTime, inPlay, juggler, waitJuggler, checkFits, comparePicture, openCover,
};
