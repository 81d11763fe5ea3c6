// The manual on a phone: headless Chromium emulates a 390 x 844 touch screen
// (as a phone's browser lays pages out, honouring the page's viewport) and the
// manual must read there: laid out at the phone's width, not a desktop's
// shrunk, nothing wider than the screen, and no number of the contents list
// beside another entry.
//
// Usage: node manual_phone_test.js ASSETS_DIR
'use strict';
const path = require('path');
const { Browser } = require('../../web/tests/cdp.js');

const WIDTH = 390;

async function main() {
  const manual = 'file://' + path.resolve(process.argv[2], 'manual', 'index.html');
  const browser = Browser.launch();
  const failures = [];
  const check = (ok, what) => {
    console.log(`${ok ? 'PASS' : 'FAIL'}: ${what}`);
    if (!ok) failures.push(what);
  };
  try {
    const page = await browser.newPage();
    await page.send('Emulation.setDeviceMetricsOverride', { width: WIDTH, height: 844, deviceScaleFactor: 3, mobile: true });
    await page.send('Emulation.setTouchEmulationEnabled', { enabled: true });
    await page.goto(manual);
    await page.waitFor(`document.readyState === 'complete' && location.href.endsWith('index.html')`, 'the manual');

    const layout = await page.evaluate(`({ inner: window.innerWidth, scroll: document.documentElement.scrollWidth })`);
    check(layout.inner === WIDTH, `laid out ${layout.inner} px wide, the phone's ${WIDTH} (a page without a viewport is laid out for a desktop and shrunk)`);
    check(layout.scroll <= WIDTH, `nothing is wider than the screen (the page is ${layout.scroll} px wide)`);

    const pictures = await page.evaluate(`[...document.images].map((img) => {
      const r = img.getBoundingClientRect();
      return { src: img.getAttribute('src'), left: r.left, right: r.right, shown: img.complete && img.naturalWidth > 0 };
    })`);
    const outside = pictures.filter((p) => p.left < 0 || p.right > WIDTH + 0.5 || !p.shown);
    check(pictures.length > 0 && outside.length === 0,
      `all ${pictures.length} pictures are shown within the screen${outside.length ? ': not ' + outside.map((p) => p.src).join(', ') : ''}`);

    // Each entry's number stands in the space left of the entry; no other
    // entry's words may reach into it. The number's width is measured in the
    // list's own font.
    const clashes = await page.evaluate(`(() => {
      const items = [...document.querySelectorAll('nav li')];
      const probe = document.createElement('span');
      probe.textContent = items.length + '. ';
      probe.style.whiteSpace = 'pre';
      items[0].appendChild(probe);
      const number = probe.getBoundingClientRect().width;
      probe.remove();
      const boxes = items.map((li) => {
        const words = li.querySelector('a').getClientRects();
        return { item: li.getBoundingClientRect(), words: [...words] };
      });
      const out = [];
      boxes.forEach((a, i) => boxes.forEach((b, j) => {
        if (i === j) return;
        const numberLeft = b.item.left - number, numberRight = b.item.left;
        for (const w of a.words) {
          const sameRow = w.top < b.item.bottom && w.bottom > b.item.top;
          if (sameRow && w.right > numberLeft && w.left < numberRight) out.push((i + 1) + ' reaches number ' + (j + 1));
        }
      }));
      return out;
    })()`);
    check(clashes.length === 0, `the contents list's numbers stand clear of every entry${clashes.length ? ': ' + clashes.join(', ') : ''}`);
  } finally {
    await browser.close();
  }
  if (failures.length) {
    console.log(`${failures.length} check(s) failed`);
    process.exit(1);
  }
}

main().catch((e) => {
  console.error(e);
  process.exit(1);
});
