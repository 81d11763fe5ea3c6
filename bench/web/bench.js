// Figures of the web page, measured in headless Chromium against the page
// served by Python's http.server on the loopback address:
//   - transfer size of what the page loads (gzip -9, as a server would send it)
//   - load -> first painted console (performance.now() at the first full paint)
//   - timer lateness: how late the page's one timeout wakes the core (ms)
//   - CPU while idle with the cover closed, and during play
//   - the cost of a repaint at a fractional factor, and the idle page's
//     wake-ups there
//
//   node bench/web/bench.js [BUILD_WEB_DIR] [--loads N] [--seconds S]
'use strict';
const fs = require('fs');
const os = require('os');
const path = require('path');
const zlib = require('zlib');
const { Browser, serve } = require('../../web/tests/cdp.js');

const args = process.argv.slice(2);
const option = (name, fallback) => {
  const i = args.indexOf(name);
  return i >= 0 ? Number(args[i + 1]) : fallback;
};
const root = path.resolve(args.find((a, i) => !a.startsWith('--') && !(i > 0 && args[i - 1].startsWith('--'))) || 'build-web');
const LOADS = option('--loads', 21);
const SECONDS = option('--seconds', 20);

const median = (xs) => {
  const s = [...xs].sort((a, b) => a - b);
  return s.length ? (s.length % 2 ? s[(s.length - 1) / 2] : (s[s.length / 2 - 1] + s[s.length / 2]) / 2) : NaN;
};
const quantile = (xs, q) => {
  const s = [...xs].sort((a, b) => a - b);
  return s[Math.min(s.length - 1, Math.floor(q * s.length))];
};

async function processCpu(browser) {
  const { processInfo } = await browser.send('SystemInfo.getProcessInfo');
  const byType = {};
  for (const p of processInfo) byType[p.type] = (byType[p.type] || 0) + p.cpuTime;
  byType.total = processInfo.reduce((sum, p) => sum + p.cpuTime, 0);
  return byType;
}

async function mainThreadBusy(page) {
  const { metrics } = await page.send('Performance.getMetrics');
  return metrics.find((m) => m.name === 'TaskDuration').value;
}

// CPU over a window of wall time: the renderer's main thread and every process.
async function cpuOver(browser, page, seconds) {
  const wakeBefore = await page.evaluate('mombaroStats.wakeUps');
  const busyBefore = await mainThreadBusy(page);
  const cpuBefore = await processCpu(browser);
  const started = Date.now();
  await new Promise((r) => setTimeout(r, seconds * 1000)); // a measuring window, not a wait for a state
  const wall = (Date.now() - started) / 1000;
  const busy = (await mainThreadBusy(page)) - busyBefore;
  const cpuAfter = await processCpu(browser);
  const wakeUps = (await page.evaluate('mombaroStats.wakeUps')) - wakeBefore;
  const share = (k) => (100 * ((cpuAfter[k] || 0) - (cpuBefore[k] || 0))) / wall;
  return { wall, wakeUps, mainThreadPercent: (100 * busy) / wall, rendererPercent: share('renderer'), allProcessesPercent: share('total') };
}

async function ready(page) {
  await page.waitFor(`document.documentElement.dataset.ready === '1'`, 'the console', 60000);
}

async function clickAt(page, x, y) {
  await page.mouse('mousePressed', x, y);
  await page.mouse('mouseReleased', x, y);
}

// In the page: a digest of what the canvas shows where the closed cover lies
// (the console's top 342 pixels), which changes when the cover opens.
const COVER_PIXELS = `(() => {
  const canvas = document.getElementById('console');
  const { data } = canvas.getContext('2d').getImageData(0, 0, canvas.width, Math.floor((canvas.height * 342) / 580));
  let digest = 0;
  for (let i = 0; i < data.length; ++i) digest = (Math.imul(digest, 31) + data[i]) | 0;
  return digest;
})()`;

// The CSS point over the middle of console pixel (x, y), at whatever factor
// the page shows the console.
async function consolePoint(page, x, y) {
  const [left, top, k] = await page.evaluate(`(() => { const r = document.getElementById('console').getBoundingClientRect();
    return [r.left, r.top, r.width / 383]; })()`);
  return [left + (x + 0.5) * k, top + (y + 0.5) * k];
}

// A repaint at a fractional factor (a 1280x800 window: 1.38 canvas pixels to
// a console pixel, drawn smoothly from the 2x pictures): each repaint of a
// game of A as it happens (the page's own time for it), and whole repaints
// timed up to the pixels being in the canvas (a one-pixel read makes the
// canvas draw what it was asked to). Then the idle console at that factor:
// the page wakes only for the console's timers, of which none run.
async function frameCost(browser, url) {
  const page = await browser.newPage();
  await page.send('Performance.enable');
  await page.send('Emulation.setDeviceMetricsOverride', { width: 1280, height: 800, deviceScaleFactor: 1, mobile: false });
  await page.goto(`${url}/index.html?frames`);
  await ready(page);
  await page.waitFor(`(() => { const s = mombaroView.state(); return s.loadedSets.includes(s.set); })()`, 'the pictures of the factor');
  const view = await page.evaluate('mombaroView.state()');
  await page.evaluate(`document.getElementById('Puls_Play').click(); true`);
  await new Promise((r) => setTimeout(r, 3000)); // the load's aftermath is not idling
  const idle = await cpuOver(browser, page, SECONDS / 2);

  const closed = await page.evaluate(COVER_PIXELS);
  await clickAt(page, ...(await consolePoint(page, 191, 299)));
  await page.waitFor(`${COVER_PIXELS} !== ${closed}`, 'the cover to open');
  await page.evaluate('mombaroStats.paintMs.length = 0; true');
  await clickAt(page, ...(await consolePoint(page, 222, 506)));
  await new Promise((r) => setTimeout(r, SECONDS * 1000)); // a measuring window
  const played = await page.evaluate('mombaroStats.paintMs.slice()');
  const whole = await page.evaluate(`(() => {
    const g = document.getElementById('console').getContext('2d');
    const times = [];
    for (let i = 0; i < 300; ++i) {
      const started = performance.now();
      mombaroView.repaintAll();
      g.getImageData(0, 0, 1, 1);
      times.push(performance.now() - started);
    }
    return times; })()`);
  await page.send('Target.closeTarget', { targetId: (await page.send('Target.getTargetInfo')).targetInfo.targetId }).catch(() => {});
  const figures = (xs) => ({ count: xs.length, medianMs: median(xs), p99Ms: quantile(xs, 0.99), maxMs: Math.max(...xs) });
  return {
    window: '1280x800', factor: view.factor, pictureSet: view.set, canvas: view.canvas,
    repaintsDuringPlay: figures(played), wholeRepaintDrawn: figures(whole),
    idle: { wakeUps: idle.wakeUps, seconds: idle.wall, mainThreadPercent: idle.mainThreadPercent },
  };
}

async function main() {
  const { server, url } = await serve(root);
  const browser = Browser.launch();
  const figures = {};
  try {
    const page = await browser.newPage();
    await page.send('Performance.enable');

    // Load -> first painted console, from nothing in the cache each time.
    await page.send('Network.enable');
    await page.send('Network.setCacheDisabled', { cacheDisabled: true });
    // Where the time goes, by the page's own clock: the document, the page's
    // script starting, the two files of the first paint (preloaded by the
    // head), their pictures decoded, the paint.
    const loads = [];
    const steps = [];
    for (let i = 0; i < LOADS; ++i) {
      await page.goto(`${url}/index.html?${i}`);
      await ready(page);
      const step = await page.evaluate(`(() => {
        const document = performance.getEntriesByType('navigation')[0];
        const arrived = (file) => {
          const entry = performance.getEntriesByType('resource').find((e) => new URL(e.name).pathname.endsWith(file));
          return entry ? entry.responseEnd : NaN;
        };
        return {
          documentArrived: document.responseEnd,
          scriptStarted: mombaroStats.scriptStarted,
          domContentLoaded: document.domContentLoadedEventStart,
          catalogueArrived: arrived('/assets/catalogue.json'),
          firstPicturesArrived: arrived('/assets/first.bin'),
          firstPicturesDecoded: mombaroStats.firstPicturesDecoded,
          consolePainted: mombaroStats.consolePainted,
          consoleReady: mombaroStats.consoleReady,
        };
      })()`);
      loads.push(step.consolePainted);
      steps.push(step);
    }
    figures.firstPaint = { loads: LOADS, medianMs: median(loads), p90Ms: quantile(loads, 0.9), minMs: Math.min(...loads) };
    figures.firstPaint.medianStepsMs = Object.fromEntries(
      Object.keys(steps[0]).map((k) => [k, Math.round(10 * median(steps.map((s) => s[k]))) / 10]));

    // What the page loaded, and its size compressed.
    const resources = await page.evaluate(`[location.href.split('?')[0], ...performance.getEntriesByType('resource').map((e) => e.name)]`);
    let raw = 0;
    let gzip = 0;
    const byKind = {};
    for (const address of new Set(resources)) {
      const relative = decodeURIComponent(new URL(address).pathname).replace(/^\//, '');
      const file = path.join(root, relative);
      if (!fs.existsSync(file) || !fs.statSync(file).isFile()) continue;
      const bytes = fs.readFileSync(file);
      const packed = zlib.gzipSync(bytes, { level: 9 }).length;
      raw += bytes.length;
      gzip += packed;
      const kind = /\.wasm$/.test(relative) ? 'wasm' : /\.(js|html|css)$/.test(relative) ? 'page and JavaScript'
        : /\.WAV$/i.test(relative) ? 'sounds' : 'pictures and texts';
      byKind[kind] = byKind[kind] || { files: 0, raw: 0, gzip: 0 };
      byKind[kind].files++;
      byKind[kind].raw += bytes.length;
      byKind[kind].gzip += packed;
    }
    figures.transfer = { raw, gzip, byKind };
    await page.send('Network.setCacheDisabled', { cacheDisabled: false });

    // Idle with the cover closed: after PLAY, nothing runs.
    await page.goto(`${url}/index.html?idle`);
    await ready(page);
    await page.evaluate(`document.getElementById('Puls_Play').click(); true`);
    // The load's own aftermath (decoding, collecting garbage) is not idling.
    await new Promise((r) => setTimeout(r, 3000));
    figures.idle = await cpuOver(browser, page, SECONDS / 2);

    // Play: open the cover and start Game A; the game runs on its own (misses,
    // game over, blinking) while the figures are taken.
    const closed = await page.evaluate(COVER_PIXELS);
    await clickAt(page, ...(await consolePoint(page, 191, 299)));
    await page.waitFor(`${COVER_PIXELS} !== ${closed}`, 'the cover to open');
    const [ax, ay] = await consolePoint(page, 222, 506);
    await page.mouse('mousePressed', ax, ay);
    await page.mouse('mouseReleased', ax, ay);
    await page.evaluate('mombaroStats.lateness.length = 0; true');
    figures.play = await cpuOver(browser, page, SECONDS);
    // The page's own JavaScript and wasm during play, by the sampling profiler
    // (what is neither idle nor the browser's own work).
    await page.send('Profiler.enable');
    await page.send('Profiler.setSamplingInterval', { interval: 200 });
    await page.send('Profiler.start');
    await new Promise((r) => setTimeout(r, (SECONDS / 2) * 1000));
    const { profile } = await page.send('Profiler.stop');
    const nodes = new Map(profile.nodes.map((n) => [n.id, n.callFrame.functionName]));
    const own = profile.samples.filter((id) => !['(idle)', '(program)', '(root)'].includes(nodes.get(id))).length;
    figures.play.pageScriptPercent = (100 * own) / profile.samples.length;
    const lateness = await page.evaluate('mombaroStats.lateness');
    figures.lateness = {
      wakeUps: lateness.length, medianMs: median(lateness), p95Ms: quantile(lateness, 0.95), maxMs: Math.max(...lateness),
    };
    figures.frameCost = await frameCost(browser, url);
  } finally {
    await browser.close();
    server.kill();
  }

  const cpuModel = (fs.readFileSync('/proc/cpuinfo', 'utf8').match(/model name\s*:\s*(.*)/) || [])[1] || 'unknown';
  figures.machine = { nproc: os.cpus().length, cpu: cpuModel, date: new Date().toISOString().slice(0, 10), load: os.loadavg()[0] };
  console.log(JSON.stringify(figures, null, 2));
}

main().catch((e) => {
  console.error(e);
  process.exit(1);
});
