// The page's best scores in the browser's storage, in headless Chromium: the
// score read is the one under the exactly spelled name, and a game over
// never lowers a better score another tab of the page stored meanwhile.
//
//   node store_test.js BUILD_WEB_DIR
'use strict';
const assert = require('assert');
const fs = require('fs');
const path = require('path');
const { Browser, serve } = require('./cdp.js');

const root = process.argv[2];

// The ten digit pictures as the art generator drew them (the page itself has
// them only inside its picture bundles), handed to the page as data addresses.
const DIGIT_PICTURES = Object.fromEntries([...Array(10).keys()].map((d) => {
  const file = path.join(__dirname, '..', '..', 'assets', `Im_Num${d}.png`);
  return [`Im_Num${d}`, `data:image/png;base64,${fs.readFileSync(file).toString('base64')}`];
}));

// In the page: the digits the canvas shows in the four digit places, each
// compared pixel for pixel with the ten digit pictures ('-' for none).
const DIGITS = `(async () => {
  const catalogue = await (await fetch('assets/catalogue.json')).json();
  const place = (name) => catalogue.elements.find((e) => e.name === name);
  const pictures = ${JSON.stringify(DIGIT_PICTURES)};
  const pixels = async (name) => {
    const image = new Image();
    image.src = pictures[name];
    await image.decode();
    const c = document.createElement('canvas');
    c.width = image.naturalWidth;
    c.height = image.naturalHeight;
    c.getContext('2d').drawImage(image, 0, 0);
    return c.getContext('2d').getImageData(0, 0, c.width, c.height).data;
  };
  const screen = document.getElementById('console').getContext('2d');
  const shown = [];
  for (let p = 1; p <= 4; ++p) {
    const e = place('Im_NumPos' + p);
    const here = screen.getImageData(e.left, e.top, e.width, e.height).data;
    let digit = '-';
    for (let d = 0; d <= 9; ++d) {
      const picture = await pixels('Im_Num' + d);
      let same = picture.length === here.length;
      for (let i = 0; same && i < here.length; i += 4) same = here[i] === picture[i] && here[i + 1] === picture[i + 1] && here[i + 2] === picture[i + 2];
      if (same) digit = String(d);
    }
    shown.push(digit);
  }
  return shown.join(' ');
})()`;

// Where an element's middle is on the page.
const centre = (page, name) => page.evaluate(`(async () => {
  const e = (await (await fetch('assets/catalogue.json')).json()).elements.find((x) => x.name === ${JSON.stringify(name)});
  const box = document.getElementById('console').getBoundingClientRect();
  const k = box.width / 383;
  return [box.left + (e.left + e.width / 2) * k, box.top + (e.top + e.height / 2) * k];
})()`);

async function press(page, name) {
  const [x, y] = await centre(page, name);
  await page.mouse('mousePressed', x, y);
  return [x, y];
}

async function click(page, name) {
  const [x, y] = await press(page, name);
  await page.mouse('mouseReleased', x, y);
}

// The console ready, with the storage of the site as given, the splash gone
// and the cover open.
async function openConsole(page, url, storage) {
  await page.goto(`${url}/readme.txt`);
  await page.waitFor(`document.readyState === 'complete'`, 'the site');
  await page.evaluate(`localStorage.clear(); Object.entries(${JSON.stringify(storage)}).forEach(([k, v]) => localStorage.setItem(k, v)); true`);
  await page.goto(`${url}/index.html`);
  await page.waitFor(`document.documentElement.dataset.ready === '1'`, 'the console to be ready');
  const [x, y] = await page.evaluate(`(() => { const r = document.getElementById('Puls_Play').getBoundingClientRect(); return [r.left + r.width / 2, r.top + r.height / 2]; })()`);
  await page.mouse('mousePressed', x, y);
  await page.mouse('mouseReleased', x, y);
  await page.waitFor(`document.getElementById('splash').hidden`, 'the splash to close');
  await click(page, 'Puls_Open');
  await page.waitFor(`${DIGITS}.then((d) => d !== '- - - -')`, 'the screen to light');
}

// Holds a game button until the best score shows; released, the game starts.
async function bestScoreShown(page, button, expected) {
  const [x, y] = await press(page, button);
  const shown = await page.waitFor(`${DIGITS}.then((d) => d === ${JSON.stringify(expected)} && d)`, `the best score ${expected}`)
    .catch(async (e) => { throw new Error(`${e.message}; shown: ${await page.evaluate(DIGITS)}`); });
  await page.mouse('mouseReleased', x, y);
  return shown;
}

// Every key of the storage that names the value without regard to case.
const storedUnder = (page, name) => page.evaluate(`Object.fromEntries(Object.keys(localStorage)
  .filter((k) => k.toLowerCase() === ${JSON.stringify(name.toLowerCase())}).map((k) => [k, localStorage.getItem(k)]))`);

const tests = {
  async 'the exactly spelled name is read among its spellings'(browser, url) {
    const page = await browser.newPage();
    await openConsole(page, url, {
      'Farolli/Mombaro/HISCOREA': '900', // the first of the names in their order
      'Farolli/Mombaro/HiscoreA': '12',
      'farolli/mombaro/hiscorea': '417',
    });
    await bestScoreShown(page, 'Puls_GameA', '- 0 1 2');
  },

  async 'a game over never lowers a better score another tab stored'(browser, url) {
    const page = await browser.newPage();
    await openConsole(page, url, { 'Farolli/Mombaro/HiscoreB': '-5' });
    await bestScoreShown(page, 'Puls_GameB', '- 0 0 0'); // the game starts
    // Another tab of the page stores a better score under another spelling.
    const other = await browser.newPage();
    await other.goto(`${url}/readme.txt`);
    await other.waitFor(`document.readyState === 'complete'`, 'the other tab');
    await other.evaluate(`localStorage.setItem('farolli/mombaro/HISCOREB', '900'); true`);

    const spellings = `Object.keys(localStorage).filter((k) => k.toLowerCase() === 'farolli/mombaro/hiscoreb').length`;
    await page.waitFor(`${spellings} === 2`, 'the other tab\'s score to reach this one');
    await page.send('Page.bringToFront');

    // The game left alone ends, with a score lower than 900.
    await page.waitFor(`${spellings} === 1`, 'the game over to store', 120000)
      .catch(async (e) => { throw new Error(`${e.message}; stored: ${JSON.stringify(await storedUnder(page, 'Farolli/Mombaro/HiscoreB'))}`); });
    assert.deepStrictEqual(await storedUnder(page, 'Farolli/Mombaro/HiscoreB'), { 'Farolli/Mombaro/HiscoreB': '900' });
    // The console shows the better score from now on.
    await click(page, 'Puls_ACL');
    await page.waitFor(`${DIGITS}.then((d) => d !== '- - - -')`, 'ACL to light the screen');
    await bestScoreShown(page, 'Puls_GameB', '- 9 0 0');
    assert.deepStrictEqual(await page.evaluate('mombaroStats.errors'), []);
  },
};

async function main() {
  const { server, url } = await serve(root);
  let failed = 0;
  try {
    for (const [name, body] of Object.entries(tests)) {
      if (process.env.TEST_FILTER && !name.includes(process.env.TEST_FILTER)) continue;
      const browser = Browser.launch();
      const started = Date.now();
      try {
        await body(browser, url);
        console.log(`ok    ${name} (${((Date.now() - started) / 1000).toFixed(1)} s)`);
      } catch (e) {
        failed++;
        console.log(`FAIL  ${name}: ${e.stack || e}`);
      } finally {
        await browser.close();
      }
    }
  } finally {
    server.kill();
  }
  console.log(failed ? `${failed} failed` : 'all passed');
  process.exit(failed ? 1 : 0);
}

main().catch((e) => {
  console.error(e);
  process.exit(1);
});
