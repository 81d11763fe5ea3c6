// The web front end of Mombaro Simulator: a thin host around the console core
// (mombaro-core.wasm). It paints the core's visible elements on a canvas,
// turns mouse, touch, keys and a gamepad into console events (client
// coordinates and virtual-key codes), advances the core to performance.now()
// and sleeps with one timeout until the next timer is due, plays the seven
// channels through Web Audio and keeps the best scores in localStorage. It
// holds no game logic. Every fact it shares with the program (the window's
// size, the digit places, the menu, the store's names, the numbers of the
// calls across) comes from the catalogue the core writes.
//
// Around the console lies the player's layer: pause, sound off and volume,
// keys and a gamepad for the console's buttons, faint unlit segments and save
// states, with their options kept in localStorage. It only delivers input the
// console knows and shows what it publishes; the options panel that sets it
// (options_panel.js) is loaded once the console is painted.
'use strict';

(function () {
  const $ = (id) => document.getElementById(id);

  // The site's names of files and the picture bundles, from the script the
  // page runs first (start.js), which has asked for the first picture's files.
  const { siteFile, fetchBundle, bundledPicture } = window.mombaroStart;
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
    soundLog: null, // a test sets [] to have [console time, channel, call] of each sound call
    paintMs: [], // how long each repaint took
    lastMouse: null, // [kind, x, y, button] as the console got it last
    mouseEvents: 0, // how many mouse events the console got
    padFrames: 0, // how many animation frames read the gamepads
    messages: [], // what the player's layer told the player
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
  // Every channel plays into one gain, the player's volume (0 with the sound
  // off): a sound started in silence is still started, only not heard.

  // Web Audio: the output, and an offline context that decodes the sounds.
  const OfflineAudioContextClass = window.OfflineAudioContext || window.webkitOfflineAudioContext;
  const AudioContextClass = OfflineAudioContextClass && (window.AudioContext || window.webkitAudioContext);
  const sounds = new Map(); // 'SOUND/START.WAV' -> {samples, rate, frames} | {failure: 'unreadable'|'undecodable'}
  let audio = null; // the AudioContext, made by the first gesture
  let output = null; // the gain every channel plays into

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
          sounds.set(path, { failure: 'unreadable' });
          return;
        }
        sounds.set(path, (await decodeSound(bytes)) || { failure: 'undecodable' });
      })
    );
  }

  // Paused, the channels hold: a sound that plays stops where it is (still
  // playing as the console knows it) and goes on from there at the resume.
  let soundsHeld = false;

  class SoundChannel {
    constructor() {
      this.sound = null;
      this.buffer = null;
      this.source = null; // what sounds now: none while stopped or held
      this.offset = 0; // seconds into the sound while silent, or where the source began
      this.startedAt = 0;
      this.playing = false; // as the console knows it
    }
    get duration() {
      return this.sound ? this.sound.frames / this.sound.rate : 0;
    }
    position() {
      if (!this.source || !audio) return this.offset;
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
    // Sounds from the offset, unless the channels are held.
    startSource() {
      if (soundsHeld || !this.playing) return;
      if (!this.buffer) {
        this.buffer = audio.createBuffer(this.sound.samples.length, this.sound.frames, this.sound.rate);
        this.sound.samples.forEach((data, c) => this.buffer.copyToChannel(data, c));
      }
      wakeAudio();
      const source = audio.createBufferSource();
      source.buffer = this.buffer;
      source.connect(output);
      source.onended = () => {
        if (this.source === source) {
          this.source = null;
          this.offset = this.duration;
          this.playing = false;
          restAudio();
        }
      };
      source.start(0, this.offset);
      this.source = source;
      this.startedAt = audio.currentTime;
    }
    play() {
      if (!this.sound || !audio) return;
      let from = this.position();
      if (this.playing && from < this.duration) return; // already sounding: no restart
      if (from >= this.duration) from = 0;
      this.silence();
      this.offset = from;
      this.playing = true;
      this.startSource();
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
    hold() {
      this.offset = this.position();
      this.silence();
    }
    // Where the sound stands, for the console's snapshot; nothing for a
    // channel without a sound.
    playback() {
      return this.sound ? { micros: Math.round(this.position() * 1e6), playing: this.playing } : null;
    }
    // Where a snapshot found it: at that place, sounding or not.
    restore(micros, playing) {
      if (!this.sound) return;
      this.silence();
      this.offset = Math.min(Math.max(0, micros / 1e6), this.duration);
      this.playing = playing && audio !== null;
      this.startSource();
      restAudio();
    }
  }

  const channels = Array.from({ length: 7 }, () => new SoundChannel());
  // For the browser test: the channels as the console drives them, and the
  // gain they play into.
  window.mombaroChannels = { channels, audio: () => audio, output: () => output };

  // The output runs only while a channel sounds, so a quiet or paused
  // console costs the browser's audio thread nothing.
  function wakeAudio() {
    if (audio && audio.state === 'suspended') audio.resume();
  }
  function restAudio() {
    if (audio && audio.state === 'running' && !channels.some((c) => c.source)) audio.suspend();
  }

  function holdSounds(held) {
    soundsHeld = held;
    channels.forEach((c) => (held ? c.hold() : c.startSource()));
    restAudio();
  }

  // The player's volume, 0 with the sound off.
  function applyVolume() {
    if (output) output.gain.value = options.sound ? options.volume / 100 : 0;
  }

  function unlockAudio() {
    if (audio || !AudioContextClass) return;
    try {
      audio = new AudioContextClass();
      output = audio.createGain();
      output.connect(audio.destination);
      applyVolume();
      // Resumed inside the gesture, so later resumes are allowed; it rests
      // again until a channel sounds.
      audio.resume().then(restAudio, () => {});
    } catch (e) {
      audio = null;
      output = null;
      showNotice('The browser refused to open its sound output: the game plays without sound.');
    }
  }

  // The numbers of the calls across, by the names the catalogue gives them.
  const code = (group, name) => catalogue.codes[group][name];

  const soundServices = {
    soundOpen(channel, path) {
      // path: relative, as the core gives it ('SOUND/START.WAV').
      if (!AudioContextClass) {
        channels[channel].open(null); // no Web Audio: every channel stays silent, said once on the page
        return code('soundOpen', 'ok');
      }
      const sound = sounds.get(path);
      if (!sound) return code('soundOpen', 'unreadable');
      if (sound.failure) {
        channels[channel].open(null);
        return code('soundOpen', sound.failure);
      }
      channels[channel].open(sound);
      return code('soundOpen', 'ok');
    },
    soundCall(channel, call) {
      stats.soundCalls++;
      if (stats.soundLog) stats.soundLog.push([core._mb_now(), channel, call]);
      const c = channels[channel];
      if (call === code('soundCall', 'play')) c.play();
      else if (call === code('soundCall', 'stop')) c.stop();
      else c.rewind();
    },
    soundPlayback: (channel) => channels[channel].playback(),
    soundRestore: (channel, micros, playing) => channels[channel].restore(micros, playing),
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

  // An unlit segment as a real LCD shows it: a faint shadow of its own
  // picture (its black left out), made when first drawn.
  const FAINT_ALPHA = 0.13;
  const shadows = new WeakMap(); // picture -> its shadow
  function shadowOf(picture, transparent) {
    if (!shadows.has(picture)) {
      const lit = transparent ? picture : withoutBottomLeftColour(picture);
      const off = document.createElement('canvas');
      off.width = lit.width;
      off.height = lit.height;
      const g = off.getContext('2d');
      g.globalAlpha = FAINT_ALPHA;
      g.drawImage(lit, 0, 0);
      shadows.set(picture, off);
    }
    return shadows.get(picture);
  }

  // The 1x pictures come in two bundles (bundle_pictures.py): assets/first.bin
  // with those the console starts with (start.js asks for it and decodes
  // them), assets/pictures.bin with the others.
  function bundledImage(bundles, name) {
    const bundle = bundles.find((b) => b && b.index[name]);
    return bundle ? bundledPicture(bundle, name) : Promise.resolve(null);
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

  // Paused, the console's time stands at pausedAt: nothing is due, nothing
  // catches up afterwards (the resume moves time 0 on by the pause).
  let pausedAt = null;
  const consoleTime = () => (pausedAt !== null ? pausedAt : performance.now() - startedAt);

  // Before the console is made (it waits for the sounds) the screen is the
  // catalogue's starting picture, which is what the new console shows too.
  const running = () => core !== null && core._mb_running() === 1;
  const visible = (id) => (running() ? core._mb_visible(id) === 1 : catalogue.elements[id].starts);
  // The digit a digit place (an element id) shows, or -1.
  const digitAt = (id) => (running() ? core._mb_digit(catalogue.digitPlaces.indexOf(id) + 1) : -1);

  // Paints the rectangles (console pixels) of what the console shows, each
  // widened to whole canvas pixels: a picture scaled by a fraction reaches
  // every canvas pixel its edges cross, so everything that reaches one of
  // them is painted again, in painting order, and a part repainted equals the
  // whole painted afresh. With faint segments on, the unlit segments are
  // drawn as shadows where the first segment would be painted: over the
  // case, under every lit segment and under the cover.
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
      const reaches = (e) => {
        const [ex0, ex1] = across(e.left, e.left + e.width, kx, src.left, canvas.width);
        const [ey0, ey1] = across(e.top, e.top + e.height, ky, src.top, canvas.height);
        return ex0 < x1 && ex1 > x0 && ey0 < y1 && ey1 > y0;
      };
      const draw = (e, source, shadow) => {
        const chosen = source >= 0 && pictureOf(source, view.set);
        if (!chosen) return;
        const { picture, set } = chosen;
        // Crisp where every picture pixel covers whole canvas pixels; smooth
        // at a fraction.
        paint.imageSmoothingEnabled = !Number.isInteger(view.factor / set);
        const drawn = shadow ? shadowOf(picture, catalogue.elements[source].transparent) : picture;
        paint.drawImage(drawn, e.left, e.top, picture.width / set, picture.height / set);
      };
      paint.save();
      paint.beginPath();
      paint.rect(x0, y0, x1 - x0, y1 - y0);
      paint.clip();
      paint.fillStyle = '#000';
      paint.fillRect(x0, y0, x1 - x0, y1 - y0);
      paint.setTransform(kx, 0, 0, ky, -src.left * kx, -src.top * ky);
      if (active !== 'off') {
        catalogue.elements.forEach((e, id) => {
          if (id === firstSegment && options.faint) {
            catalogue.elements.forEach((s, sid) => {
              if (!s.segment || !reaches(s)) return;
              // An empty digit place shows the faint 8 of its segments.
              if (s.picture === 'digit') {
                if (digitAt(sid) < 0) draw(s, catalogue.digitPictures[8], true);
              } else if (!visible(sid)) {
                draw(s, sid, true);
              }
            });
          }
          if (!reaches(e) || !visible(id)) return;
          if (e.picture !== 'digit') draw(e, id, false);
          else if (digitAt(id) >= 0) draw(e, catalogue.digitPictures[digitAt(id)], false);
        });
      }
      paint.restore();
    }
    if (stats.paintMs.length < 100000) stats.paintMs.push(performance.now() - started);
  }

  const wholeWindow = () => ({ left: 0, top: 0, width: catalogue.width, height: catalogue.height });
  const repaintAll = () => catalogue && repaint([wholeWindow()]);

  // Choices of the menu that the console makes while a key repeats are not
  // acted on: a held shortcut key acts once.
  let choicesIgnored = false;

  // Repaints what the last handlers changed and shows what they asked for:
  // errors, the menu, an item of the menu chosen by its shortcut key.
  function takeChanges() {
    const rects = [];
    const errors = [];
    const chosen = [];
    let menu = false;
    for (const line of core.UTF8ToString(core._mb_take()).split('\n')) {
      if (line.startsWith('rect ')) {
        const [left, top, width, height] = line.slice(5).split(' ').map(Number);
        rects.push({ left, top, width, height });
      } else if (line.startsWith('error ')) {
        errors.push(line.slice(6));
      } else if (line === 'menu') {
        menu = true;
      } else if (line.startsWith('choose ')) {
        chosen.push(line.slice(7));
      }
    }
    repaint(rects);
    if (errors.length) showError(errors.join('\n\n'));
    if (menu) openMenu(lastPointer.x, lastPointer.y);
    if (!choicesIgnored) chosen.forEach(chooseMenu);
  }

  // One timeout until the next due timer, none while nothing runs or the
  // console is paused.
  function sleepUntilDue() {
    if (wakeUp !== null) clearTimeout(wakeUp);
    wakeUp = null;
    if (!core || !core._mb_running() || pausedAt !== null) return;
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
    if (pausedAt !== null) pausedAt = 0;
    takeChanges();
    repaintAll();
    sleepUntilDue();
    showPaused();
  }

  // ---------------------------------------------------------------------------
  // Views: the console as large as the viewport allows beside the panel of
  // controls, at any factor. The canvas holds device pixels and lies on whole
  // device pixels, so what it paints is what the screen shows: crisp at a
  // whole factor, smoothly scaled at a fraction. The screen-only view shows
  // the screen window alone; fullscreen shows the view on a black screen.

  const PANEL_GAP = 12; // CSS pixels between the console and the panel
  // A factor this little above a whole one is drawn at the whole one: crisp,
  // and smaller by no more than this share.
  const SNAP = 0.03;
  const panel = $('panel');
  const pad = $('pad');
  const view = {
    fullscreen: false,
    screenOnly: false,
    source: null, // the console's rectangle the canvas shows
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

  // Laid out once the catalogue tells the console's size; until then the
  // stage shows nothing.
  function fit() {
    if (!catalogue) return;
    const dpr = window.devicePixelRatio || 1;
    const root = document.documentElement;
    // The screen window is the area of the hot spot that lies over it.
    const source = (view.screenOnly && elementRect('Im_BaseSchermo')) || wholeWindow();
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
      roomForOptions(side, height);
      const pw = panel.offsetWidth;
      const ph = panel.offsetHeight;
      const css = Math.min(
        (width - (side === 'right' ? pw + PANEL_GAP : 0)) / source.width,
        (height - (side === 'below' ? ph + PANEL_GAP : 0)) / source.height);
      if (!best || css > best.css) best = { side, css, pw, ph };
    }
    panel.dataset.side = best.side;
    roomForOptions(best.side, height);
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

    const same = (a, b) => a && a.left === b.left && a.top === b.top && a.width === b.width && a.height === b.height;
    const changed = canvas.width !== w || canvas.height !== h || view.factor !== factor || !same(view.source, source);
    Object.assign(view, {
      source, factor, kx: w / source.width, ky: h / source.height, css: cssW / source.width, side: best.side, viewport: [width, height, dpr],
    });
    view.set = pictureSetFor(factor);
    if (canvas.width !== w) canvas.width = w;
    if (canvas.height !== h) canvas.height = h;
    root.classList.add('laid-out');
    placeOverCanvas();
    if (changed) repaintAll();
    if (picturesWanted && ![...completeSets].some((set) => set >= view.set)) loadWanted().then(repaintAll);
  }

  // The options may take the viewport's height beside the console (less the
  // view controls above them), and below it at most half of it; beyond that
  // they scroll.
  function roomForOptions(side, height) {
    if ($('options').hidden) return; // opening them lays the stage out again
    const above = $('views').offsetHeight + (parseFloat(getComputedStyle(panel).rowGap) || 0);
    $('options').style.maxHeight = `${Math.max(120, side === 'right' ? height - above : Math.floor(height / 2))}px`;
  }

  // The PAUSED mark and the player's messages lie over the screen window
  // (over the middle and the top of the canvas in the screen-only view),
  // drawn by the page, never on the LCD's segments.
  function placeOverCanvas() {
    const screen = elementRect('Im_BaseSchermo');
    const { source: src, css } = view;
    const left = parseFloat(canvas.style.left) + (screen.left - src.left) * css;
    const top = parseFloat(canvas.style.top) + (screen.top - src.top) * css;
    for (const mark of [$('paused-mark'), $('player-status')]) {
      Object.assign(mark.style, { left: `${left}px`, top: `${top}px`, width: `${screen.width * css}px` });
    }
    $('paused-mark').style.height = `${screen.height * css}px`;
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

  // kind: press, move or release; button: left, middle or right (the
  // catalogue's names of the codes the core takes).
  const BUTTON_NAMES = ['left', 'middle', 'right']; // by a pointer event's button
  const mouseHeld = new Set(); // the buttons whose press the console got
  const letGo = new Set(); // the buttons the page let go of on its own (a pause)
  function mouseAt(kind, x, y, button) {
    // Paused, the console takes nothing (pausing let go of what it held),
    // but its menu still opens where a right release on the window would
    // open it.
    if (paused()) {
      const onWindow = x >= 0 && y >= 0 && x < catalogue.width && y < catalogue.height;
      if (kind === 'release' && !letGo.delete(button) && button === 'right' && onWindow) openMenu(lastPointer.x, lastPointer.y);
      return;
    }
    if (kind === 'press') {
      mouseHeld.add(button);
      letGo.delete(button);
    }
    if (kind === 'release') {
      mouseHeld.delete(button);
      if (letGo.delete(button)) return; // the console had its release already
    }
    const k = code('mouse', kind);
    const b = code('button', button);
    stats.lastMouse = [k, x, y, b];
    stats.mouseEvents++;
    feed(() => core._mb_mouse(k, x, y, b));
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
    mouseAt(down ? 'press' : 'release', p.x, p.y, BUTTON_NAMES[event.button]);
    updatePointerLook(p);
  }

  // Until PLAY (and while switched off or paused) the console takes no input.
  const inPlay = () => core && (active === 'console' || active === 'about');
  const takesInput = () => inPlay() && !paused();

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

  // Keys to the console: not while paused (pausing let go of those held).
  function pressKey(vk) {
    if (paused()) return;
    heldKeys.add(vk);
    feed(() => core._mb_key(1, vk));
  }
  function releaseKey(vk) {
    heldKeys.delete(vk);
    if (!paused()) feed(() => core._mb_key(0, vk));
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
    mouseAt('press', x, y, 'left');
    return () => mouseAt('release', x, y, 'left');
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
        mouseAt('press', gesture.point.x, gesture.point.y, 'right');
        mouseAt('release', gesture.point.x, gesture.point.y, 'right');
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
        mouseAt('press', gesture.point.x, gesture.point.y, 'left');
        mouseAt('release', gesture.point.x, gesture.point.y, 'left');
      }
    }
  }

  // Paused, a pointer still goes through here: only the menu opens.
  canvas.addEventListener('pointerdown', (event) => {
    event.preventDefault();
    if (!inPlay()) return;
    closeMenu();
    canvas.focus();
    canvas.setPointerCapture(event.pointerId);
    if (event.pointerType === 'mouse') pointerButton(event, true);
    else touchStart(event);
  });
  canvas.addEventListener('pointerup', (event) => {
    event.preventDefault();
    if (event.pointerType !== 'mouse') touchEnd(event, false);
    else if (takesInput() || paused()) pointerButton(event, false);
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
    mouseAt('move', p.x, p.y, 'left');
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
  // Keys: virtual-key codes. Every key-down and key-up goes to the console,
  // whose menu takes the key-downs of its shortcut keys and chooses their
  // item (the console's "choose" lines); their key-ups reach its key handler
  // as every key's do. The browser's key repeat gives the held key's repeated
  // key-downs. Beside that the player's keys act, and still reach the console
  // as any key does: the views, the options, pause, sound off, the save
  // states and, when turned on, the console's buttons.

  let active = 'splash'; // which in-page window has the keys: splash, console, about
  const heldKeys = new Set();

  function virtualKey(event) {
    return event.keyCode || 0;
  }

  const menuItemOfKey = (vk) => (catalogue ? catalogue.menu.find((m) => m.key === vk) : undefined);
  // The key of an item in the open menu: the letter after '&' in its caption.
  const accessKeyOf = (caption) => {
    const letter = /&(\w)/.exec(caption);
    return letter ? letter[1].toUpperCase().charCodeAt(0) : null;
  };

  // A key the panel asked for (to set a button's key): it takes the next
  // key-down, which goes nowhere else.
  let keyCapture = null;

  document.addEventListener('keydown', (event) => {
    const vk = virtualKey(event);
    if (keyCapture) {
      event.preventDefault();
      if (!event.repeat) keyCapture(vk);
      return;
    }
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
      if (vk === 27) {
        closeMenu(); // Esc closes an open menu, as every menu's does
      } else {
        const item = catalogue.menu.find((m) => m.key === vk || accessKeyOf(m.caption) === vk);
        if (item) chooseMenu(item.action);
      }
      return;
    }
    if (active !== 'console' || !core) return;
    const act = event.repeat ? null : PLAYER_KEYS[vk];
    if (PLAYER_KEYS[vk] || buttonOfKey(vk)) event.preventDefault();
    // The key that ends a pause acts before the key reaches the console;
    // every other one after it (a pause then lets go of that key too).
    if (act === togglePause && paused()) {
      togglePause();
      keyDown(event, vk);
    } else {
      keyDown(event, vk);
      if (act) act();
    }
  });

  function keyDown(event, vk) {
    const menuKey = menuItemOfKey(vk) !== undefined;
    // Space scrolls nothing, but still presses a focused control of the panel.
    const onPanel = event.target instanceof Element && event.target.closest('#panel');
    if (menuKey || vk === 37 || vk === 39 || (vk === 32 && !onPanel) || vk === 38 || vk === 40) event.preventDefault();
    // Paused, only the menu's keys act: the console's menu takes them.
    if (paused() && !menuKey) return;
    heldKeys.add(vk);
    choicesIgnored = event.repeat;
    feed(() => core._mb_key(1, vk));
    choicesIgnored = false;
    if (!event.repeat) pressButtonKey(vk);
  }

  document.addEventListener('keyup', (event) => {
    const vk = virtualKey(event);
    heldKeys.delete(vk);
    if (!errorBox && active === 'console' && core) {
      if (menuItemOfKey(vk) !== undefined || vk === 37 || vk === 39) event.preventDefault();
      if (!paused()) feed(() => core._mb_key(0, vk));
    }
    releaseButtonKey(vk);
  });

  // A background tab's timeout may come late or not at all. The page pauses
  // while hidden (unless the player turned that off); otherwise on coming
  // back the console catches up at once (periods missed fire once, in phase).
  // Hidden or closed, the page keeps the game for the next visit when the
  // player asked for that.
  document.addEventListener('visibilitychange', () => {
    if (options.autoPause) setPaused('hidden', document.hidden);
    else if (!document.hidden) feed(() => {});
    if (document.hidden) keepForResume();
  });
  window.addEventListener('pagehide', () => keepForResume());

  // A key held while the page loses the keyboard never sends its key-up.
  window.addEventListener('blur', () => {
    const held = [...heldKeys];
    heldKeys.clear();
    if (!paused()) held.forEach((vk) => feed(() => core._mb_key(0, vk)));
    [...buttonKeysHeld.keys()].forEach(releaseButtonKey);
  });

  // ---------------------------------------------------------------------------
  // The player's layer: options, pause, sound off and volume, keys and a
  // gamepad for the console's buttons, faint segments, save states. By
  // default it delivers nothing and changes nothing the console does.

  // The console's buttons, as the screen-only view's pad names them, each
  // with its default key (data-key).
  const BUTTONS = [...pad.querySelectorAll('button[data-key]')].map((b) => ({
    control: b.dataset.control, label: b.textContent.trim(), key: b.dataset.key.charCodeAt(0),
  }));
  // The standard gamepad's buttons the player can map, by their index, and
  // the console's button each presses at first.
  const PAD_BUTTONS = [[0, 'A'], [1, 'B'], [2, 'X'], [3, 'Y'], [9, 'Start'], [4, 'LB'], [5, 'RB']];
  const PAD_DEFAULTS = { 0: 'Puls_GameA', 1: 'Puls_GameB', 2: 'Puls_Time', 3: 'Puls_ACL', 9: 'Puls_Open', 4: 'Puls_GameA', 5: 'Puls_GameB' };

  const PLAYER_KEYS = {
    80: togglePause, // P
    19: togglePause, // Pause
    77: () => setOption('sound', !options.sound), // M
    116: () => saveSlot(options.slot), // F5
    117: () => restoreSlot(options.slot), // F6
  };
  const OPTIONS_KEY = 120; // F9
  VIEW_KEYS[OPTIONS_KEY] = () => toggleOptions();

  // Keys a button cannot take: the console's own (its arrows, its menu's),
  // the player's other keys, and those that move about the page.
  function keyRefusal(vk) {
    if (vk === 37 || vk === 39) return 'the arrow keys move the juggler';
    if (menuItemOfKey(vk)) return 'it is a key of the menu';
    if (PLAYER_KEYS[vk] || VIEW_KEYS[vk]) return 'it is a key of the page';
    if ([9, 13, 16, 17, 18, 20, 32, 91, 92, 93].includes(vk) || vk <= 0) return 'it moves about the page';
    return '';
  }

  function defaultOptions() {
    return {
      autoPause: true, // pause while the tab is hidden
      sound: true,
      volume: 100, // 0..100
      faint: false, // faint unlit segments
      buttonKeys: false, // keys for the console's buttons
      keys: Object.fromEntries(BUTTONS.map((b) => [b.control, b.key])),
      pad: false,
      padButtons: Object.assign({}, PAD_DEFAULTS),
      slot: 1, // 1..3
      resume: false, // resume the last game at the next visit
    };
  }
  let options = defaultOptions();

  // The store's keys of the page's own values: under the settings' names, in
  // a group of their own, so never taken for a best score.
  const pageKey = (name) => `${catalogue.store.organisation}/${catalogue.store.application}/Page/${name}`;
  const OPTIONS_NAME = 'Options';
  const RESUME_NAME = 'Resume';
  const slotName = (n) => `Slot${n}`;

  // The options as stored: a value that is not an object of them gives the
  // defaults, and each option that is not one a player can set keeps its
  // default. Nothing else in the store is touched.
  function readOptions() {
    const o = defaultOptions();
    let stored = null;
    try {
      stored = JSON.parse(storeServices.storeGet(pageKey(OPTIONS_NAME)));
    } catch (e) {
      stored = null;
    }
    if (!stored || typeof stored !== 'object' || Array.isArray(stored)) return o;
    for (const name of ['autoPause', 'sound', 'faint', 'buttonKeys', 'pad', 'resume']) {
      if (typeof stored[name] === 'boolean') o[name] = stored[name];
    }
    if (Number.isInteger(stored.volume) && stored.volume >= 0 && stored.volume <= 100) o.volume = stored.volume;
    if ([1, 2, 3].includes(stored.slot)) o.slot = stored.slot;
    if (stored.keys && typeof stored.keys === 'object') {
      const keys = Object.assign({}, o.keys);
      for (const b of BUTTONS) {
        const vk = stored.keys[b.control];
        if (Number.isInteger(vk) && !keyRefusal(vk)) keys[b.control] = vk;
      }
      // Two buttons on one key: the keys as they were at first.
      if (new Set(Object.values(keys)).size === BUTTONS.length) o.keys = keys;
    }
    if (stored.padButtons && typeof stored.padButtons === 'object') {
      for (const [index] of PAD_BUTTONS) {
        const control = stored.padButtons[index];
        if (control === null || BUTTONS.some((b) => b.control === control)) o.padButtons[index] = control;
      }
    }
    return o;
  }

  function keepOptions() {
    if (!storeServices.storeSet(pageKey(OPTIONS_NAME), JSON.stringify(options))) {
      tell('The options could not be kept: the browser refused to store them.');
    }
  }

  const listeners = [];
  const changed = () => listeners.forEach((listener) => listener());

  // Sets an option the player chose, keeps it and applies it.
  function setOption(name, value) {
    options[name] = value;
    keepOptions();
    switch (name) {
      case 'sound':
      case 'volume':
        applyVolume();
        break;
      case 'faint':
        repaintAll();
        break;
      case 'autoPause':
        setPaused('hidden', value && document.hidden);
        break;
      case 'buttonKeys':
        if (!value) [...buttonKeysHeld.keys()].forEach(releaseButtonKey);
        break;
      case 'pad':
        if (value) watchPads();
        else letGoOfPads(false);
        break;
      case 'resume':
        if (!value) storeServices.storeRemove(pageKey(RESUME_NAME));
        break;
    }
    changed();
  }

  // A button's key: '' when set, else why not. A key another button had
  // goes to that button's old key.
  function setButtonKey(control, vk) {
    const refusal = keyRefusal(vk);
    if (refusal) return `${keyName(vk)} cannot press a button: ${refusal}.`;
    const keys = Object.assign({}, options.keys);
    const other = Object.keys(keys).find((c) => keys[c] === vk && c !== control);
    if (other) keys[other] = keys[control];
    keys[control] = vk;
    [...buttonKeysHeld.keys()].forEach(releaseButtonKey);
    setOption('keys', keys);
    return '';
  }

  function setPadButton(index, control) {
    letGoOfPads(false);
    setOption('padButtons', Object.assign({}, options.padButtons, { [index]: control }));
    watchPads();
  }

  // The name a key is shown by.
  const KEY_NAMES = { 8: 'Backspace', 9: 'Tab', 13: 'Enter', 19: 'Pause', 27: 'Esc', 32: 'Space', 33: 'Page Up', 34: 'Page Down',
    35: 'End', 36: 'Home', 37: 'Left', 38: 'Up', 39: 'Right', 40: 'Down', 45: 'Insert', 46: 'Delete',
    186: ';', 187: '=', 188: ',', 189: '-', 190: '.', 191: '/', 192: '`', 219: '[', 220: '\\', 221: ']', 222: "'" };
  function keyName(vk) {
    if (KEY_NAMES[vk]) return KEY_NAMES[vk];
    if (vk >= 112 && vk <= 135) return `F${vk - 111}`;
    if ((vk >= 48 && vk <= 57) || (vk >= 65 && vk <= 90)) return String.fromCharCode(vk);
    if (vk >= 96 && vk <= 105) return `Num ${vk - 96}`;
    return `Key ${vk}`;
  }

  // What the player's layer tells the player: over the screen for a while,
  // and in the panel.
  let statusTimer = null;
  let lastMessage = '';
  function tell(text) {
    stats.messages.push(text);
    lastMessage = text;
    const status = $('player-status');
    status.textContent = text;
    status.hidden = false;
    if (statusTimer !== null) clearTimeout(statusTimer);
    statusTimer = setTimeout(() => {
      statusTimer = null;
      status.hidden = true;
    }, 4000);
    changed();
  }

  // --- Pause ------------------------------------------------------------------
  // Paused, the console's time stands and its sounds hold where they are; it
  // takes no mouse, arrow or button input (its menu's keys, the views, the
  // options and the end of the pause still work), and the page sets no
  // timeout and asks for no frame. Pausing lets go of everything the console
  // holds, as losing the keyboard does: the keys, the buttons, a finger.

  const pausedBy = new Set(); // 'player', 'hidden'
  function paused() {
    return pausedBy.size > 0;
  }
  function togglePause() {
    setPaused('player', !pausedBy.has('player'));
  }

  function setPaused(reason, on) {
    const before = paused();
    const after = on || [...pausedBy].some((r) => r !== reason);
    if (after && !before) {
      feed(() => {}); // the console up to now
      letGoOfEverything();
      pausedAt = consoleTime();
      if (wakeUp !== null) clearTimeout(wakeUp);
      wakeUp = null;
      holdSounds(true);
      stopPads();
    }
    if (on) pausedBy.add(reason);
    else pausedBy.delete(reason);
    if (before && !after) {
      startedAt = performance.now() - pausedAt;
      pausedAt = null;
      holdSounds(false);
      sleepUntilDue();
      watchPads();
    }
    showPaused();
    if (before !== after) changed();
  }

  function showPaused() {
    $('paused-mark').hidden = !(paused() && running() && active !== 'off');
  }

  function letGoOfEverything() {
    const held = [...heldKeys];
    heldKeys.clear();
    held.forEach((vk) => feed(() => core._mb_key(0, vk)));
    [...buttonKeysHeld.keys()].forEach(releaseButtonKey);
    padPresses.forEach((press) => {
      press.button.classList.remove('held');
      press.release();
    });
    padPresses.clear();
    touches.forEach((gesture) => {
      if (gesture.timer !== null) clearTimeout(gesture.timer);
      gesture.timer = null;
      if (gesture.release) gesture.release();
      gesture.release = null;
    });
    letGoOfPads(true);
    // The mouse: the left button lets go where the console saw it last, the
    // others off the window, where their release opens no menu; the
    // browser's own release of them comes later and is not passed on.
    const [, x, y] = stats.lastMouse || [0, 0, 0];
    for (const button of [...mouseHeld]) {
      if (button === 'left') mouseAt('release', x, y, button);
      else mouseAt('release', -1, -1, button);
      letGo.add(button);
    }
  }

  // --- Keys for the console's buttons ---------------------------------------------
  // When turned on, a button's key presses it as a left press at its centre
  // would, and its release lets it go; a repeated key-down presses nothing.

  const buttonKeysHeld = new Map(); // vk -> what lets the button go
  const buttonOfKey = (vk) => (options.buttonKeys ? Object.keys(options.keys).find((c) => options.keys[c] === vk) : undefined);

  function pressButtonKey(vk) {
    const control = buttonOfKey(vk);
    if (!control || buttonKeysHeld.has(vk) || !takesInput()) return;
    buttonKeysHeld.set(vk, pressControl(control));
  }

  function releaseButtonKey(vk) {
    const release = buttonKeysHeld.get(vk);
    if (!release) return;
    buttonKeysHeld.delete(vk);
    release();
  }

  // --- A gamepad --------------------------------------------------------------------
  // Read in animation frames only while the player turned it on, a pad is
  // connected and the console is not paused: with no pad nothing polls. The
  // d-pad and the left stick act as the arrow keys (down on entering, up on
  // leaving); the mapped buttons press the console's buttons. What a pause
  // let go of waits until the pad lets go of it too.

  const DPAD = { left: 14, right: 15 }; // the standard mapping's d-pad buttons
  // The left stick's dead zone: a side is entered beyond STICK_IN and left
  // within STICK_OUT, so a stick held near the edge does not flicker.
  const STICK_IN = 0.5;
  const STICK_OUT = 0.4;
  let padFrame = 0;
  const padHeld = new Map(); // input (a control's name) -> what lets it go
  const padSpent = new Set();

  const gamepads = () => [...(navigator.getGamepads ? navigator.getGamepads() : [])].filter((p) => p && p.connected);

  function watchPads() {
    if (padFrame || !options.pad || paused() || !gamepads().length) return;
    padFrame = requestAnimationFrame(readPads);
  }

  function stopPads() {
    if (padFrame) cancelAnimationFrame(padFrame);
    padFrame = 0;
  }

  // Lets go of what the pads hold; spent, until the pads let go of it.
  function letGoOfPads(spent) {
    padHeld.forEach((release, input) => {
      release();
      if (spent) padSpent.add(input);
    });
    padHeld.clear();
    if (!spent) padSpent.clear();
  }

  function readPads() {
    padFrame = 0;
    stats.padFrames++;
    const pressed = new Set();
    for (const p of gamepads()) {
      const down = (index) => !!(p.buttons[index] && p.buttons[index].pressed);
      const x = p.axes.length ? p.axes[0] : 0;
      const reach = (control) => (padHeld.has(control) || padSpent.has(control) ? STICK_OUT : STICK_IN);
      if (down(DPAD.left) || x < -reach('Sh_Puls_Sx')) pressed.add('Sh_Puls_Sx');
      if (down(DPAD.right) || x > reach('Sh_Puls_Dx')) pressed.add('Sh_Puls_Dx');
      for (const [index] of PAD_BUTTONS) {
        if (options.padButtons[index] && down(index)) pressed.add(options.padButtons[index]);
      }
    }
    padHeld.forEach((release, input) => {
      if (pressed.has(input)) return;
      padHeld.delete(input);
      release();
    });
    padSpent.forEach((input) => pressed.has(input) || padSpent.delete(input));
    for (const input of pressed) {
      if (!padHeld.has(input) && !padSpent.has(input) && takesInput()) padHeld.set(input, pressControl(input));
    }
    watchPads();
  }

  window.addEventListener('gamepadconnected', () => watchPads());
  // A pad gone lets go of what it held (read once more without it).
  window.addEventListener('gamepaddisconnected', () => {
    if (options.pad && !paused()) {
      stopPads();
      readPads();
    }
  });

  // --- Save states ------------------------------------------------------------------
  // The console's whole state as the core gives it, kept as base64 text in a
  // slot of the store. The core refuses a state of another format version
  // or a damaged one with the reason, and then nothing of it is applied.

  // The console's state now, as text; null while it is not on.
  function snapshotText() {
    if (!running()) return null;
    feed(() => {}); // the console up to now
    const size = core._mb_snapshot();
    const bytes = core.HEAPU8.subarray(core._mb_snapshot_bytes(), core._mb_snapshot_bytes() + size);
    let binary = '';
    for (let i = 0; i < bytes.length; i += 0x8000) binary += String.fromCharCode(...bytes.subarray(i, i + 0x8000));
    return btoa(binary);
  }

  // Restores the state in a text: '' when done, else why it was refused.
  function restoreText(text) {
    let binary;
    try {
      binary = atob(text);
    } catch (e) {
      return 'it is damaged: it is not the text of a saved state';
    }
    // The console lets go of what it held before its state is replaced.
    letGoOfEverything();
    const at = core._malloc(Math.max(1, binary.length));
    for (let i = 0; i < binary.length; ++i) core.HEAPU8[at + i] = binary.charCodeAt(i);
    const refusal = core.UTF8ToString(core._mb_restore(at, binary.length));
    core._free(at);
    if (refusal) return refusal;
    // The console's time goes on from the state's.
    const now = core._mb_now();
    if (paused()) pausedAt = now;
    else startedAt = performance.now() - now;
    takeChanges();
    repaintAll();
    sleepUntilDue();
    showPaused();
    return '';
  }

  // A console the player plays (after PLAY, switched on).
  const consoleOn = () => running() && (active === 'console' || active === 'about');

  function saveSlot(n) {
    if (!consoleOn()) return;
    if (storeServices.storeSet(pageKey(slotName(n)), snapshotText())) tell(`Saved in slot ${n}.`);
    else tell(`Slot ${n} could not be kept: the browser refused to store it.`);
  }

  function restoreSlot(n) {
    if (!consoleOn()) return;
    const text = storeServices.storeGet(pageKey(slotName(n)));
    if (text === null) {
      tell(`Slot ${n} is empty.`);
      return;
    }
    const refusal = restoreText(text);
    tell(refusal ? `Slot ${n} was not restored: ${refusal}.` : `Restored slot ${n}.`);
  }

  const slotFilled = (n) => catalogue !== null && storeServices.storeGet(pageKey(slotName(n))) !== null;

  // The game kept when the page is hidden or closed, for the next visit.
  function keepForResume() {
    if (!options.resume || !consoleOn()) return;
    storeServices.storeSet(pageKey(RESUME_NAME), snapshotText());
  }

  // At PLAY: the game kept at the last visit, if the player asked for that.
  // It comes back paused, as the desktop's does: the player goes on when
  // ready.
  function resumeLastGame() {
    if (!options.resume) return;
    const text = storeServices.storeGet(pageKey(RESUME_NAME));
    if (text === null) return;
    const refusal = restoreText(text);
    if (refusal) {
      storeServices.storeRemove(pageKey(RESUME_NAME));
      tell(`The last game could not be resumed: ${refusal}.`);
      return;
    }
    setPaused('player', true);
    tell('The last game is back, paused: P goes on.');
  }

  // --- The options panel ------------------------------------------------------------
  // Its code (options_panel.js) comes after the console is ready, or at once
  // when F9 or its control asks for it earlier.

  let panelLoad = null;
  function loadPanel() {
    if (!panelLoad) {
      panelLoad = new Promise((resolve, reject) => {
        const script = document.createElement('script');
        script.src = siteFile('options_panel.js');
        script.onload = () => (window.mombaroOptionsPanel ? resolve(window.mombaroOptionsPanel) : reject(new Error('no panel')));
        script.onerror = () => reject(new Error('options_panel.js could not be loaded'));
        document.head.appendChild(script);
      }).catch((e) => {
        panelLoad = null;
        throw e;
      });
    }
    return panelLoad;
  }

  function toggleOptions() {
    loadPanel().then((panel) => panel.toggle(), () => tell('The options could not be loaded.'));
  }
  $('view-options').addEventListener('click', toggleOptions);

  // What the panel (and the browser tests) use.
  window.mombaroPlayer = {
    options: () => JSON.parse(JSON.stringify(options)),
    setOption,
    setButtonKey,
    setPadButton,
    buttons: BUTTONS,
    padButtons: PAD_BUTTONS,
    keyName,
    keyRefusal,
    paused,
    togglePause,
    save: () => saveSlot(options.slot),
    restore: () => restoreSlot(options.slot),
    slotFilled,
    consoleOn,
    lastMessage: () => lastMessage,
    // The next key-down goes to take(vk) instead of anywhere else; null stops.
    captureKey(take) {
      keyCapture = take;
    },
    onChange: (listener) => listeners.push(listener),
    relayout: () => fit(),
    now: () => (running() ? core._mb_now() : 0),
    nextDue: () => (running() ? core._mb_next_due() : -1),
    consoleTime: () => consoleTime(),
    // The console brought up to the page's clock now, as a due timer would.
    catchUp: () => feed(() => {}),
    polling: () => padFrame !== 0,
    // Whether the page waits on a timeout for the console's next timer.
    sleeping: () => wakeUp !== null,
  };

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

  // The document of a menu item, as the catalogue's menu names it: a path
  // beside the page, or none.
  function documentOf(action) {
    const item = catalogue.menu.find((m) => m.action === action);
    return item ? item.target : '';
  }

  // The menu's captions and shortcut keys, from the catalogue: the item's
  // access key ('&' in its caption) underlined.
  function labelMenu() {
    for (const item of catalogue.menu) {
      const entry = $('PM_Menu').querySelector(`[data-action="${item.action}"]`);
      if (!entry) continue;
      const caption = document.createElement('span');
      const [before, after] = item.caption.split(/&(.*)/s);
      caption.append(before);
      if (after !== undefined) {
        const access = document.createElement('u');
        access.textContent = after[0] || '';
        caption.append(access, after.slice(1));
      }
      const key = document.createElement('span');
      key.className = 'key';
      key.textContent = keyName(item.key);
      entry.replaceChildren(caption, key);
    }
  }

  // Opened at once, inside the key press or click: a browser lets a page
  // open a window only there.
  function openDocument(action) {
    const target = documentOf(action);
    if (target) window.open(target, '_blank', 'noopener');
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

  // The program ends: a pause of the player's ends with it.
  function switchOff() {
    setPaused('player', false);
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
    showPaused();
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
    resumeLastGame();
    canvas.focus();
  });

  // ---------------------------------------------------------------------------
  // Start-up.

  // The catalogue the core wrote: the elements and every fact the page
  // shares with the program.
  let firstSegment = -1; // the first LCD segment in painting order
  function useCatalogue(known) {
    catalogue = known;
    firstSegment = catalogue.elements.findIndex((e) => e.segment);
  }

  // What the first picture can do without, taken right after it: the
  // player's options, from the store the catalogue names (a faint segment
  // drawn from them is drawn at once), and the menu's captions.
  function afterFirstPicture() {
    options = readOptions();
    if (options.faint) repaintAll();
    labelMenu();
    if (options.autoPause && document.hidden) setPaused('hidden', true);
  }

  // How long after the page was asked for the About box may wait for the
  // console's first picture, to come in the same frame.
  const SPLASH_WAIT_MS = 250;

  // Resolves once the browser has shown what is drawn: after its next frame
  // (a hidden page draws none, so a short timeout stands in for it).
  const afterNextFrame = () => new Promise((resolve) => {
    requestAnimationFrame(() => setTimeout(resolve, 0));
    setTimeout(resolve, 100);
  });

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

    // The first picture needs the catalogue (written by the core at build
    // time) and the pictures shown at start: the case, the cover, the
    // buttons. start.js has asked for both and decodes the pictures as they
    // come. Until they are painted the page starts nothing else, which would
    // only compete with them; the About box is shown with them, and the
    // browser shows that frame before the page goes on. Where the network
    // keeps them longer, the About box does not wait for them.
    const { catalogue: catalogueLoaded, first } = window.mombaroStart;
    const splashAtTheLatest = setTimeout(showSplash, Math.max(0, SPLASH_WAIT_MS - performance.now()));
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
    clearTimeout(splashAtTheLatest);
    showSplash();
    await afterNextFrame();
    if (catalogue) afterFirstPicture();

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
      afterFirstPicture();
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
    watchPads();
    loadPanel().catch(() => {});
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
    // Every element's flag (1 shown) and the four digits, as one text.
    screen: () => `${catalogue.elements.map((e, id) => (visible(id) ? 1 : 0)).join('')} ${window.mombaroView.digits().join(',')}`,
    elementAt: (x, y) => elementName(core._mb_element_under(x, y)),
    repaintAll,
  };

  main().catch((e) => showNotice(`The simulator could not start: ${e.message || e}`));
})();
