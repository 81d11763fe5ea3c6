// The browser tests' look at the page: which elements the canvas shows,
// judged by their pictures' own pixels (from the page's picture bundles),
// the digits, the juggler's place and where an element is on the screen.
// PROBE is evaluated in the page once the console is ready; it sets
// window.probe, a promise of those functions. Beside it, what a player does:
// open the page, press PLAY, open the cover, hold a game button.
'use strict';

// In the page: which elements the canvas shows, judged by their pictures'
// own pixels where no later element can lie over them.
const PROBE = `
window.probe = window.probe || (async () => {
  // The site's names of the files (the page's table) and the console's
  // pictures as the bundles hold them.
  const files = JSON.parse(document.getElementById('site-files').textContent).files;
  const core = await createMombaroCore({ services: {}, locateFile: (name) => files[name] || name });
  const catalogue = JSON.parse(core.UTF8ToString(core._mb_catalogue())).elements;
  const byName = new Map(catalogue.map((e, id) => [e.name, Object.assign({ id }, e)]));
  const bundled = new Map();
  for (const bundle of ['assets/first.bin', 'assets/pictures.bin']) {
    const bytes = await (await fetch(files[bundle])).arrayBuffer();
    const size = new DataView(bytes).getUint32(0, true);
    const index = JSON.parse(new TextDecoder().decode(new Uint8Array(bytes, 4, size)));
    for (const [name, [offset, length]] of Object.entries(index)) {
      bundled.set(name, new Blob([new Uint8Array(bytes, 4 + size + offset, length)], { type: 'image/png' }));
    }
  }
  const pictures = new Map();
  async function picture(name) {
    if (!pictures.has(name)) {
      const image = await createImageBitmap(bundled.get(name));
      const c = document.createElement('canvas');
      c.width = image.width; c.height = image.height;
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

module.exports = { PROBE, open, at, shows, digits, click, play, openCover, holdGameButton, jugglerAt };
