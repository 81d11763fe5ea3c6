// A small DevTools-protocol client for headless Chromium, over the browser's
// debugging pipe (file descriptors 3 and 4): no network port, no packages;
// and the server of the page the browser is pointed at.
'use strict';
const { spawn } = require('child_process');
const fs = require('fs');
const os = require('os');
const path = require('path');

const CHROMIUM = process.env.CHROMIUM || '/usr/bin/chromium';

class Browser {
  static launch(extraArgs = []) {
    const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'mombaro-chromium-'));
    const args = [
      '--headless', '--no-sandbox', '--disable-gpu', '--disable-quic', '--no-first-run',
      '--disable-background-networking', '--disable-component-update', '--disable-sync',
      `--user-data-dir=${profile}`, '--remote-debugging-pipe', '--autoplay-policy=no-user-gesture-required',
      '--window-size=800,700', ...extraArgs, 'about:blank',
    ];
    const child = spawn(CHROMIUM, args, { stdio: ['ignore', 'ignore', 'pipe', 'pipe', 'pipe'] });
    child.stderr.on('data', () => {}); // chromium's own chatter
    return new Browser(child, profile);
  }

  constructor(child, profile) {
    this.child = child;
    this.profile = profile;
    this.nextId = 1;
    this.pending = new Map();
    this.listeners = [];
    this.exited = new Promise((resolve) => child.on('exit', resolve));
    let buffered = '';
    child.stdio[4].on('data', (chunk) => {
      buffered += chunk.toString('utf8');
      let end;
      while ((end = buffered.indexOf('\0')) >= 0) {
        const message = JSON.parse(buffered.slice(0, end));
        buffered = buffered.slice(end + 1);
        if (message.id && this.pending.has(message.id)) {
          const { resolve, reject, method } = this.pending.get(message.id);
          this.pending.delete(message.id);
          if (message.error) reject(new Error(`${method}: ${message.error.message}`));
          else resolve(message.result);
        } else if (message.method) {
          for (const listener of this.listeners) listener(message);
        }
      }
    });
  }

  send(method, params = {}, sessionId = undefined) {
    const id = this.nextId++;
    const message = { id, method, params };
    if (sessionId) message.sessionId = sessionId;
    return new Promise((resolve, reject) => {
      this.pending.set(id, { resolve, reject, method });
      this.child.stdio[3].write(JSON.stringify(message) + '\0');
    });
  }

  on(listener) {
    this.listeners.push(listener);
  }

  // A page; in a browser context of its own (made by Target.createBrowserContext:
  // no cache, storage or service worker shared with other pages) when given one.
  async newPage(browserContextId = undefined) {
    const { targetId } = await this.send('Target.createTarget', { url: 'about:blank', browserContextId });
    const { sessionId } = await this.send('Target.attachToTarget', { targetId, flatten: true });
    const page = new Page(this, sessionId);
    await page.send('Page.enable');
    await page.send('Runtime.enable');
    return page;
  }

  async close() {
    try {
      await Promise.race([this.send('Browser.close'), new Promise((r) => setTimeout(r, 5000))]);
    } catch (e) {
      /* already gone */
    }
    await Promise.race([this.exited, new Promise((r) => setTimeout(r, 5000))]);
    if (this.child.exitCode === null) this.child.kill('SIGKILL');
    fs.rmSync(this.profile, { recursive: true, force: true });
  }
}

class Page {
  constructor(browser, sessionId) {
    this.browser = browser;
    this.sessionId = sessionId;
    this.consoleErrors = [];
    browser.on((m) => {
      if (m.sessionId !== sessionId) return;
      if (m.method === 'Runtime.exceptionThrown') this.consoleErrors.push(m.params.exceptionDetails.text);
    });
  }

  send(method, params = {}) {
    return this.browser.send(method, params, this.sessionId);
  }

  async evaluate(expression) {
    const result = await this.send('Runtime.evaluate', { expression, awaitPromise: true, returnByValue: true });
    if (result.exceptionDetails) {
      throw new Error(`${expression}: ${result.exceptionDetails.exception?.description || result.exceptionDetails.text}`);
    }
    return result.result.value;
  }

  // Waits for an expression to be truthy: an observable state, never a fixed
  // time. A page that never answers (a browser error page) fails at the deadline too.
  async waitFor(expression, what, timeoutMs = 60000) {
    const deadline = Date.now() + timeoutMs;
    for (;;) {
      const value = await Promise.race([
        this.evaluate(expression).catch(() => undefined),
        new Promise((r) => setTimeout(r, Math.max(0, deadline - Date.now()) + 10)),
      ]);
      if (value) return value;
      if (Date.now() > deadline) throw new Error(`timed out waiting for ${what || expression}`);
      await new Promise((r) => setTimeout(r, 25));
    }
  }

  async goto(url) {
    await this.send('Page.navigate', { url });
  }

  async mouse(type, x, y, button = 'left', buttons = undefined) {
    const bits = { left: 1, right: 2, middle: 4, none: 0 };
    await this.send('Input.dispatchMouseEvent', {
      type, x, y, button, clickCount: type === 'mouseMoved' ? 0 : 1,
      buttons: buttons !== undefined ? buttons : type === 'mousePressed' ? bits[button] : 0,
    });
  }

  async key(type, keyCode, key, code, autoRepeat = false) {
    await this.send('Input.dispatchKeyEvent', {
      type, windowsVirtualKeyCode: keyCode, nativeVirtualKeyCode: keyCode, key, code, autoRepeat,
    });
  }

  async screenshot(file) {
    const { data } = await this.send('Page.captureScreenshot', { format: 'png' });
    fs.writeFileSync(file, Buffer.from(data, 'base64'));
  }
}

// The page served by Python's http.server on a free port of the loopback address.
function serve(directory) {
  const server = spawn('python3', ['-u', '-m', 'http.server', '0', '--bind', '127.0.0.1', '--directory', directory], {
    stdio: ['ignore', 'pipe', 'pipe'],
  });
  return new Promise((resolve, reject) => {
    let text = '';
    server.stdout.on('data', (chunk) => {
      text += chunk;
      const port = /port (\d+)/.exec(text);
      if (port) resolve({ server, url: `http://127.0.0.1:${port[1]}` });
    });
    server.stderr.on('data', () => {}); // the request log
    server.on('exit', (code) => reject(new Error(`http.server ended (${code})`)));
  });
}

module.exports = { Browser, serve };
