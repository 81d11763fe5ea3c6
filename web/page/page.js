// The web front end of Mombaro Simulator: a thin host around the console core
// (mombaro-core.wasm). It paints the core's visible elements on a canvas,
// turns mouse, touch and keys into console events (client coordinates and
// virtual-key codes), advances the core to performance.now() and sleeps with
// one timeout until the next timer is due, plays the seven channels through
// Web Audio and keeps the best scores in localStorage. It holds no game logic.
'use strict';

(function () {
  const WIDTH = 383;
  const HEIGHT = 580;
  const MENU_KEYS = { 112: 'about', 113: 'readme', 114: 'whatsnew', 115: 'manual', 27: 'exit' };

  const $ = (id) => document.getElementById(id);

  // The site's name of each file the page asks for (make_site.py writes the
  // table into the page: assets/first.bin -> assets/first.<hash>.bin); a
  // name not in it is the site's name too.
  const siteNames = (() => {
    try {
      return JSON.parse($('site-files').textContent).files || {};
    } catch (e) {
      return {};
    }
  })();
  const siteFile = (name) => siteNames[name] || name;
  const canvas = $('console');
  const paint = canvas.getContext('2d', { alpha: false });

  // Figures for the benchmarks and the browser test; the page never reads them.
  const stats = (window.mombaroStats = {
    scriptStarted: performance.now(),
    wakeUps: 0,
    lateness: [],
    consolePainted: null,
    errors: [],
    soundCalls: 0,
    paintMs: [], // how long each repaint took
    lastMouse: null, // [kind, x, y, button] as the console got it last
  });

  function showNotice(text) {
    const notice = $('notice');
    notice.textContent = notice.hidden ? text : notice.textContent + ' ' + text;
    notice.hidden = false;
  }

  // ---------------------------------------------------------------------------
  // Sounds: seven channels with the desktop's semantics. Stop keeps the
  // position; play at the end starts over; play while playing does nothing;
  // rewind stops and goes back to the start. The sounds are fetched and
  // decoded while the page loads; the audio output opens on the first gesture.

  // Web Audio: the output, and an offline context that decodes the sounds.
  const OfflineAudioContextClass = window.OfflineAudioContext || window.webkitOfflineAudioContext;
  const AudioContextClass = OfflineAudioContextClass && (window.AudioContext || window.webkitAudioContext);
  const sounds = new Map(); // 'SOUND/START.WAV' -> {samples, rate, frames} | {failure: 1|2}
  let audio = null; // the AudioContext, made by the first gesture

  // The page's copy of a sound the console opens ('SOUND/START.WAV'): the
  // same sound as MP3 (see web/page/CMakeLists.txt), a sixth of the size.
  const soundFile = (path) => siteFile(`assets/${path.replace(/\.wav$/i, '.mp3')}`);

  // Decoding needs no audio output: an offline context decodes at 48 kHz,
  // the rate most outputs run at, before the first gesture.
  const DECODE_RATE = 48000;
  async function decodeSound(bytes) {
    try {
      const decoded = await new OfflineAudioContextClass(1, 1, DECODE_RATE).decodeAudioData(bytes);
      const samples = [];
      for (let c = 0; c < decoded.numberOfChannels; ++c) samples.push(decoded.getChannelData(c));
      return decoded.length > 0 ? { samples, rate: decoded.sampleRate, frames: decoded.length } : null;
    } catch (e) {
      return null;
    }
  }

  function loadSounds() {
    return Promise.all(
      // The files the console opens, as the catalogue lists them ('SOUND/START.WAV').
      catalogue.sounds.map(async (path) => {
        let bytes;
        try {
          const response = await fetch(soundFile(path));
          if (!response.ok) throw new Error(String(response.status));
          bytes = await response.arrayBuffer();
        } catch (e) {
          sounds.set(path, { failure: 1 });
          return;
        }
        sounds.set(path, (await decodeSound(bytes)) || { failure: 2 });
      })
    );
  }

  class SoundChannel {
    constructor() {
      this.sound = null;
      this.buffer = null;
      this.source = null;
      this.offset = 0; // seconds into the sound while stopped, or where the play began
      this.startedAt = 0;
      this.playing = false;
    }
    get duration() {
      return this.sound ? this.sound.frames / this.sound.rate : 0;
    }
    position() {
      if (!this.playing || !audio) return this.offset;
      return Math.min(this.offset + (audio.currentTime - this.startedAt), this.duration);
    }
    silence() {
      if (this.source) {
        this.source.onended = null;
        try {
          this.source.stop();
        } catch (e) {
          /* never started */
        }
        this.source.disconnect();
        this.source = null;
      }
    }
    open(sound) {
      this.silence();
      this.sound = sound;
      this.buffer = null;
      this.offset = 0;
      this.playing = false;
    }
    play() {
      if (!this.sound || !audio) return;
      let from = this.position();
      if (this.playing && from < this.duration) return; // already sounding: no restart
      if (from >= this.duration) from = 0;
      this.silence();
      if (!this.buffer) {
        this.buffer = audio.createBuffer(this.sound.samples.length, this.sound.frames, this.sound.rate);
        this.sound.samples.forEach((data, c) => this.buffer.copyToChannel(data, c));
      }
      wakeAudio();
      const source = audio.createBufferSource();
      source.buffer = this.buffer;
      source.connect(audio.destination);
      source.onended = () => {
        if (this.source === source) {
          this.source = null;
          this.offset = this.duration;
          this.playing = false;
          restAudio();
        }
      };
      source.start(0, from);
      this.source = source;
      this.offset = from;
      this.startedAt = audio.currentTime;
      this.playing = true;
    }
    stop() {
      this.offset = this.position();
      this.playing = false;
      this.silence();
      restAudio();
    }
    rewind() {
      this.playing = false;
      this.silence();
      this.offset = 0;
      restAudio();
    }
  }

  const channels = Array.from({ length: 7 }, () => new SoundChannel());
  // For the browser test: the channels as the console drives them.
  window.mombaroChannels = { channels, audio: () => audio };

  // The output runs only while a channel sounds, so a quiet console costs
  // the browser's audio thread nothing.
  function wakeAudio() {
    if (audio && audio.state === 'suspended') audio.resume();
  }
  function restAudio() {
    if (audio && audio.state === 'running' && !channels.some((c) => c.playing)) audio.suspend();
  }

  function unlockAudio() {
    if (audio || !AudioContextClass) return;
    try {
      audio = new AudioContextClass();
      // Resumed inside the gesture, so later resumes are allowed; it rests
      // again until a channel sounds.
      audio.resume().then(restAudio, () => {});
    } catch (e) {
      audio = null;
      showNotice('The browser refused to open its sound output: the game plays without sound.');
    }
  }

  const soundServices = {
    soundOpen(channel, path) {
      // path: relative, as the core gives it ('SOUND/START.WAV').
      if (!AudioContextClass) {
        channels[channel].open(null); // no Web Audio: every channel stays silent, said once on the page
        return 0;
      }
      const sound = sounds.get(path);
      if (!sound) return 1;
      if (sound.failure) {
        channels[channel].open(null);
        return sound.failure;
      }
      channels[channel].open(sound);
      return 0;
    },
    soundCall(channel, call) {
      stats.soundCalls++;
      const c = channels[channel];
      if (call === 0) c.play();
      else if (call === 1) c.stop();
      else c.rewind();
    },
  };

  // ---------------------------------------------------------------------------
  // The browser's storage, a plain store of named texts for the core, which
  // keeps the best scores in it under its own names and rules. A browser that
  // refuses the storage altogether gives an empty store that takes no write.
  const storeServices = {
    storeSize() {
      try {
        return localStorage.length;
      } catch (e) {
        return 0;
      }
    },
    storeKey(index) {
      try {
        return localStorage.key(index);
      } catch (e) {
        return null;
      }
    },
    storeGet(key) {
      try {
        return localStorage.getItem(key);
      } catch (e) {
        return null;
      }
    },
    storeSet(key, text) {
      try {
        localStorage.setItem(key, text);
        return true;
      } catch (e) {
        return false;
      }
    },
    storeRemove(key) {
      try {
        localStorage.removeItem(key);
        return true;
      } catch (e) {
        return false;
      }
    },
  };

  // ---------------------------------------------------------------------------
  // Pictures: one per catalogue element, the bottom-left colour left out of
  // the transparent ones.

  let catalogue = null; // from the core: names, places, painting order
  // The picture sets, by element id: 1 drawn for one canvas pixel per
  // console pixel (assets), 2 and 3 for two and three (assets/2x, 3x).
  const pictureSets = new Map([[1, []], [2, []], [3, []]]);
  const pictures = pictureSets.get(1);
  let digitPlaces = []; // element ids of Im_NumPos1..4
  let digitPictures = []; // element ids of Im_Num0..9

  function loadImage(src) {
    return new Promise((resolve) => {
      const image = new Image();
      image.onload = () => resolve(image);
      image.onerror = () => resolve(null);
      image.src = src;
    });
  }

  function withoutBottomLeftColour(image) {
    const off = document.createElement('canvas');
    off.width = image.width;
    off.height = image.height;
    const g = off.getContext('2d');
    g.drawImage(image, 0, 0);
    const data = g.getImageData(0, 0, off.width, off.height);
    const px = data.data;
    const key = ((off.height - 1) * off.width) * 4;
    const [r, gr, b] = [px[key], px[key + 1], px[key + 2]];
    for (let i = 0; i < px.length; i += 4) {
      if (px[i] === r && px[i + 1] === gr && px[i + 2] === b) px[i + 3] = 0;
    }
    g.putImageData(data, 0, 0);
    return off;
  }

  // The 1x pictures come in two files (bundle_pictures.py): assets/first.bin
  // with those the console starts with, assets/pictures.bin with the others.
  function fetchBundle(address) {
    return fetch(address)
      .then((r) => (r.ok ? r.arrayBuffer() : null))
      .then((bytes) => {
        if (!bytes || bytes.byteLength < 4) return null;
        const size = new DataView(bytes).getUint32(0, true);
        const index = JSON.parse(new TextDecoder().decode(new Uint8Array(bytes, 4, size)));
        return { index, bytes, start: 4 + size };
      })
      .catch(() => null);
  }

  // WebCodecs' ImageDecoder takes the bytes as they are, without the round
  // trip of a Blob: about twice as fast as createImageBitmap on a Blob, with
  // the same pixels. Browsers without it use createImageBitmap.
  async function decodePng(data) {
    if (typeof ImageDecoder === 'function') {
      try {
        const decoder = new ImageDecoder({ data, type: 'image/png' });
        const frame = (await decoder.decode()).image;
        decoder.close();
        try {
          return await createImageBitmap(frame);
        } finally {
          frame.close();
        }
      } catch (e) {
        /* decoded below */
      }
    }
    return createImageBitmap(new Blob([data], { type: 'image/png' }));
  }

  function bundledImage(bundles, name) {
    const bundle = bundles.find((b) => b && b.index[name]);
    if (!bundle) return Promise.resolve(null);
    const entry = bundle.index[name];
    return decodePng(new Uint8Array(bundle.bytes, bundle.start + entry[0], entry[1])).catch(() => null);
  }

  async function loadPictures(folder, into, bundles = [], wanted = () => true) {
    const missing = [];
    await Promise.all(
      catalogue.elements.map(async (e, id) => {
        if (e.picture !== 'image' || into[id] || !wanted(e)) return;
        const image = (await bundledImage(bundles, e.name)) || (await loadImage(siteFile(`${folder}/${e.name}.png`)));
        if (!image) {
          missing.push(e.name);
          return;
        }
        into[id] = e.transparent ? withoutBottomLeftColour(image) : image;
      })
    );
    return missing;
  }

  // A finer set is one file (assets/2x/pictures.bin), asked for only when the
  // console is shown large enough to need it. What is missing from it is
  // drawn from the 1x set. (The 1x pictures the console starts with are in
  // already: main.)
  const setLoads = new Map(); // set -> promise of the names it lacks
  let offeredSets = [1]; // the sets the site has (assets/scales.json)
  function loadSet(set) {
    if (!setLoads.has(set)) {
      const folder = set === 1 ? 'assets' : `assets/${set}x`;
      setLoads.set(set, fetchBundle(siteFile(`${folder}/pictures.bin`)).then((bundle) =>
        loadPictures(folder, pictureSets.get(set), [bundle])));
    }
    return setLoads.get(set);
  }

  // The picture to draw for an element: from the wanted set, else from a
  // finer one (drawn smaller), else from a coarser one.
  function pictureOf(id, wanted) {
    for (const set of [wanted, ...[2, 3].filter((s) => s > wanted)]) {
      const picture = pictureSets.get(set)[id];
      if (picture) return { picture, set };
    }
    for (let set = wanted - 1; set >= 1; --set) {
      const picture = pictureSets.get(set)[id];
      if (picture) return { picture, set };
    }
    return null;
  }

  // ---------------------------------------------------------------------------
  // The core and its time.

  let core = null;
  let startedAt = 0; // performance.now() at the console's time 0
  let wakeUp = null;
  let wakeDue = 0;

  const consoleTime = () => performance.now() - startedAt;

  // Before the console is made (it waits for the sounds) the screen is the
  // catalogue's starting picture, which is what the new console shows too.
  const running = () => core !== null && core._mb_running() === 1;
  const visible = (id) => (running() ? core._mb_visible(id) === 1 : catalogue.elements[id].starts);

  // Paints the rectangles (console pixels) of what the console shows, each
  // widened to whole canvas pixels: a picture scaled by a fraction reaches
  // every canvas pixel its edges cross, so everything that reaches one of
  // them is painted again, in painting order, and a part repainted equals the
  // whole painted afresh.
  function repaint(rects) {
    if (!catalogue) return;
    const started = performance.now();
    const { source: src, kx, ky } = view;
    const across = (from, to, k, origin, limit) => [
      Math.max(0, Math.floor((from - origin) * k)), Math.min(limit, Math.ceil((to - origin) * k))];
    for (const r of rects) {
      const [x0, x1] = across(r.left, r.left + r.width, kx, src.left, canvas.width);
      const [y0, y1] = across(r.top, r.top + r.height, ky, src.top, canvas.height);
      if (x1 <= x0 || y1 <= y0) continue;
      paint.save();
      paint.beginPath();
      paint.rect(x0, y0, x1 - x0, y1 - y0);
      paint.clip();
      paint.fillStyle = '#000';
      paint.fillRect(x0, y0, x1 - x0, y1 - y0);
      paint.setTransform(kx, 0, 0, ky, -src.left * kx, -src.top * ky);
      catalogue.elements.forEach((e, id) => {
        const [ex0, ex1] = across(e.left, e.left + e.width, kx, src.left, canvas.width);
        const [ey0, ey1] = across(e.top, e.top + e.height, ky, src.top, canvas.height);
        if (ex0 >= x1 || ex1 <= x0 || ey0 >= y1 || ey1 <= y0) return;
        if (active === 'off' || !visible(id)) return;
        let source = id;
        if (e.picture === 'digit') {
          const digit = running() ? core._mb_digit(digitPlaces.indexOf(id) + 1) : -1;
          source = digit < 0 ? -1 : digitPictures[digit];
        }
        const chosen = source >= 0 && pictureOf(source, view.set);
        if (!chosen) return;
        const { picture, set } = chosen;
        // Crisp where every picture pixel covers whole canvas pixels; smooth
        // at a fraction.
        paint.imageSmoothingEnabled = !Number.isInteger(view.factor / set);
        paint.drawImage(picture, e.left, e.top, picture.width / set, picture.height / set);
      });
      paint.restore();
    }
    if (stats.paintMs.length < 100000) stats.paintMs.push(performance.now() - started);
  }

  const repaintAll = () => repaint([{ left: 0, top: 0, width: WIDTH, height: HEIGHT }]);

  // Repaints what the last handlers changed and shows what they asked for.
  function takeChanges() {
    const rects = [];
    const errors = [];
    let menu = false;
    for (const line of core.UTF8ToString(core._mb_take()).split('\n')) {
      if (line.startsWith('rect ')) {
        const [left, top, width, height] = line.slice(5).split(' ').map(Number);
        rects.push({ left, top, width, height });
      } else if (line.startsWith('error ')) {
        errors.push(line.slice(6));
      } else if (line === 'menu') {
        menu = true;
      }
    }
    repaint(rects);
    if (errors.length) showError(errors.join('\n\n'));
    if (menu) openMenu(lastPointer.x, lastPointer.y);
  }

  // One timeout until the next due timer, none while nothing runs.
  function sleepUntilDue() {
    if (wakeUp !== null) clearTimeout(wakeUp);
    wakeUp = null;
    if (!core || !core._mb_running()) return;
    const due = core._mb_next_due();
    if (due < 0) return;
    wakeDue = due;
    wakeUp = setTimeout(onDue, Math.max(0, Math.ceil(due - consoleTime())));
  }

  function onDue() {
    wakeUp = null;
    stats.wakeUps++;
    const now = consoleTime();
    if (now >= wakeDue && stats.lateness.length < 100000) stats.lateness.push(now - wakeDue);
    core._mb_advance(now);
    takeChanges();
    sleepUntilDue();
  }

  // Runs one input through the core at the current time.
  function feed(input) {
    if (!core || !core._mb_running()) return;
    core._mb_advance(consoleTime());
    input();
    takeChanges();
    sleepUntilDue();
  }

  function startConsole() {
    core._mb_start();
    startedAt = performance.now();
    takeChanges();
    repaint([{ left: 0, top: 0, width: WIDTH, height: HEIGHT }]);
    sleepUntilDue();
  }

  // ---------------------------------------------------------------------------
  // Views: the console as large as the viewport allows beside the panel of
  // controls, at any factor. The canvas holds device pixels and lies on whole
  // device pixels, so what it paints is what the screen shows: crisp at a
  // whole factor, smoothly scaled at a fraction. The screen-only view shows
  // the screen window alone; fullscreen shows the view on a black screen.

  const WHOLE = { left: 0, top: 0, width: WIDTH, height: HEIGHT };
  const PANEL_GAP = 12; // CSS pixels between the console and the panel
  // A factor this little above a whole one is drawn at the whole one: crisp,
  // and smaller by no more than this share.
  const SNAP = 0.03;
  const panel = $('panel');
  const pad = $('pad');
  const view = {
    fullscreen: false,
    screenOnly: false,
    source: WHOLE, // the console's rectangle the canvas shows
    factor: 1, // canvas (device) pixels per console pixel
    kx: 1, // the same, each way, as the canvas's whole pixels make it
    ky: 1,
    css: 1, // CSS pixels per console pixel
    set: 1, // the picture set the factor wants
    side: 'right', // where the panel lies: right of the console or below it
    viewport: [0, 0, 1], // the CSS width, height and pixel ratio laid out for
  };
  let picturesWanted = false; // from start-up on, a new factor loads its set
  const completeSets = new Set(); // sets loaded with nothing lacking

  // At a whole factor a set that draws each of its pixels on whole canvas
  // pixels; at a fraction the smallest set at least that fine, but a set
  // drawn up to a quarter larger is kept rather than loading the next.
  function pictureSetFor(factor) {
    if (Number.isInteger(factor)) return Math.max(...offeredSets.filter((set) => factor % set === 0));
    const fine = offeredSets.filter((set) => set >= Math.ceil(factor - 0.25));
    return fine.length ? Math.min(...fine) : Math.max(...offeredSets);
  }

  // The set the view wants, unless a finer one is in whole already (drawn
  // smaller it looks as good); the 1x set behind it for what it lacks.
  async function loadWanted() {
    const wanted = view.set;
    if ([...completeSets].some((set) => set >= wanted)) return;
    const lacking = await loadSet(wanted);
    if (lacking.length === 0) completeSets.add(wanted);
    else if (wanted !== 1 && (await loadSet(1)).length === 0) completeSets.add(1);
  }

  function elementRect(name) {
    const e = catalogue && catalogue.elements.find((element) => element.name === name);
    return e ? { left: e.left, top: e.top, width: e.width, height: e.height } : null;
  }

  function fit() {
    const dpr = window.devicePixelRatio || 1;
    const root = document.documentElement;
    // The screen window is the area of the hot spot that lies over it.
    const source = (view.screenOnly && elementRect('Im_BaseSchermo')) || WHOLE;
    root.classList.toggle('fullscreen', view.fullscreen);
    root.classList.toggle('screen-only', view.screenOnly);
    pad.hidden = !view.screenOnly;
    const width = root.clientWidth;
    const height = root.clientHeight;
    // The panel goes right of the console or below it, where it costs the
    // console less; measured from the corner, where nothing narrows it.
    Object.assign(panel.style, { left: '0px', top: '0px' });
    let best = null;
    for (const side of ['right', 'below']) {
      panel.dataset.side = side;
      const pw = panel.offsetWidth;
      const ph = panel.offsetHeight;
      const css = Math.min(
        (width - (side === 'right' ? pw + PANEL_GAP : 0)) / source.width,
        (height - (side === 'below' ? ph + PANEL_GAP : 0)) / source.height);
      if (!best || css > best.css) best = { side, css, pw, ph };
    }
    panel.dataset.side = best.side;
    let factor = Math.max(best.css * dpr, 0.05);
    const whole = Math.floor(factor + 1e-9);
    if (whole >= 1 && factor - whole <= SNAP * factor) factor = whole;
    // Never a canvas pixel more than fits.
    const w = Math.max(1, Math.floor(source.width * factor + 1e-9));
    const h = Math.max(1, Math.floor(source.height * factor + 1e-9));
    const cssW = w / dpr;
    const cssH = h / dpr;
    const right = best.side === 'right';
    const groupW = right ? cssW + PANEL_GAP + best.pw : Math.max(cssW, best.pw);
    const groupH = right ? Math.max(cssH, best.ph) : cssH + PANEL_GAP + best.ph;
    const onPixels = (v) => Math.round(Math.max(0, v) * dpr) / dpr;
    const left = onPixels((width - groupW) / 2);
    const top = onPixels((height - groupH) / 2);
    const canvasLeft = right ? left : onPixels(left + (groupW - cssW) / 2);
    const canvasTop = right ? onPixels(top + (groupH - cssH) / 2) : top;
    Object.assign(canvas.style, { left: `${canvasLeft}px`, top: `${canvasTop}px`, width: `${cssW}px`, height: `${cssH}px` });
    panel.style.left = `${right ? canvasLeft + cssW + PANEL_GAP : onPixels(left + (groupW - best.pw) / 2)}px`;
    panel.style.top = `${right ? canvasTop : canvasTop + cssH + PANEL_GAP}px`;

    const same = (a, b) => a.left === b.left && a.top === b.top && a.width === b.width && a.height === b.height;
    const changed = canvas.width !== w || canvas.height !== h || view.factor !== factor || !same(view.source, source);
    Object.assign(view, {
      source, factor, kx: w / source.width, ky: h / source.height, css: cssW / source.width, side: best.side, viewport: [width, height, dpr],
    });
    view.set = pictureSetFor(factor);
    if (canvas.width !== w) canvas.width = w;
    if (canvas.height !== h) canvas.height = h;
    if (changed) repaintAll();
    if (picturesWanted && ![...completeSets].some((set) => set >= view.set)) loadWanted().then(repaintAll);
  }

  // A new device pixel ratio (another screen, the page zoomed) wants a new
  // canvas; browsers say so through a media query, not always by a resize.
  function watchPixelRatio() {
    matchMedia(`(resolution: ${window.devicePixelRatio || 1}dppx)`).addEventListener('change', () => {
      fit();
      watchPixelRatio();
    }, { once: true });
  }

  function showView() {
    $('view-fullscreen').setAttribute('aria-pressed', String(view.fullscreen));
    $('view-screen').setAttribute('aria-pressed', String(view.screenOnly));
    fit();
  }

  // Fullscreen through the browser where it allows it; where it refuses
  // (some phones allow it only for videos) the page's own view stays: the
  // console on black, as large as the window allows.
  function toggleFullscreen() {
    view.fullscreen = !view.fullscreen;
    const root = document.documentElement;
    if (view.fullscreen && !document.fullscreenElement && root.requestFullscreen) {
      root.requestFullscreen({ navigationUI: 'hide' }).catch(() => {});
    } else if (!view.fullscreen && document.fullscreenElement) {
      document.exitFullscreen().catch(() => {});
    }
    showView();
  }

  function toggleScreenOnly() {
    view.screenOnly = !view.screenOnly;
    showView();
  }

  // The browser's own way out (Esc, a swipe) leaves the view too.
  document.addEventListener('fullscreenchange', () => {
    if (!document.fullscreenElement && view.fullscreen) view.fullscreen = false;
    showView();
  });
  $('view-fullscreen').addEventListener('click', toggleFullscreen);
  $('view-screen').addEventListener('click', toggleScreenOnly);

  // F11 and F10 toggle the views; like every key they still reach the
  // console, which gives them no meaning.
  const VIEW_KEYS = { 122: toggleFullscreen, 121: toggleScreenOnly };

  // ---------------------------------------------------------------------------
  // Mouse, at client coordinates: a press, move or release as the window
  // would have it.

  const lastPointer = { x: 0, y: 0 };
  const buttonBits = [1, 4, 2]; // pointer button 0 left, 1 middle, 2 right -> bits of buttons

  // The console point under a pointer, from the canvas as laid out; exact
  // (fractional) for the finger's nearest control.
  function consolePoint(event, exact = false) {
    const box = canvas.getBoundingClientRect();
    const src = view.source;
    const x = src.left + ((event.clientX - box.left) * src.width) / box.width;
    const y = src.top + ((event.clientY - box.top) * src.height) / box.height;
    return exact ? { x, y } : { x: Math.floor(x), y: Math.floor(y) };
  }

  // kind 0 press, 1 move, 2 release; button 0 left, 1 middle, 2 right.
  function mouseAt(kind, x, y, button) {
    stats.lastMouse = [kind, x, y, button];
    feed(() => core._mb_mouse(kind, x, y, button));
  }

  function updatePointerLook(p) {
    const id = core._mb_element_at(p.x, p.y);
    const e = id >= 0 ? catalogue.elements[id] : null;
    canvas.style.cursor = e ? e.cursor : 'default';
    canvas.title = e ? e.hint : '';
  }

  function pointerButton(event, down) {
    if (event.button < 0 || event.button > 2) return;
    const p = consolePoint(event);
    lastPointer.x = event.clientX;
    lastPointer.y = event.clientY;
    activate('console');
    mouseAt(down ? 0 : 2, p.x, p.y, event.button);
    updatePointerLook(p);
  }

  // Until PLAY (and while switched off) the console takes no input.
  const takesInput = () => core && (active === 'console' || active === 'about');

  // ---------------------------------------------------------------------------
  // Touch. A page has no window to drag, so a finger plays: on LEFT or RIGHT
  // it holds that arrow key; on a console button, or near enough to a small
  // one, it presses the button at its centre at once (a held GAME A shows the
  // best score); anywhere else a tap is a left click there, and a long press
  // opens the menu as a right-button release there would. The long press is
  // kept off the buttons, where holding has its own meaning, so it never
  // also presses one; on the case and the screen a left press does nothing a
  // page can show.

  const FINGER = 44; // CSS pixels each way that a finger hits reliably
  const LONG_PRESS_MS = 500;
  const SLOP = 10; // CSS pixels a finger may wander and still be still
  // The controls a finger takes, with the arrow key of LEFT and RIGHT.
  const TOUCH_CONTROLS = {
    Puls_Open: 0, Puls_GameA: 0, Puls_GameB: 0, Puls_Time: 0, Puls_ACL: 0, Puls_Alarm: 0, Sh_Puls_Sx: 37, Sh_Puls_Dx: 39,
  };
  // What a touch falls through to reach the nearest control: the case and
  // the cover. Any other element under the finger is a control of its own.
  const FALL_THROUGH = new Set(['Im_Base', 'Im_BaseTop']);
  const touches = new Map(); // pointerId -> the finger's gesture

  const elementName = (id) => (id >= 0 ? catalogue.elements[id].name : null);
  const idOf = (name) => catalogue.elements.findIndex((e) => e.name === name);

  // The control a finger at console point p takes, or null: the one under
  // it, else the control whose centre is nearest if the finger lies within a
  // finger-sized area around it; between two controls the nearer centre wins,
  // so a widened area never takes a neighbour's touches.
  function touchedControl(p) {
    const under = elementName(core._mb_element_under(Math.floor(p.x), Math.floor(p.y)));
    if (under in TOUCH_CONTROLS) return under;
    if (under !== null && !FALL_THROUGH.has(under)) return null;
    let nearest = null;
    let distance = Infinity;
    for (const name of Object.keys(TOUCH_CONTROLS)) {
      const id = idOf(name);
      if (!visible(id)) continue;
      const e = catalogue.elements[id];
      const d = Math.hypot(p.x - (e.left + e.width / 2), p.y - (e.top + e.height / 2));
      if (d < distance) [nearest, distance] = [e, d];
    }
    if (!nearest) return null;
    const reach = FINGER / 2 / view.css;
    const within = (at, start, size) => Math.abs(at - (start + size / 2)) <= Math.max(size / 2, reach);
    return within(p.x, nearest.left, nearest.width) && within(p.y, nearest.top, nearest.height) ? nearest.name : null;
  }

  function pressKey(vk) {
    heldKeys.add(vk);
    feed(() => core._mb_key(1, vk));
  }
  function releaseKey(vk) {
    heldKeys.delete(vk);
    feed(() => core._mb_key(0, vk));
  }

  // Presses a control as a finger does: LEFT and RIGHT as their arrow key,
  // a button by a left press at its centre. Gives what lets it go.
  function pressControl(name) {
    const vk = TOUCH_CONTROLS[name];
    activate('console');
    if (vk) {
      pressKey(vk);
      // Unless the page's blur has let it go already.
      return () => heldKeys.has(vk) && releaseKey(vk);
    }
    const e = catalogue.elements[idOf(name)];
    const x = e.left + Math.floor(e.width / 2);
    const y = e.top + Math.floor(e.height / 2);
    mouseAt(0, x, y, 0);
    return () => mouseAt(2, x, y, 0);
  }

  function touchStart(event) {
    const control = touchedControl(consolePoint(event, true));
    const gesture = { x: event.clientX, y: event.clientY, point: consolePoint(event), release: null, timer: null };
    if (control) {
      gesture.release = pressControl(control);
    } else {
      gesture.timer = setTimeout(() => {
        gesture.timer = null;
        lastPointer.x = gesture.x;
        lastPointer.y = gesture.y;
        activate('console');
        mouseAt(0, gesture.point.x, gesture.point.y, 2);
        mouseAt(2, gesture.point.x, gesture.point.y, 2);
      }, LONG_PRESS_MS);
    }
    touches.set(event.pointerId, gesture);
  }

  function touchMove(event) {
    const gesture = touches.get(event.pointerId);
    // A finger that wanders is neither a tap nor a long press.
    if (gesture && gesture.timer !== null && Math.hypot(event.clientX - gesture.x, event.clientY - gesture.y) > SLOP) {
      clearTimeout(gesture.timer);
      gesture.timer = null;
      gesture.wandered = true;
    }
  }

  function touchEnd(event, cancelled) {
    const gesture = touches.get(event.pointerId);
    if (!gesture) return;
    touches.delete(event.pointerId);
    if (gesture.release) {
      gesture.release();
    } else if (gesture.timer !== null) {
      clearTimeout(gesture.timer);
      if (!cancelled) {
        lastPointer.x = gesture.x;
        lastPointer.y = gesture.y;
        activate('console');
        mouseAt(0, gesture.point.x, gesture.point.y, 0);
        mouseAt(2, gesture.point.x, gesture.point.y, 0);
      }
    }
  }

  canvas.addEventListener('pointerdown', (event) => {
    event.preventDefault();
    if (!takesInput()) return;
    closeMenu();
    canvas.focus();
    canvas.setPointerCapture(event.pointerId);
    if (event.pointerType === 'mouse') pointerButton(event, true);
    else touchStart(event);
  });
  canvas.addEventListener('pointerup', (event) => {
    event.preventDefault();
    if (event.pointerType !== 'mouse') touchEnd(event, false);
    else if (takesInput()) pointerButton(event, false);
  });
  canvas.addEventListener('pointercancel', (event) => {
    if (event.pointerType !== 'mouse') touchEnd(event, true);
  });
  canvas.addEventListener('pointermove', (event) => {
    if (event.pointerType !== 'mouse') {
      touchMove(event);
      return;
    }
    if (!takesInput()) return;
    // A button pressed or released while another is held comes as a move.
    if (event.button >= 0 && event.button <= 2) {
      pointerButton(event, (event.buttons & buttonBits[event.button]) !== 0);
      return;
    }
    const p = consolePoint(event);
    mouseAt(1, p.x, p.y, 0);
    updatePointerLook(p);
  });
  canvas.addEventListener('contextmenu', (event) => event.preventDefault());

  // The console's buttons beside the screen-only view: a press and its
  // release as on the console (LEFT and RIGHT as their arrow key), by any
  // pointer's main button; from the keyboard a press and release at once.
  const padPresses = new Map(); // pointerId -> {button, release}
  pad.addEventListener('pointerdown', (event) => {
    const button = event.target.closest('button[data-control]');
    if (!button || event.button !== 0) return;
    event.preventDefault();
    if (!takesInput()) return;
    closeMenu();
    button.setPointerCapture(event.pointerId);
    button.classList.add('held');
    padPresses.set(event.pointerId, { button, release: pressControl(button.dataset.control) });
  });
  const padRelease = (event) => {
    const press = padPresses.get(event.pointerId);
    if (!press) return;
    padPresses.delete(event.pointerId);
    press.button.classList.remove('held');
    press.release();
  };
  pad.addEventListener('pointerup', padRelease);
  pad.addEventListener('pointercancel', padRelease);
  pad.addEventListener('click', (event) => {
    const button = event.target.closest('button[data-control]');
    if (!button || event.detail !== 0 || !takesInput()) return; // pointers were handled above
    pressControl(button.dataset.control)();
  });
  pad.addEventListener('contextmenu', (event) => event.preventDefault());

  // ---------------------------------------------------------------------------
  // Keys: virtual-key codes. The menu's shortcuts act at once and never reach
  // the console's key-down; their key-ups do. The browser's key repeat gives
  // the held key's repeated key-downs.

  let active = 'splash'; // which in-page window has the keys: splash, console, about
  const heldKeys = new Set();

  function virtualKey(event) {
    return event.keyCode || 0;
  }

  document.addEventListener('keydown', (event) => {
    const vk = virtualKey(event);
    if (VIEW_KEYS[vk]) {
      event.preventDefault();
      if (!event.repeat) VIEW_KEYS[vk]();
    }
    if (errorBox) {
      if (vk === 13 || vk === 27 || vk === 32) {
        event.preventDefault();
        closeError();
      }
      return;
    }
    if (!$('PM_Menu').hidden) {
      event.preventDefault();
      if (vk === 27) closeMenu();
      else if (vk === 88) chooseMenu('exit'); // the access key of E&xit
      else if (MENU_KEYS[vk]) chooseMenu(MENU_KEYS[vk]);
      return;
    }
    if (active !== 'console' || !core) return;
    if (MENU_KEYS[vk] !== undefined) {
      event.preventDefault();
      if (!event.repeat) chooseMenu(MENU_KEYS[vk]);
      return;
    }
    // Space scrolls nothing, but still presses a focused control of the panel.
    const onPanel = event.target instanceof Element && event.target.closest('#panel');
    if (vk === 37 || vk === 39 || (vk === 32 && !onPanel) || vk === 38 || vk === 40) event.preventDefault();
    pressKey(vk);
  });

  document.addEventListener('keyup', (event) => {
    const vk = virtualKey(event);
    heldKeys.delete(vk);
    if (errorBox || active !== 'console' || !core) return;
    if (MENU_KEYS[vk] !== undefined || vk === 37 || vk === 39) event.preventDefault();
    feed(() => core._mb_key(0, vk));
  });

  // A background tab's timeout may come late or not at all: on coming back
  // the console catches up at once (periods missed fire once, in phase).
  document.addEventListener('visibilitychange', () => {
    if (!document.hidden) feed(() => {});
  });

  // A key held while the page loses the keyboard never sends its key-up.
  window.addEventListener('blur', () => {
    const held = [...heldKeys];
    heldKeys.clear();
    held.forEach((vk) => feed(() => core._mb_key(0, vk)));
  });

  // ---------------------------------------------------------------------------
  // The menu, the About box, the splash and the error boxes.

  function activate(which) {
    active = which;
  }

  function openMenu(x, y) {
    const menu = $('PM_Menu');
    menu.hidden = false;
    const w = menu.offsetWidth;
    const h = menu.offsetHeight;
    menu.style.left = `${Math.max(0, Math.min(x, window.innerWidth - w))}px`;
    menu.style.top = `${Math.max(0, Math.min(y, window.innerHeight - h))}px`;
  }

  function closeMenu() {
    $('PM_Menu').hidden = true;
  }

  // The documents of the menu, as the catalogue's menu names them (a path
  // beside the page), else the ones shipped with the page.
  const SHIPPED_DOCUMENTS = { readme: 'readme.txt', whatsnew: 'whatsnew.txt', manual: 'manual/index.html' };
  function documentOf(action) {
    const item = Array.isArray(catalogue && catalogue.menu) && catalogue.menu.find((m) => m.action === action);
    return (item && item.target) || SHIPPED_DOCUMENTS[action];
  }

  // Opened at once, inside the key press or click: a browser lets a page
  // open a window only there.
  function openDocument(action) {
    window.open(documentOf(action), '_blank', 'noopener');
  }

  function chooseMenu(action) {
    closeMenu();
    switch (action) {
      case 'about':
        $('about').hidden = false;
        activate('about');
        break;
      case 'readme':
      case 'whatsnew':
      case 'manual':
        openDocument(action);
        break;
      case 'exit':
        switchOff();
        break;
    }
  }

  $('PM_Menu').addEventListener('click', (event) => {
    const item = event.target.closest('.item');
    if (item) chooseMenu(item.dataset.action);
  });
  document.addEventListener('pointerdown', (event) => {
    if (!event.target.closest('#PM_Menu') && event.target !== canvas) closeMenu();
  });

  $('about').querySelector('.close').addEventListener('click', () => {
    $('about').hidden = true;
    activate('console');
  });
  $('about').addEventListener('pointerdown', () => activate('about'));

  function switchOff() {
    if (wakeUp !== null) clearTimeout(wakeUp);
    wakeUp = null;
    channels.forEach((c) => c.rewind());
    heldKeys.clear();
    core._mb_stop();
    paint.fillStyle = '#000';
    paint.fillRect(0, 0, canvas.width, canvas.height);
    $('about').hidden = true;
    $('off').hidden = false;
    activate('off');
  }

  $('switch-on').addEventListener('click', () => {
    $('off').hidden = true;
    activate('console'); // before the first paint: nothing is painted while off
    startConsole();
    canvas.focus();
  });

  // Error boxes: shown after the handler that raised them has returned; the
  // timers keep running while one is open. A box opens at a time.
  let errorBox = null;
  const waitingErrors = [];

  function showError(text) {
    stats.errors.push(text);
    if (errorBox) {
      waitingErrors.push(text);
      return;
    }
    errorBox = $('error-box').content.firstElementChild.cloneNode(true);
    errorBox.querySelector('.text').textContent = text;
    errorBox.querySelector('.ok').addEventListener('click', closeError);
    document.body.appendChild(errorBox);
    errorBox.style.left = `${Math.max(0, (window.innerWidth - errorBox.offsetWidth) / 2)}px`;
    errorBox.style.top = `${Math.max(0, (window.innerHeight - errorBox.offsetHeight) / 2)}px`;
    errorBox.querySelector('.ok').focus();
  }

  function closeError() {
    if (!errorBox) return;
    errorBox.remove();
    errorBox = null;
    if (waitingErrors.length) showError(waitingErrors.shift());
    else if (active === 'console') canvas.focus();
  }

  function showSplash() {
    const splash = $('splash');
    splash.hidden = false;
    splash.style.left = `${Math.max(0, Math.floor((window.innerWidth - splash.offsetWidth) / 2))}px`;
    splash.style.top = `${Math.max(0, Math.floor((window.innerHeight - splash.offsetHeight) / 2))}px`;
  }

  $('Puls_Play').addEventListener('click', () => {
    unlockAudio();
    $('splash').hidden = true;
    activate('console');
    canvas.focus();
  });

  // ---------------------------------------------------------------------------
  // Start-up.

  function useCatalogue(known) {
    catalogue = known;
    catalogue.elements.forEach((e, id) => {
      const place = /^Im_NumPos(\d)$/.exec(e.name);
      if (place) digitPlaces[Number(place[1]) - 1] = id;
      const digit = /^Im_Num(\d)$/.exec(e.name);
      if (digit) digitPictures[Number(digit[1])] = id;
    });
  }

  async function main() {
    fit();
    window.addEventListener('resize', fit);
    watchPixelRatio();
    if (typeof WebAssembly !== 'object' || typeof WebAssembly.instantiate !== 'function') {
      showNotice('This browser cannot run WebAssembly, which the simulator needs. ' +
        'A current Firefox, Chrome, Edge or Safari can.');
      $('splash').hidden = true;
      return;
    }
    if (!AudioContextClass) showNotice('This browser has no Web Audio: the game plays without sound.');
    showSplash();

    // The first picture needs the catalogue (written by the core at build
    // time) and the pictures shown at start: the case, the cover, the buttons.
    // The page's head asked for both. Until they are painted the page starts
    // nothing else, which would only compete with them.
    const catalogueLoaded = fetch(siteFile('assets/catalogue.json'))
      .then((r) => (r.ok ? r.json() : null))
      .catch(() => null);
    const first = fetchBundle(siteFile('assets/first.bin'));
    const paintFirst = async (bundled) => {
      await loadPictures('assets', pictures, [bundled], (e) => e.starts);
      stats.firstPicturesDecoded = performance.now();
      fit();
      repaintAll();
      stats.consolePainted = performance.now();
      performance.mark('mombaro-console-painted');
    };
    await Promise.all([catalogueLoaded, first]).then(async ([known, bundled]) => {
      if (!known) return;
      useCatalogue(known);
      await paintFirst(bundled);
    });

    // What the console needs to start: the module and its wasm, the other
    // pictures, the sounds.
    const script = document.createElement('script');
    script.src = siteFile('mombaro-core.js');
    const loaded = new Promise((resolve, reject) => {
      script.onload = resolve;
      script.onerror = () => reject(new Error('mombaro-core.js could not be loaded'));
    });
    document.head.appendChild(script);
    const wasm = fetch(siteFile('mombaro-core.wasm')).then((r) => (r.ok ? r.arrayBuffer() : undefined)).catch(() => undefined);
    const scales = fetch(siteFile('assets/scales.json')).then((r) => (r.ok ? r.json() : [1])).catch(() => [1]);
    // The other pictures in the set the view's factor wants: a finer set
    // only where the console is shown large enough to need it.
    const loadPicturesWanted = async () => {
      const offered = await scales;
      if (Array.isArray(offered)) offeredSets = [1, ...offered.filter((set) => set === 2 || set === 3)];
      picturesWanted = true;
      fit();
      await loadWanted();
    };
    const picturesLoaded = catalogue ? loadPicturesWanted() : null;
    const soundsLoaded = loadSounds();
    const captionLoaded = fetch(siteFile('assets/Im_Foto.txt'))
      .then((r) => (r.ok ? r.text() : ''))
      .then((t) => ($('La_Foto').textContent = t.split('\n')[0].trim()))
      .catch(() => {});
    const foto = $('Im_Foto');
    foto.src = foto.dataset.src;

    await loaded;
    core = await window.createMombaroCore({
      services: Object.assign({}, soundServices, storeServices),
      wasmBinary: await wasm,
      locateFile: (name) => siteFile(name),
    });
    stats.coreReady = performance.now();
    if (!catalogue) {
      useCatalogue(JSON.parse(core.UTF8ToString(core._mb_catalogue())));
      await paintFirst(await first);
    }
    await (picturesLoaded || loadPicturesWanted());
    const missing = catalogue.elements.filter((e, id) => e.picture === 'image' && !pictureOf(id, 1)).map((e) => e.name);
    stats.picturesReady = performance.now();
    if (missing.length) showNotice(`Some pictures could not be loaded: ${missing.sort().join(', ')}.`);
    await Promise.all([soundsLoaded, captionLoaded]);
    startConsole();
    $('Puls_Play').disabled = false;
    stats.consoleReady = performance.now();
    document.documentElement.dataset.ready = '1';
    keepForOffline();
  }

  // The service worker keeps the site for offline use (service_worker.js).
  // It is registered once the console is ready, so that its downloads never
  // compete with the page's own; most of what it keeps then comes from the
  // browser's cache. Browsers refuse it outside HTTPS and localhost: the page
  // then plays online only.
  function keepForOffline() {
    if (!('serviceWorker' in navigator)) return;
    navigator.serviceWorker.register('service-worker.js', { updateViaCache: 'none' }).catch(() => {});
  }

  // For the browser tests and the benchmarks: the view as laid out and the
  // console's screen as the core has it. The page never reads them.
  window.mombaroView = {
    state: () => ({
      fullscreen: view.fullscreen,
      screenOnly: view.screenOnly,
      factor: view.factor,
      css: view.css,
      set: view.set,
      side: view.side,
      viewport: view.viewport.slice(),
      source: Object.assign({}, view.source),
      canvas: [canvas.width, canvas.height],
      loadedSets: [...pictureSets].filter(([, p]) => p.some(Boolean)).map(([set]) => set),
    }),
    visible: (name) => (idOf(name) >= 0 ? visible(idOf(name)) : undefined),
    place: (name) => elementRect(name),
    digits: () => [1, 2, 3, 4].map((place) => (running() ? core._mb_digit(place) : -1)),
    elementAt: (x, y) => elementName(core._mb_element_under(x, y)),
    repaintAll,
  };

  main().catch((e) => showNotice(`The simulator could not start: ${e.message || e}`));
})();
