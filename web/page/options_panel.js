// The player's options beside the console: pause, sound, faint segments,
// keys and a gamepad for the console's buttons, save states. Loaded by
// page.js once the console is ready (or when first asked for), it only
// shows the options and hands the player's choices to page.js
// (window.mombaroPlayer), which keeps and applies them. Every control is a
// button, a slider or a list: reachable by Tab, pressed by Enter or Space,
// and large enough for a finger.
'use strict';

(function () {
  const player = window.mombaroPlayer;
  const section = document.getElementById('options');
  const toggle = document.getElementById('view-options');
  let built = false;
  const views = {}; // name -> the function that shows it anew

  function element(tag, attributes = {}, ...children) {
    const e = document.createElement(tag);
    for (const [name, value] of Object.entries(attributes)) {
      if (name === 'on') Object.entries(value).forEach(([type, listener]) => e.addEventListener(type, listener));
      else if (name === 'text') e.textContent = value;
      else e.setAttribute(name, value);
    }
    e.append(...children);
    return e;
  }

  // A button that is on or off (aria-pressed), showing an option.
  function switchButton(name, label, title, isOn, flip) {
    const button = element('button', { type: 'button', class: 'switch', 'data-option': name, title, on: { click: flip } }, label);
    views[name] = () => button.setAttribute('aria-pressed', String(isOn()));
    return button;
  }

  const optionSwitch = (name, label, title) =>
    switchButton(name, label, title, () => player.options()[name], () => player.setOption(name, !player.options()[name]));

  function volumeSlider() {
    const slider = element('input', {
      type: 'range', min: '0', max: '100', step: '5', 'aria-label': 'Volume', title: 'Volume (Page Up, Page Down)',
      'data-option': 'volume', on: { input: () => player.setOption('volume', Number(slider.value)) },
    });
    views.volume = () => {
      slider.value = String(player.options().volume);
      slider.disabled = !player.options().sound;
    };
    return element('label', { class: 'volume' }, element('span', { text: 'Volume' }), slider);
  }

  // Slots 1 to 3 (one chosen), save and restore.
  function slots() {
    const group = element('div', { class: 'slots', role: 'radiogroup', 'aria-label': 'Save slot' });
    const buttons = [1, 2, 3].map((n) => {
      const b = element('button', { type: 'button', role: 'radio', 'data-slot': String(n), on: { click: () => player.setOption('slot', n) } });
      group.append(b);
      return b;
    });
    views.slot = () => buttons.forEach((b, i) => {
      const n = i + 1;
      b.setAttribute('aria-checked', String(player.options().slot === n));
      b.textContent = String(n);
      b.title = `Slot ${n}${player.slotFilled(n) ? '' : ' (empty)'}`;
      b.classList.toggle('filled', player.slotFilled(n));
    });
    const save = element('button', { type: 'button', 'data-action': 'save', title: 'Save the game in the slot (F5)', on: { click: () => player.save() } }, 'Save');
    const restore = element('button', { type: 'button', 'data-action': 'restore', title: 'Restore the game from the slot (F6)', on: { click: () => player.restore() } }, 'Restore');
    views.saveRestore = () => {
      const on = player.consoleOn();
      save.disabled = !on;
      restore.disabled = !on || !player.slotFilled(player.options().slot);
    };
    return element('div', { class: 'row' }, group, save, restore);
  }

  // The key of each console button; a press on it waits for the next key.
  function buttonKeys() {
    const list = element('div', { class: 'keys' });
    let waiting = null; // the button waiting for a key
    const stopWaiting = () => {
      player.captureKey(null);
      waiting = null;
      views.keys();
    };
    const rows = player.buttons.map(({ control, label }) => {
      const key = element('button', { type: 'button', 'data-control': control });
      key.addEventListener('click', () => {
        if (waiting === control) {
          stopWaiting();
          return;
        }
        waiting = control;
        views.keys();
        player.captureKey((vk) => {
          // Esc leaves the key as it was.
          const refusal = vk === 27 ? '' : player.setButtonKey(control, vk);
          stopWaiting();
          note.textContent = refusal;
          key.focus();
        });
      });
      list.append(element('span', { text: label }), key);
      return [control, key];
    });
    const note = element('p', { class: 'note', role: 'status' });
    views.keys = () => {
      const keys = player.options().keys;
      for (const [control, key] of rows) {
        key.textContent = waiting === control ? 'Press a key…' : player.keyName(keys[control]);
        key.setAttribute('aria-label', `${player.buttons.find((b) => b.control === control).label}: ${key.textContent}`);
      }
    };
    return element('details', { class: 'mapping' }, element('summary', { text: 'Keys for the buttons' }), list, note);
  }

  // The console button each pad button presses.
  function padButtons() {
    const list = element('div', { class: 'keys' });
    const selects = player.padButtons.map(([index, name]) => {
      const select = element('select', { 'aria-label': `Pad button ${name}`, 'data-pad-button': String(index) },
        element('option', { value: '', text: '(nothing)' }),
        ...player.buttons.map((b) => element('option', { value: b.control, text: b.label })));
      select.addEventListener('change', () => player.setPadButton(index, select.value || null));
      list.append(element('span', { text: name }), select);
      return [index, select];
    });
    views.padButtons = () => {
      const mapped = player.options().padButtons;
      for (const [index, select] of selects) select.value = mapped[index] || '';
    };
    return element('details', { class: 'mapping' }, element('summary', { text: 'Gamepad buttons' }), list);
  }

  function build() {
    const status = element('p', { class: 'status', 'aria-live': 'polite' });
    views.status = () => (status.textContent = player.lastMessage());
    section.append(
      element('div', { class: 'grid' },
        switchButton('pause', 'Pause', 'Pause (P)', () => player.paused(), () => player.togglePause()),
        optionSwitch('autoPause', 'Pause when hidden', 'Pause while the page is hidden'),
        optionSwitch('sound', 'Sound', 'Sound on or off (M)'),
        volumeSlider(),
        optionSwitch('faint', 'Faint segments', 'Show unlit segments faintly, as an LCD does'),
        optionSwitch('resume', 'Resume last game', 'Keep the game when the page is closed, and go on with it at the next PLAY'),
        optionSwitch('buttonKeys', 'Button keys', 'Keys press the console\'s buttons'),
        optionSwitch('pad', 'Gamepad', 'A gamepad plays: left and right, and its buttons')),
      slots(),
      buttonKeys(),
      padButtons(),
      status);
    // Opened or closed, the panel's size changes: the console makes room.
    section.querySelectorAll('details').forEach((d) => d.addEventListener('toggle', () => player.relayout()));
    player.onChange(show);
    built = true;
  }

  function show() {
    if (built) Object.values(views).forEach((view) => view());
  }

  function open() {
    if (!built) build();
    show();
    section.hidden = false;
    toggle.setAttribute('aria-expanded', 'true');
    player.relayout();
    section.querySelector('button').focus();
  }

  function close() {
    const focused = section.contains(document.activeElement);
    player.captureKey(null);
    section.hidden = true;
    toggle.setAttribute('aria-expanded', 'false');
    player.relayout();
    if (focused) document.getElementById('console').focus();
  }

  window.mombaroOptionsPanel = {
    toggle: () => (section.hidden ? open() : close()),
    isOpen: () => !section.hidden,
  };
})();
