// The browser tests' runner: each test in a fresh headless Chromium (its own
// profile: no cache, storage or service worker left from another test), a
// line for each, a picture of the page of a test that failed, and the
// closing count. TEST_FILTER=text runs only the tests whose name holds text.
'use strict';
const assert = require('assert');
const os = require('os');
const path = require('path');
const { Browser } = require('./cdp.js');

const results = [];

async function test(name, body) {
  if (process.env.TEST_FILTER && !name.includes(process.env.TEST_FILTER)) return;
  const browser = Browser.launch(body.launchArgs || []);
  const started = Date.now();
  try {
    const page = await browser.newPage();
    await body(page);
    assert.deepStrictEqual(page.consoleErrors, [], 'uncaught errors in the page');
    results.push([name, null]);
    console.log(`ok    ${name} (${((Date.now() - started) / 1000).toFixed(1)} s)`);
  } catch (e) {
    results.push([name, e]);
    console.log(`FAIL  ${name}: ${e.stack || e}`);
    try {
      const page = browser.lastPage;
      const picture = path.join(os.tmpdir(), `mombaro-browser-test-${name.replace(/\W+/g, '-')}.png`);
      if (page) await page.screenshot(picture);
      console.log(`      the page as it was: ${picture}`);
    } catch (ignored) { /* no picture */ }
  } finally {
    await browser.close();
  }
}

// Prints the count; gives the exit status.
function summary() {
  const failed = results.filter(([, e]) => e).length;
  console.log(`${results.length - failed} passed, ${failed} failed`);
  return failed ? 1 : 0;
}

module.exports = { test, summary };
