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
  const pictures = []; // by element id, at the console's own pixel size
  const detailed = []; // by element id, at twice the size (assets/2x), when shipped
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

  // The 2x pictures are used where the console is shown at an even factor;
  // elsewhere (and for any picture missing there) the 1x ones are scaled.
  let detailOffered = false;
  let detailLoaded = null;
  function loadDetail() {
    if (!detailLoaded) detailLoaded = loadPictures('assets/2x', detailed);
    return detailLoaded;
  }

  // ---------------------------------------------------------------------------
  // The core and its time.

  let core = null;
  let startedAt = 0; // performance.now() at the console's time 0
  let wakeUp = null;
  let wakeDue = 0;

  const consoleTime = () => performance.now() - startedAt;

  let detail = 1; // canvas pixels per console pixel

  // Before the console is made (it waits for the sounds) the screen is the
  // catalogue's starting picture, which is what the new console shows too.
  const running = () => core !== null && core._mb_running() === 1;
  const visible = (id) => (running() ? core._mb_visible(id) === 1 : catalogue.elements[id].starts);

  function repaint(rects) {
    paint.imageSmoothingEnabled = false;
    for (const r of rects) {
      paint.save();
      paint.setTransform(detail, 0, 0, detail, 0, 0);
      paint.beginPath();
      paint.rect(r.left, r.top, r.width, r.height);
      paint.clip();
      paint.fillStyle = '#000';
      paint.fillRect(r.left, r.top, r.width, r.height);
      catalogue.elements.forEach((e, id) => {
        if (e.left >= r.left + r.width || e.top >= r.top + r.height) return;
        if (e.left + e.width <= r.left || e.top + e.height <= r.top) return;
        if (!visible(id)) return;
        let source = id;
        if (e.picture === 'digit') {
          const digit = running() ? core._mb_digit(digitPlaces.indexOf(id) + 1) : -1;
          source = digit < 0 ? -1 : digitPictures[digit];
        }
        const fine = detail === 2 && detailed[source];
        const picture = fine || pictures[source];
        if (!picture) return;
        const w = fine ? picture.width / 2 : picture.width;
        const h = fine ? picture.height / 2 : picture.height;
        paint.drawImage(picture, e.left, e.top, w, h);
      });
      paint.restore();
    }
  }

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
  // Scaling: the console keeps its pixel size and grows by whole factors.

  let scale = 1;
  function fit() {
    scale = Math.max(1, Math.floor(Math.min(window.innerWidth / WIDTH, window.innerHeight / HEIGHT)));
    canvas.style.width = `${WIDTH * scale}px`;
    canvas.style.height = `${HEIGHT * scale}px`;
    if (!catalogue) return;
    const wanted = detailOffered && scale % 2 === 0 ? 2 : 1;
    if (wanted === detail) return;
    const switchTo = () => {
      const now = detailOffered && scale % 2 === 0 ? 2 : 1;
      if (now === detail) return;
      detail = now;
      canvas.width = WIDTH * detail;
      canvas.height = HEIGHT * detail;
      if (core && core._mb_running()) repaint([{ left: 0, top: 0, width: WIDTH, height: HEIGHT }]);
    };
    if (wanted === 2) loadDetail().then(switchTo);
    else switchTo();
  }

  // ---------------------------------------------------------------------------
  // Mouse and touch (touch is the left button), at client coordinates.

  const lastPointer = { x: 0, y: 0 };
  const buttonBits = [1, 4, 2]; // pointer button 0 left, 1 middle, 2 right -> bits of buttons

  function clientPoint(event) {
    const box = canvas.getBoundingClientRect();
    return {
      x: Math.floor((event.clientX - box.left) / scale),
      y: Math.floor((event.clientY - box.top) / scale),
    };
  }

  function updatePointerLook(p) {
    const id = core._mb_element_at(p.x, p.y);
    const e = id >= 0 ? catalogue.elements[id] : null;
    canvas.style.cursor = e ? e.cursor : 'default';
    canvas.title = e ? e.hint : '';
  }

  function pointerButton(event, down) {
    if (event.button < 0 || event.button > 2) return;
    const p = clientPoint(event);
    lastPointer.x = event.clientX;
    lastPointer.y = event.clientY;
    activate('console');
    feed(() => core._mb_mouse(down ? 0 : 2, p.x, p.y, event.button));
    updatePointerLook(p);
  }

  // Until PLAY (and while switched off) the console takes no input.
  const takesInput = () => core && (active === 'console' || active === 'about');

  canvas.addEventListener('pointerdown', (event) => {
    event.preventDefault();
    if (!takesInput()) return;
    closeMenu();
    canvas.focus();
    canvas.setPointerCapture(event.pointerId);
    pointerButton(event, true);
  });
  canvas.addEventListener('pointerup', (event) => {
    event.preventDefault();
    if (!takesInput()) return;
    pointerButton(event, false);
  });
  canvas.addEventListener('pointermove', (event) => {
    if (!takesInput()) return;
    // A button pressed or released while another is held comes as a move.
    if (event.button >= 0 && event.button <= 2) {
      pointerButton(event, (event.buttons & buttonBits[event.button]) !== 0);
      return;
    }
    const p = clientPoint(event);
    feed(() => core._mb_mouse(1, p.x, p.y, 0));
    updatePointerLook(p);
  });
  canvas.addEventListener('contextmenu', (event) => event.preventDefault());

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
    if (vk === 37 || vk === 39 || vk === 32 || vk === 38 || vk === 40) event.preventDefault();
    heldKeys.add(vk);
    feed(() => core._mb_key(1, vk));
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
    paint.fillRect(0, 0, WIDTH, HEIGHT);
    $('about').hidden = true;
    $('off').hidden = false;
    activate('off');
  }

  $('switch-on').addEventListener('click', () => {
    $('off').hidden = true;
    startConsole();
    activate('console');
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
    let firstMissing = [];
    const paintFirst = async (bundled) => {
      firstMissing = await loadPictures('assets', pictures, [bundled], (e) => e.starts);
      stats.firstPicturesDecoded = performance.now();
      fit();
      repaint([{ left: 0, top: 0, width: WIDTH, height: HEIGHT }]);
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
    const rest = fetchBundle(siteFile('assets/pictures.bin'));
    const scales = fetch(siteFile('assets/scales.json')).then((r) => (r.ok ? r.json() : [1])).catch(() => [1]);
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
    const bundles = [await first, await rest];
    if (!catalogue) {
      useCatalogue(JSON.parse(core.UTF8ToString(core._mb_catalogue())));
      await paintFirst(bundles[0]);
    }
    const missing = firstMissing.concat(await loadPictures('assets', pictures, bundles));
    stats.picturesReady = performance.now();
    if (missing.length) showNotice(`Some pictures could not be loaded: ${missing.sort().join(', ')}.`);
    detailOffered = (await scales).includes(2);
    fit();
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

  main().catch((e) => showNotice(`The simulator could not start: ${e.message || e}`));
})();
