// The page's views and touch in headless Chromium: the console fits any
// viewport at any factor, fullscreen and the screen-only view come and go, a
// finger plays, and the screen shows the expected pictures. Every step waits
// for a state the page shows or its hooks report (mombaroView, mombaroStats).
//
//   node views_touch_test.js BUILD_WEB_DIR
// With MOMBARO_UPDATE_EXPECTED=1 the pictures are written into expected/
// instead of compared (look at each before keeping it; page_tools.js).
'use strict';
const assert = require('assert');
const { serve } = require('./cdp.js');
const { test, summary } = require('./runner.js');

const root = process.argv[2];
const {
  viewport, laidOut, open, state, lit, waitLit, lastMouse, cssPoint, centreOf, Fingers, mouseClick, key, enter, domCentre,
  playByTouch, holdTime, runTime, inPlay, juggler, waitJuggler, checkFits, comparePicture, openCover,
} = require('./page_tools.js');

async function main() {
  const { server, url } = await serve(root);
  try {
    await test('the console fits every viewport, upright and turned, at any factor', async (page) => {
      // [width, height, device pixel ratio, touch, the factor's picture set]
      const sizes = [
        [390, 844, 3, true, 3], [844, 390, 3, true, 2], [390, 844, 1, true, 1], [844, 390, 1, true, 1],
        [360, 640, 2, true, 2], [800, 580, 1, false, 1], [1280, 800, 1, false, 2], [1920, 1080, 1, false, 2],
        [1000, 700, 1.5, false, 2], [300, 200, 1, false, 1],
      ];
      for (const [width, height, dpr, touch, set] of sizes) {
        await open(page, url, [width, height, dpr, touch]);
        // The finer set the factor wants has arrived, and no other: a phone
        // upright loads the 3x pictures, a small screen none but the 1x.
        const view = await page.waitFor(`(() => { const s = mombaroView.state();
          return s.loadedSets.includes(${set}) && s; })()`, `the ${set}x pictures at ${width}x${height}@${dpr}`);
        await checkFits(page, width, height, dpr);
        assert.strictEqual(view.set, set, `the picture set at ${width}x${height}@${dpr}`);
        // (A site names its files by their content: pictures.<hash>.bin.)
        const bundles = await page.evaluate(`performance.getEntriesByType('resource').map((e) => new URL(e.name).pathname)
          .filter((p) => /pictures(\\.[0-9a-f]{10})?\\.bin$/.test(p)).map((p) => p.replace(/\\.[0-9a-f]{10}\\.bin$/, '.bin'))`);
        const wanted = set === 1 ? '/assets/pictures.bin' : `/assets/${set}x/pictures.bin`;
        assert.deepStrictEqual(bundles, [wanted], `only the pictures the factor needs at ${width}x${height}@${dpr}`);
      }
    });

    await test('clicks land on the same console pixels after resizes and a rotation', async (page) => {
      // Console points at the edges of elements, and the element each is on.
      const points = [
        [213, 500, 'Puls_GameA'], [212, 500, 'Im_Base'], [231, 511, 'Puls_GameA'], [232, 511, 'Im_Base'],
        [151, 279, 'Puls_Open'], [150, 279, 'Im_BaseTop'], [231, 319, 'Puls_Open'], [231, 320, 'Im_BaseTop'], [231, 342, 'Im_Base'],
        [48, 80, 'Im_BaseSchermo'], [47, 80, 'Im_BaseTop'], [336, 272, 'Im_BaseSchermo'], [337, 272, 'Im_BaseTop'],
        [236, 542, 'Puls_ACL'], [247, 550, 'Puls_ACL'], [248, 550, 'Im_Base'], [0, 0, 'Im_BaseTop'], [382, 579, 'Im_Base'],
      ];
      // The same page resized, its pixel ratio changed, then turned twice,
      // as a phone rotates.
      const sizes = [
        [800, 580, 1, false], [1280, 800, 1, false], [1000, 700, 1.5, false], [844, 390, 1, true], [390, 844, 1, true],
        [844, 390, 3, true], [390, 844, 3, true],
      ];
      await open(page, url, sizes[0]);
      await mouseClick(page, ...(await domCentre(page, '#Puls_Play')));
      const factors = [];
      for (const [width, height, dpr, touch] of sizes) {
        await viewport(page, width, height, dpr, touch);
        const view = await laidOut(page, width, height, dpr);
        factors.push(view.factor);
        for (const [x, y, name] of points) {
          const [cx, cy] = await cssPoint(page, x + 0.5, y + 0.5);
          await page.mouse('mouseMoved', cx, cy, 'none');
          assert.deepStrictEqual(await lastMouse(page), [1, x, y, 0], `the mouse at ${x},${y} at ${width}x${height}@${dpr}`);
          assert.strictEqual(await page.evaluate(`mombaroView.elementAt(${x}, ${y})`), name);
        }
        // A click on GAME A presses it (its raised picture hides while held).
        const [gx, gy] = await cssPoint(page, 213.5, 500.5);
        await page.mouse('mousePressed', gx, gy);
        assert.strictEqual(await lit(page, 'Puls_GameA'), false, `GAME A pressed at ${width}x${height}@${dpr}`);
        await page.mouse('mouseReleased', gx, gy);
        assert.strictEqual(await lit(page, 'Puls_GameA'), true);
      }
      assert.ok(factors.some((f) => !Number.isInteger(f)) && factors.some((f) => f < 1) && factors.includes(3),
        `fractional, small and whole factors among ${factors}`);
    });

    await test('a whole game by touch alone, upright and turned', async (page) => {
      const fingers = new Fingers(page);
      await open(page, url, [390, 844, 3, true]);
      await playByTouch(page, fingers);
      // The OPEN tab, touched just below its hot area, takes the touch.
      const [ox, oy] = await centreOf(page, 'Puls_Open');
      await fingers.tap(ox, oy + 21);
      await waitLit(page, 'Im_BaseTop', false);
      await waitLit(page, 'Im_Gogo4_BrS');

      // GAME A held shows its best score; its release starts the game.
      const [ax, ay] = await centreOf(page, 'Puls_GameA');
      const a = await fingers.touch(ax + 4, ay + 14); // below the 12-pixel button, within a finger
      await waitLit(page, 'Im_GameA');
      assert.strictEqual(await lit(page, 'Puls_GameA'), false, 'GAME A looks pressed');
      assert.deepStrictEqual(await page.evaluate('mombaroView.digits()'), [-1, 0, 0, 0], 'the best score, 0');
      await fingers.lift(a);
      await inPlay(page);
      await holdTime(page);

      // RIGHT held: one step, the button shown pressed until the finger lifts.
      const [rx, ry] = await centreOf(page, 'Sh_Puls_Dx');
      const r = await fingers.touch(rx, ry);
      await waitJuggler(page, '3');
      assert.strictEqual(await lit(page, 'Puls_Dx'), true, 'RIGHT pressed');
      await fingers.lift(r);
      await waitLit(page, 'Puls_Dx', false);
      const [lx, ly] = await centreOf(page, 'Sh_Puls_Sx');
      await fingers.tap(lx, ly);
      await waitJuggler(page, '2');

      // Turned: the same game goes on, both ways.
      await viewport(page, 844, 390, 3, true);
      await laidOut(page, 844, 390, 3);
      const [lx2, ly2] = await centreOf(page, 'Sh_Puls_Sx');
      await fingers.tap(lx2, ly2);
      await waitJuggler(page, '1');
      const [rx2, ry2] = await centreOf(page, 'Sh_Puls_Dx');
      await fingers.tap(rx2, ry2);
      await waitJuggler(page, '2');
      // Two fingers act as two keys: with LEFT held, RIGHT does not move him
      // (one move per key until a key is let go), the next RIGHT does.
      const held = await fingers.touch(lx2, ly2);
      await waitJuggler(page, '1');
      await fingers.tap(rx2, ry2);
      assert.strictEqual(await juggler(page), '1', 'RIGHT while LEFT is held');
      await fingers.tap(rx2, ry2);
      await waitJuggler(page, '2');
      await fingers.lift(held);

      // Left alone the game ends: three misses, the tune, then the blinking,
      // after which GAME A starts another game by touch.
      await runTime(page);
      await page.waitFor(`mombaroView.visible('Im_Miss3')`, 'the third miss', 180000);
      const pelzo = await lit(page, 'Im_Pelzo2');
      await page.waitFor(`mombaroView.visible('Im_Pelzo2') !== ${pelzo}`, 'the game-over blinking');
      const [ax2, ay2] = await centreOf(page, 'Puls_GameA');
      const again = await fingers.touch(ax2, ay2);
      await waitLit(page, 'Im_Miss1', false); // the press cleared the screen
      await fingers.lift(again);
      await waitLit(page, 'Im_Pelzo1'); // the scenery of a new game
      assert.deepStrictEqual(await page.evaluate('mombaroStats.errors'), []);
    });

    await test('a finger takes the nearest control within its reach, and no neighbour\'s', async (page) => {
      const fingers = new Fingers(page);
      // Console centres: GAME A 222.5,506; GAME B 262,506.5; ACL 242,546.5.
      // [CSS offset from GAME A's centre, the control the touch takes, or
      // null for a tap where it is]; upright a console pixel is a CSS pixel,
      // turned two thirds of one.
      const cases = {
        '390x844': [[[0, 0], 'Puls_GameA'], [[0, 20], 'Puls_GameA'], [[0, 30], 'Puls_ACL'], [[-20, 0], 'Puls_GameA'], [[-25, 0], null],
          [[21, 0], 'Puls_GameB'], [[19, 0], 'Puls_GameA'], [[19.5, 30], 'Puls_ACL'], [[-150, 50], null]],
        '844x390': [[[0, 0], 'Puls_GameA'], [[0, 20], 'Puls_ACL'], [[0, -20], 'Puls_GameA'], [[-21, 0], 'Puls_GameA'],
          [[14, 0], 'Puls_GameB'], [[-30, 0], null]],
      };
      const centres = { Puls_GameA: [222, 506], Puls_GameB: [262, 506], Puls_ACL: [242, 546] };
      for (const [width, height] of [[390, 844], [844, 390]]) {
        await open(page, url, [width, height, 3, true]);
        await playByTouch(page, fingers);
        const [ax, ay] = await centreOf(page, 'Puls_GameA');
        const css = (await state(page)).css;
        for (const [[dx, dy], control] of cases[`${width}x${height}`]) {
          const what = `a touch ${dx},${dy} from GAME A at ${width}x${height}`;
          const id = await fingers.touch(ax + dx, ay + dy);
          if (control) {
            assert.deepStrictEqual(await lastMouse(page), [0, ...centres[control], 0], `${what} presses ${control}`);
          }
          await fingers.lift(id);
          if (control) {
            assert.deepStrictEqual(await lastMouse(page), [2, ...centres[control], 0], `${what} releases ${control}`);
          } else {
            // A tap where the finger is: a left click on the case there.
            const x = Math.floor(222.5 + dx / css);
            const y = Math.floor(506 + dy / css);
            assert.deepStrictEqual(await lastMouse(page), [2, x, y, 0], `${what} is a click where it is`);
          }
        }
        // A finger that wanders is neither a tap nor a long press.
        const before = await lastMouse(page);
        const [wx, wy] = await cssPoint(page, 150.5, 470.5); // on the case, far from any control
        const id = await fingers.touch(wx, wy);
        await fingers.move(id, wx + 40, wy);
        await fingers.lift(id);
        assert.deepStrictEqual(await lastMouse(page), before, 'a wandering finger delivers nothing');
      }
    });

    await test('a long press opens the menu; on a button it is a hold', async (page) => {
      const fingers = new Fingers(page);
      await open(page, url, [390, 844, 3, true]);
      await playByTouch(page, fingers);
      const [x, y] = await cssPoint(page, 100.5, 300.5); // on the cover
      const id = await fingers.touch(x, y);
      const menu = await page.waitFor(`(() => { const m = document.getElementById('PM_Menu');
        return !m.hidden && [m.offsetLeft, m.offsetTop]; })()`, 'the menu');
      // Opened by the console, on a right-button release where the finger is.
      assert.deepStrictEqual(await lastMouse(page), [2, 100, 300, 2]);
      assert.ok(Math.abs(menu[0] - x) <= 1 && Math.abs(menu[1] - y) <= 1, `the menu at the finger: ${menu} ${x},${y}`);
      await fingers.lift(id);
      assert.strictEqual(await page.evaluate(`document.getElementById('PM_Menu').hidden`), false, 'lifting the finger keeps it');
      // Its items take a tap.
      await fingers.tap(...(await domCentre(page, '#PM_Menu [data-action="about"]')));
      await page.waitFor(`!document.getElementById('about').hidden`, 'the About box');
      await page.evaluate(`document.querySelector('#about .close').click(); true`);

      // On GAME A a long press is GAME A held: the best score, no menu.
      await openCover(page);
      const [ax, ay] = await centreOf(page, 'Puls_GameA');
      const started = await page.evaluate('performance.now()');
      const hold = await fingers.touch(ax, ay);
      await waitLit(page, 'Im_GameA');
      await page.waitFor(`performance.now() > ${started} + 900`, 'the time of a long press');
      assert.strictEqual(await page.evaluate(`document.getElementById('PM_Menu').hidden`), true, 'no menu over GAME A');
      assert.deepStrictEqual(await lastMouse(page), [0, 222, 506, 0], 'only GAME A pressed');
      await fingers.lift(hold);
      await waitLit(page, 'Im_Pelzo1'); // released: the scenery of a game
    });

    await test('the mouse keeps its ways beside touch', async (page) => {
      await open(page, url, [390, 844, 3, true]);
      await mouseClick(page, ...(await domCentre(page, '#Puls_Play')));
      await page.waitFor(`document.getElementById('splash').hidden`, 'the splash to close');
      // Beside GAME A, where a finger would take it, the mouse presses the case.
      const [gx, gy] = await cssPoint(page, 222.5, 515.5);
      await page.mouse('mousePressed', gx, gy);
      assert.deepStrictEqual(await lastMouse(page), [0, 222, 515, 0]);
      assert.strictEqual(await lit(page, 'Puls_GameA'), true, 'GAME A untouched');
      await page.mouse('mouseReleased', gx, gy);
      // On LEFT the mouse only drags: no arrow key.
      const [lx, ly] = await centreOf(page, 'Sh_Puls_Sx');
      await page.mouse('mousePressed', lx, ly);
      assert.strictEqual(await lit(page, 'Puls_Sx'), false, 'no LEFT key from the mouse');
      await page.mouse('mouseReleased', lx, ly);
      // A right click opens the menu at once.
      await mouseClick(page, gx, gy, 'right');
      await page.waitFor(`!document.getElementById('PM_Menu').hidden`, 'the menu');
    });

    await test('fullscreen and the screen-only view come and go by key and by control', async (page) => {
      await open(page, url, [1280, 800, 1, false]);
      await mouseClick(page, ...(await domCentre(page, '#Puls_Play')));
      await page.waitFor(`document.getElementById('splash').hidden`, 'the splash to close');

      // F11: fullscreen, the console on black as large as fits.
      await key(page, 122, 'F11');
      await page.waitFor(`!!document.fullscreenElement && mombaroView.state().fullscreen`, 'fullscreen');
      assert.strictEqual(await page.evaluate(`getComputedStyle(document.body).backgroundColor`), 'rgb(0, 0, 0)');
      const [fw, fh] = await page.evaluate(`[document.documentElement.clientWidth, document.documentElement.clientHeight]`);
      await checkFits(page, fw, fh, 1);
      await key(page, 122, 'F11');
      await page.waitFor(`!document.fullscreenElement && !mombaroView.state().fullscreen`, 'fullscreen left');
      // The control; the browser's own way out leaves the view too.
      await mouseClick(page, ...(await domCentre(page, '#view-fullscreen')));
      await page.waitFor(`!!document.fullscreenElement`, 'fullscreen from the control');
      assert.strictEqual(await page.evaluate(`document.getElementById('view-fullscreen').getAttribute('aria-pressed')`), 'true');
      await page.evaluate('document.exitFullscreen().then(() => true)');
      await page.waitFor(`!mombaroView.state().fullscreen`, 'the view to follow the browser out');
      assert.strictEqual(await page.evaluate(`getComputedStyle(document.body).backgroundColor`), 'rgb(32, 32, 32)');

      // F10: the screen window alone, as large as fits.
      await key(page, 121, 'F10');
      const lcd = await page.waitFor(`mombaroView.state().screenOnly && mombaroView.state()`, 'the screen-only view');
      assert.deepStrictEqual(lcd.source, { left: 48, top: 80, width: 289, height: 193 });
      await checkFits(page, 1280, 800, 1);
      // Its top-left canvas pixel is the screen window's.
      const [sx, sy] = await cssPoint(page, 48.5, 80.5);
      await page.mouse('mouseMoved', sx, sy, 'none');
      assert.deepStrictEqual(await lastMouse(page), [1, 48, 80, 0]);
      await key(page, 121, 'F10');
      await page.waitFor(`!mombaroView.state().screenOnly`, 'the normal view');
      assert.deepStrictEqual((await state(page)).source, { left: 0, top: 0, width: 383, height: 580 });
      await checkFits(page, 1280, 800, 1);

      // The control from the keyboard: reached by Tab, pressed by Enter.
      await page.evaluate(`document.getElementById('view-screen').focus(); true`);
      await enter(page);
      await page.waitFor(`mombaroView.state().screenOnly`, 'the screen-only view from the keyboard');
      await enter(page);
      await page.waitFor(`!mombaroView.state().screenOnly`, 'the normal view from the keyboard');

      // The view keys still reach the console as every key does: F10's key-up
      // lets go of the RIGHT button that a held arrow key shows.
      await page.key('rawKeyDown', 39, 'ArrowRight', 'ArrowRight');
      await waitLit(page, 'Puls_Dx');
      await key(page, 121, 'F10');
      await waitLit(page, 'Puls_Dx', false);
      await page.key('keyUp', 39, 'ArrowRight', 'ArrowRight');
      await page.waitFor(`mombaroView.state().screenOnly`, 'the screen-only view');
    });

    await test('the screen-only view plays with its own buttons', async (page) => {
      const fingers = new Fingers(page);
      await open(page, url, [844, 390, 3, true]);
      await playByTouch(page, fingers);
      await fingers.tap(...(await domCentre(page, '#view-screen')));
      await page.waitFor(`mombaroView.state().screenOnly && !document.getElementById('pad').hidden`, 'the pad');
      await checkFits(page, 844, 390, 3);
      const pad = (control) => domCentre(page, `#pad [data-control="${control}"]`);
      // OPEN by the mouse, on the pad.
      await mouseClick(page, ...(await pad('Puls_Open')));
      await waitLit(page, 'Im_Gogo4_BrS');
      // Each button delivers what a press and release on it would.
      const g = await fingers.touch(...(await pad('Puls_GameA')));
      assert.deepStrictEqual(await lastMouse(page), [0, 222, 506, 0]);
      await waitLit(page, 'Im_GameA');
      await fingers.lift(g);
      assert.deepStrictEqual(await lastMouse(page), [2, 222, 506, 0]);
      await inPlay(page);
      await holdTime(page);
      await fingers.tap(...(await pad('Sh_Puls_Dx')));
      await waitJuggler(page, '3');
      await fingers.tap(...(await pad('Sh_Puls_Sx')));
      await waitJuggler(page, '2');
      // ACL: the console is reset and lit again.
      await fingers.tap(...(await pad('Puls_ACL')));
      await page.waitFor(`mombaroView.visible('Im_Gogo4_BrS') && mombaroView.visible('Im_Botte1')`, 'every segment after ACL');
      // Turned upright: the screen and the pad fit, and the pad still plays.
      await viewport(page, 390, 844, 3, true);
      await laidOut(page, 390, 844, 3);
      await checkFits(page, 390, 844, 3);
      await runTime(page);
      await fingers.tap(...(await pad('Puls_GameA')));
      await inPlay(page);
      await holdTime(page);
      await fingers.tap(...(await pad('Sh_Puls_Sx')));
      await waitJuggler(page, '1');
      // Leaving: the normal view, the pad gone, the console whole again.
      await fingers.tap(...(await domCentre(page, '#view-screen')));
      await page.waitFor(`!mombaroView.state().screenOnly && document.getElementById('pad').hidden`, 'the normal view');
      await checkFits(page, 390, 844, 3);
    });

    await test('a held key is let go when the page loses the keyboard', async (page) => {
      await open(page, url, [800, 580, 1, false]);
      await mouseClick(page, ...(await domCentre(page, '#Puls_Play')));
      await openCover(page);
      await mouseClick(page, ...(await centreOf(page, 'Puls_GameA')));
      await inPlay(page);
      await holdTime(page);
      await page.key('rawKeyDown', 39, 'ArrowRight', 'ArrowRight');
      await waitJuggler(page, '3');
      assert.strictEqual(await lit(page, 'Puls_Dx'), true);
      // Another tab comes to the front: this page's window loses the focus
      // with the arrow key still down, and never hears its key-up.
      const other = await page.browser.newPage();
      await other.send('Page.bringToFront');
      await waitLit(page, 'Puls_Dx', false);
      await page.send('Page.bringToFront');
      await page.waitFor('document.hasFocus()', 'the focus back');
      // Let go, the key moves again (a key still held would stay locked).
      await page.key('rawKeyDown', 39, 'ArrowRight', 'ArrowRight');
      await waitJuggler(page, '4');
      await page.key('keyUp', 39, 'ArrowRight', 'ArrowRight');
    });

    await test('a part repainted at a fractional factor equals the whole painted afresh', async (page) => {
      for (const size of [[1280, 800, 1, false], [844, 390, 1, true], [1000, 700, 1.5, false]]) {
        await open(page, url, size);
        await mouseClick(page, ...(await domCentre(page, '#Puls_Play')));
        await openCover(page);
        // ACL held: the screen cleared piece by piece; released: all lit again.
        const [cx, cy] = await centreOf(page, 'Puls_ACL');
        await page.mouse('mousePressed', cx, cy);
        await waitLit(page, 'Im_Gogo4_BrS', false);
        await page.mouse('mouseReleased', cx, cy);
        await waitLit(page, 'Im_Gogo4_BrS');
        await mouseClick(page, ...(await centreOf(page, 'Puls_GameA')));
        await inPlay(page);
        const differing = await page.evaluate(`(() => {
          const canvas = document.getElementById('console');
          const g = canvas.getContext('2d');
          const before = g.getImageData(0, 0, canvas.width, canvas.height).data;
          mombaroView.repaintAll();
          const after = g.getImageData(0, 0, canvas.width, canvas.height).data;
          let n = 0;
          for (let i = 0; i < after.length; ++i) if (after[i] !== before[i]) n++;
          return n; })()`);
        assert.ok(!Number.isInteger((await state(page)).factor), 'a fractional factor');
        assert.strictEqual(differing, 0, `canvas bytes that a full repaint changes at ${size}`);
      }
    });

    await test('the screen shows the expected pictures at each size', async (page) => {
      // Regions in console pixels: the juggler's left half with its
      // pineapples and flames, and the buttons.
      const regions = { juggler: { left: 56, top: 136, width: 80, height: 92 }, buttons: { left: 204, top: 494, width: 116, height: 64 } };
      const sizes = [
        ['800x580', [800, 580, 1, false], true], ['390x844x3', [390, 844, 3, true], true], ['844x390x3', [844, 390, 3, true], true],
        ['800x1230x2', [800, 1230, 2, false], true], // factor 4: the 2x pictures doubled
        ['1280x800', [1280, 800, 1, false], false], ['844x390', [844, 390, 1, true], false], ['1000x700x1.5', [1000, 700, 1.5, false], false],
      ];
      for (const [name, size, whole] of sizes) {
        await open(page, url, size);
        const { set } = await page.waitFor(`(() => { const s = mombaroView.state(); return s.loadedSets.includes(s.set) && s; })()`, 'the pictures');
        assert.strictEqual(Number.isInteger((await state(page)).factor), whole, `a ${whole ? 'whole' : 'fractional'} factor at ${name}`);
        await mouseClick(page, ...(await domCentre(page, '#Puls_Play')));
        await comparePicture(page, `${name}-buttons`, regions.buttons, whole);
        await openCover(page);
        // The pictures drawn: wait for the set to be in before looking.
        assert.ok((await state(page)).loadedSets.includes(set));
        await comparePicture(page, `${name}-juggler`, regions.juggler, whole);
      }
    });
  } finally {
    server.kill();
  }
  process.exit(summary());
}

main().catch((e) => {
  console.error(e);
  process.exit(1);
});
