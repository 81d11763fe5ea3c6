// Figures of the web page, measured in headless Chromium against the site
// folder (build-web/site) served on the loopback address by the tests' static
// server, each with its goal where it has one:
//   - a first visit (a browser context of its own: nothing cached, no
//     service worker): what it transfers, the page's own files and what the
//     service worker then fetches to keep the site, gzip -9 as a server would
//     send them (goal: 600 KiB), and load -> first painted console
//     (performance.now() at the first full paint; goal: median 150 ms)
//   - a repeat visit, from the service worker's cache, with the worker still
//     running and stopped (goal: median 100 ms)
//   - the finer pictures, which the worker keeps when first used
//   - timer lateness: how late the page's one timeout wakes the core (ms)
//   - CPU while idle with the cover closed, and during play
//   - the cost of a repaint at a fractional factor, and the idle page's
//     wake-ups there
//   - the player's options on: paused in a game (goal: no wake-up), a
//     gamepad connected (its reads each frame), faint segments in a game
//
//   node bench/web/bench.js [SITE_DIR] [--loads N] [--seconds S] [--options]
//                           [--cpu-slowdown K]
// (--options: only the options' figures; --cpu-slowdown: the first and
// repeat visits with the renderer's CPU made K times slower by DevTools, to
// see how much room the goals have on a slower device.)
'use strict';
const fs = require('fs');
const os = require('os');
const path = require('path');
const zlib = require('zlib');
const { Browser } = require('../../web/tests/cdp.js');
const { serveSite, workerTable, waitForBuild } = require('../../web/tests/static_site.js');

const args = process.argv.slice(2);
const option = (name, fallback) => {
  const i = args.indexOf(name);
  return i >= 0 ? Number(args[i + 1]) : fallback;
};
const root = path.resolve(args.find((a, i) => !a.startsWith('--') && !(i > 0 && args[i - 1].startsWith('--'))) || 'build-web/site');
const LOADS = option('--loads', 21);
const SECONDS = option('--seconds', 20);
const OPTIONS_ONLY = args.includes('--options');
const SLOWDOWN = option('--cpu-slowdown', 1);
if (!(SLOWDOWN >= 1)) {
  console.error('--cpu-slowdown takes a factor of 1 or more (4: four times slower)');
  process.exit(2);
}
const slowDown = (page, rate = SLOWDOWN) => page.send('Emulation.setCPUThrottlingRate', { rate });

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

// A gamepad for the page (the Gamepad API stubbed): connected on request.
const PAD_STUB = `window.benchPads = [];
navigator.getGamepads = () => window.benchPads;
window.connectBenchPad = () => {
  benchPads = [{ id: 'bench pad', index: 0, connected: true, mapping: 'standard', axes: [0, 0, 0, 0],
    buttons: Array.from({ length: 17 }, () => ({ pressed: false, value: 0 })) }];
  dispatchEvent(new Event('gamepadconnected'));
};`;

// The player's options, each on, at the console's own size: paused in the
// middle of a game (no timeout, no frame: nothing at all), a gamepad
// connected to an idle console (one read per animation frame while it is
// there), and the faint unlit segments during a game (the shadows drawn in
// every repaint) beside the same game without them.
async function optionCosts(browser, url) {
  const page = await browser.newPage();
  await page.send('Performance.enable');
  await page.send('Page.addScriptToEvaluateOnNewDocument', { source: PAD_STUB });
  await page.goto(`${url}/index.html`);
  await ready(page);
  await page.evaluate(`document.getElementById('Puls_Play').click(); true`);
  await new Promise((r) => setTimeout(r, 3000)); // the load's aftermath is not idling
  const padFrames = () => page.evaluate('mombaroStats.padFrames');
  // The main thread's share and the wake-ups (a process of the browser, the
  // audio service, may end inside a window and take its CPU time along).
  const measure = async (seconds) => {
    const { wall, wakeUps, mainThreadPercent } = await cpuOver(browser, page, seconds);
    return { wall, wakeUps, mainThreadPercent };
  };
  const withFrames = async (seconds) => {
    const before = await padFrames();
    const cpu = await measure(seconds);
    return { ...cpu, padReadsPerSecond: ((await padFrames()) - before) / cpu.wall };
  };
  const figures = {};

  // What animation frames cost the page by themselves, with nothing done in
  // them: the floor of any reading in frames.
  await page.evaluate(`window.benchFrames = true; (function frame() { if (benchFrames) requestAnimationFrame(frame); })(); true`);
  figures.emptyFramesIdle = await measure(SECONDS / 2);
  await page.evaluate('benchFrames = false; true');

  await page.evaluate(`mombaroPlayer.setOption('pad', true); connectBenchPad(); true`);
  await page.waitFor('mombaroPlayer.polling()', 'the pad to be read');
  figures.padConnectedIdle = await withFrames(SECONDS / 2);
  await page.evaluate(`benchPads = []; dispatchEvent(new Event('gamepaddisconnected')); true`);
  await page.waitFor('!mombaroPlayer.polling()', 'the pad reads to stop');

  const closed = await page.evaluate(COVER_PIXELS);
  await clickAt(page, ...(await consolePoint(page, 191, 299)));
  await page.waitFor(`${COVER_PIXELS} !== ${closed}`, 'the cover to open');
  await clickAt(page, ...(await consolePoint(page, 222, 506)));
  const paints = () => page.evaluate('mombaroStats.paintMs.splice(0).sort((a, b) => a - b)');
  await paints();
  figures.play = { ...(await measure(SECONDS / 2)), repaintMedianMs: median(await paints()) };
  await page.evaluate(`mombaroPlayer.setOption('faint', true); true`);
  await paints();
  figures.faintPlay = { ...(await measure(SECONDS / 2)), repaintMedianMs: median(await paints()) };
  await page.evaluate(`mombaroPlayer.setOption('faint', false); mombaroPlayer.togglePause(); true`);
  await new Promise((r) => setTimeout(r, 2000)); // the sounds stopping and the audio output resting are not idling
  figures.pausedInPlay = await withFrames(SECONDS / 2);
  await page.send('Target.closeTarget', { targetId: (await page.send('Target.getTargetInfo')).targetInfo.targetId }).catch(() => {});

  const met = {
    paused: figures.pausedInPlay.wakeUps === 0 && figures.pausedInPlay.mainThreadPercent <= OPTION_GOALS.pausedMainThreadPercent,
    pad: figures.padConnectedIdle.mainThreadPercent <= figures.emptyFramesIdle.mainThreadPercent + OPTION_GOALS.padExtraMainThreadPercent,
    faint: figures.faintPlay.mainThreadPercent <= figures.play.mainThreadPercent + OPTION_GOALS.faintExtraMainThreadPercent,
  };
  return { ...figures, goals: OPTION_GOALS, met };
}

// The options' goals: paused, no wake-up and next to no work; reading a pad
// in each animation frame costs little beyond the frames themselves (which
// the Gamepad API needs: a browser updates pads once a frame); the shadows
// add little to a game's repaints.
const OPTION_GOALS = { pausedMainThreadPercent: 0.5, padExtraMainThreadPercent: 1, faintExtraMainThreadPercent: 1 };

// The goals of the site's figures.
const GOALS = { firstVisitGzipKiB: 600, firstPaintMedianMs: 150, repeatPaintMedianMs: 100 };

const KiB = (bytes) => Math.round(bytes / 102.4) / 10;

function kindOf(name) {
  if (/\.wasm$/.test(name)) return 'wasm';
  if (/^(index\.html|service-worker\.js|[^/]*\.js)$/.test(name)) return 'page and JavaScript';
  if (/\.mp3$/.test(name)) return 'sounds';
  if (name.startsWith('manual/')) return 'manual';
  if (name.startsWith('icons/') || name === 'manifest.json') return 'manifest and icons';
  return 'pictures and texts';
}

// What the server sent with a body, each file as gzip -9 would send it.
function transferOf(requests) {
  const total = { requests: requests.length, bodies: 0, raw: 0, gzip: 0, byKind: {} };
  for (const r of requests.filter((q) => q.status === 200)) {
    const bytes = fs.readFileSync(r.file);
    const packed = zlib.gzipSync(bytes, { level: 9 }).length;
    const kind = kindOf(path.relative(root, r.file).split(path.sep).join('/'));
    const k = (total.byKind[kind] = total.byKind[kind] || { files: 0, raw: 0, gzip: 0 });
    k.files++;
    k.raw += bytes.length;
    k.gzip += packed;
    total.bodies++;
    total.raw += bytes.length;
    total.gzip += packed;
  }
  return total;
}

// Where the time of one load goes, by the page's own clock: the document,
// the page's script starting, the two files of the first paint (preloaded by
// the head), their pictures decoded, the paint, the browser's first
// contentful paint (the frame that shows the console with the About box,
// which the page shows together), the console ready.
const LOAD_STEPS = `(() => {
  const document = performance.getEntriesByType('navigation')[0];
  const arrived = (file) => {
    const entry = performance.getEntriesByType('resource').find((e) => new URL(e.name).pathname.startsWith(file));
    return entry ? entry.responseEnd : NaN;
  };
  return {
    documentArrived: document.responseEnd,
    scriptStarted: mombaroStats.scriptStarted,
    domContentLoaded: document.domContentLoadedEventStart,
    catalogueArrived: arrived('/assets/catalogue.'),
    firstPicturesArrived: arrived('/assets/first.'),
    firstPicturesDecoded: mombaroStats.firstPicturesDecoded,
    consolePainted: mombaroStats.consolePainted,
    firstContentfulPaint: (performance.getEntriesByName('first-contentful-paint')[0] || { startTime: NaN }).startTime,
    consoleReady: mombaroStats.consoleReady,
  };
})()`;

function paintFigures(steps, goalMs) {
  const paints = steps.map((s) => s.consolePainted);
  const medianMs = median(paints);
  return {
    loads: paints.length, medianMs, p90Ms: quantile(paints, 0.9), minMs: Math.min(...paints), goalMs, met: medianMs <= goalMs,
    medianStepsMs: Object.fromEntries(Object.keys(steps[0]).map((k) => [k, Math.round(10 * median(steps.map((s) => s[k]))) / 10])),
  };
}

// First visits, each in a browser context of its own. The first one's
// transfer is counted once the service worker has kept the site.
async function firstVisits(browser, site) {
  const steps = [];
  let transfer = null;
  for (let i = 0; i < LOADS; ++i) {
    const { browserContextId } = await browser.send('Target.createBrowserContext');
    const page = await browser.newPage(browserContextId);
    await slowDown(page);
    site.requests.length = 0;
    await page.goto(`${site.url}/`);
    await ready(page);
    steps.push(await page.evaluate(LOAD_STEPS));
    if (!transfer) {
      await waitForBuild(page, root, 'the site to be kept');
      transfer = transferOf(site.requests);
    }
    await browser.send('Target.disposeBrowserContext', { browserContextId });
  }
  const finer = Object.keys(workerTable(root).onUse).map((name) => path.join(root, name));
  return {
    firstPaint: paintFigures(steps, GOALS.firstPaintMedianMs),
    transfer: { ...transfer, gzipKiB: KiB(transfer.gzip), rawKiB: KiB(transfer.raw), goalGzipKiB: GOALS.firstVisitGzipKiB,
      met: transfer.gzip <= GOALS.firstVisitGzipKiB * 1024 },
    finerPicturesKeptWhenUsed: {
      files: finer.length,
      rawKiB: KiB(finer.reduce((n, f) => n + fs.statSync(f).size, 0)),
      gzipKiB: KiB(finer.reduce((n, f) => n + zlib.gzipSync(fs.readFileSync(f), { level: 9 }).length, 0)),
    },
  };
}

// Repeat visits in one browser context, once the service worker keeps the
// site: the page and every file come from its cache. Loads alternate between
// the worker still running from the load before and the worker stopped (as
// after a while away: the browser stops an idle worker within a minute), so
// both see the same machine. Gives the page, ready.
async function repeatVisits(browser, site) {
  const { browserContextId } = await browser.send('Target.createBrowserContext');
  const page = await browser.newPage(browserContextId);
  await page.goto(`${site.url}/`);
  await ready(page);
  await waitForBuild(page, root, 'the site to be kept');
  await page.send('ServiceWorker.enable');
  await slowDown(page);
  const running = [];
  const stopped = [];
  site.requests.length = 0;
  for (let i = 0; i < 2 * LOADS; ++i) {
    if (i % 2) await page.send('ServiceWorker.stopAllWorkers');
    await page.goto(`${site.url}/`);
    await ready(page);
    (i % 2 ? stopped : running).push(await page.evaluate(LOAD_STEPS));
  }
  await slowDown(page, 1); // the figures taken on this page afterwards are at full speed
  const fromNetwork = site.requests.filter((r) => r.path !== '/service-worker.js').map((r) => r.path);
  return {
    page,
    repeatPaint: { ...paintFigures(running, GOALS.repeatPaintMedianMs), fromNetwork },
    repeatPaintWorkerStopped: paintFigures(stopped, GOALS.repeatPaintMedianMs),
  };
}

async function main() {
  const site = await serveSite(root);
  const browser = Browser.launch();
  const figures = {};
  try {
    if (!OPTIONS_ONLY) {
      Object.assign(figures, await firstVisits(browser, site));
      const { page, ...repeat } = await repeatVisits(browser, site);
      Object.assign(figures, repeat);
      await page.send('Performance.enable');

      // Idle with the cover closed: after PLAY, nothing runs.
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
      figures.frameCost = await frameCost(browser, site.url);
    }
    figures.options = await optionCosts(browser, site.url);
  } finally {
    await browser.close();
    await site.stop();
  }

  const cpuModel = (fs.readFileSync('/proc/cpuinfo', 'utf8').match(/model name\s*:\s*(.*)/) || [])[1] || 'unknown';
  figures.machine = { nproc: os.cpus().length, cpu: cpuModel, date: new Date().toISOString().slice(0, 10), load: os.loadavg()[0], cpuSlowdown: SLOWDOWN };
  console.log(JSON.stringify(figures, null, 2));
}

main().catch((e) => {
  console.error(e);
  process.exit(1);
});
