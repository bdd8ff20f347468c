// The page as an installed phone app in Chromium: the manifest and Chromium's installability
// check, play with the network gone, a new build waiting for the next start, touch gestures
// that must not move the page, safe areas, and the buzz that comes with a merge.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { readFileSync, writeFileSync, appendFileSync } from 'node:fs';
import path from 'node:path';
import { startServer, siteDir } from './support/server.mjs';
import { cannotRun } from './support/cannot-run.mjs';
import { launch, phonePage, waitForBoard, touchDrag, touchTap, longestChain, frames } from './support/browser.mjs';
import {
  copySite, precacheList, workerVersionInFile, restamp, persistentPhone, waitForWorker, controllerVersion,
} from './support/app.mjs';

let server, browser;
before(async () => {
  server = await startServer();
  browser = await launch();
});
after(async () => {
  await browser?.close();
  await server?.stop();
});

async function closeTutorial(page) {
  const close = await page.evaluate(() => window.tessavoy.element('TutorialCloseButton'));
  if (!close || !close.active) return;
  await touchTap(page, close);
  await page.waitForFunction(() => !window.tessavoy.element('TutorialCloseButton').active);
}

// Drags the board's longest chain and waits for the merge to settle; resolves to the board.
async function playMove(page) {
  const before = await page.evaluate(() => window.tessavoy.board());
  const chain = longestChain(before.cells);
  assert.ok(chain.length >= 2, JSON.stringify(before.cells));
  const points = await page.evaluate((cells) => cells.map(([r, c]) => window.tessavoy.cell(r, c)), chain);
  await touchDrag(page, points);
  await page.waitForFunction((score) => {
    const b = window.tessavoy.board();
    return b.score === score && b.state === 'WaittingInput';
  }, before.score + chain.length, { timeout: 10000 });
  return page.evaluate(() => window.tessavoy.board());
}

function pngSize(bytes) {
  assert.equal(bytes.subarray(1, 4).toString('latin1'), 'PNG');
  return [bytes.readUInt32BE(16), bytes.readUInt32BE(20)];
}

test('the manifest parses without errors and Chromium finds the app installable', async () => {
  const { page, problems, close } = await persistentPhone();
  try {
    await page.goto(`${server.url}?seed=1`);
    await waitForBoard(page);
    await waitForWorker(page);
    const cdp = await page.context().newCDPSession(page);
    const manifest = await cdp.send('Page.getAppManifest');
    assert.deepEqual(manifest.errors, []);
    assert.match(manifest.url, /manifest\.webmanifest$/);
    const m = JSON.parse(manifest.data);
    assert.equal(m.name, 'Tessavoy');
    assert.equal(m.short_name, 'Tessavoy');
    assert.ok(['standalone', 'fullscreen'].includes(m.display));
    assert.equal(m.orientation, 'portrait');
    // The first theme's background, as the page shows it before the game draws.
    assert.equal(m.background_color, '#faf6ef');
    assert.equal(m.theme_color, '#faf6ef');
    assert.equal(await page.evaluate(() => document.querySelector('meta[name=theme-color]').content), '#faf6ef');
    // Every icon is the PNG it says it is, one of them maskable.
    for (const icon of m.icons) {
      const bytes = Buffer.from(readFileSync(path.join(siteDir, icon.src)));
      const [w, h] = pngSize(bytes);
      assert.equal(`${w}x${h}`, icon.sizes, icon.src);
    }
    assert.deepEqual(m.icons.map((i) => i.sizes).sort(), ['192x192', '512x512', '512x512']);
    assert.ok(m.icons.some((i) => i.purpose === 'maskable'));
    const apple = await page.evaluate(() => document.querySelector('link[rel=apple-touch-icon]').href);
    assert.deepEqual(pngSize(Buffer.from(readFileSync(path.join(siteDir, new URL(apple).pathname)))), [180, 180]);

    // The check may run before the worker's first fetch; it settles within a few tries.
    let errors;
    for (let i = 0; i < 20; ++i) {
      ({ installabilityErrors: errors } = await cdp.send('Page.getInstallabilityErrors'));
      if (errors.length === 0) break;
      await new Promise((r) => setTimeout(r, 250));
    }
    assert.deepEqual(errors, []);
    assert.deepEqual(problems, []);
  } finally {
    await close();
  }
});

test('after one visit the game starts and plays with the network gone', async () => {
  const site = copySite();
  const own = await startServer(site.dir);
  const { page, context, problems } = await phonePage(browser, 390, 844);
  try {
    writeFileSync(path.join(site.dir, 'settings.json'), '{"fromFirstVisit": 1}');
    await page.goto(`${own.url}?seed=7`);
    await waitForBoard(page);
    const version = await waitForWorker(page);
    assert.equal(version, workerVersionInFile(site.dir));
    await closeTutorial(page);

    // settings.json is asked of the network first: a host's change shows at the next start.
    writeFileSync(path.join(site.dir, 'settings.json'), '{"fromSecondVisit": 1}');
    await page.reload();
    await waitForBoard(page);
    const warned = async (member) => (await page.evaluate(() => window.tessavoy.log()))
      .some((l) => l.level === 'warning' && l.text.includes(`"${member}"`));
    assert.ok(await warned('fromSecondVisit'), 'the page read the new settings');

    // Offline twice over: the browser's network switched off and the server gone.
    await context.setOffline(true);
    await own.stop();
    await page.reload();
    const board = await waitForBoard(page);
    assert.ok(await warned('fromSecondVisit'), 'the kept copy of the settings stood in');
    assert.ok(board.cells.flat().every((n) => n > 0));
    const after = await playMove(page);
    assert.ok(after.score > board.score);
    // Only the page's files are kept; nothing the game sends or asks for beyond them.
    const kept = await page.evaluate(async () => {
      const names = [];
      for (const key of await caches.keys()) {
        for (const r of await (await caches.open(key)).keys()) names.push(new URL(r.url).pathname.slice(1));
      }
      return names.sort();
    });
    assert.deepEqual(kept, precacheList(site.dir).slice().sort());
    assert.deepEqual(problems, []);
  } finally {
    await context.close();
    await own.stop();
    site.remove();
  }
});

test('a new build installs beside the running game and takes over only at the next start', async () => {
  const site = copySite();
  const own = await startServer(site.dir);
  const context = await browser.newContext({ viewport: { width: 390, height: 844 }, isMobile: true, hasTouch: true });
  try {
    let page = await context.newPage();
    await page.goto(`${own.url}?seed=8`);
    await waitForBoard(page);
    const first = await waitForWorker(page);
    await closeTutorial(page);
    const played = await playMove(page);

    // A new build: the game's code changes, and with it the worker's version.
    appendFileSync(path.join(site.dir, 'tessavoy.js'), '\n// the next build\n');
    restamp(site.dir);
    const second = workerVersionInFile(site.dir);
    assert.notEqual(second, first, 'the version follows the files');
    await frames(page, 30);
    assert.equal(await controllerVersion(page), first, 'the running game keeps its version');
    assert.deepEqual(await page.evaluate(() => window.tessavoy.board()), played, 'and its game');

    // The player leaves the game; the page's tab stays, still a client of the old worker.
    // (Chromium checks for a new worker from the running game too: an update() waits only while a
    // page keeps its main thread busy, and the game rests between frames. The tab leaves the game
    // so that the next start below is certain: a game page closed just before a new navigation
    // can still hand that navigation to the old worker, whereas the licence text closes at once and
    // the waiting worker takes over for the new page.)
    await page.goto(`${own.url}fonts/DejaVu-LICENSE.txt`);
    await page.evaluate(() => navigator.serviceWorker.getRegistration().then((r) => r.update()));
    await page.waitForFunction(async () => {
      const r = await navigator.serviceWorker.getRegistration();
      return r.waiting !== null && r.waiting.state === 'installed';
    }, null, { timeout: 20000, polling: 200 });
    assert.equal(await controllerVersion(page), first, 'the new version waits while the old one has a client');

    // The game starts again once every page of the old version has closed.
    await page.close();
    page = await context.newPage();
    await page.goto(`${own.url}?seed=8`);
    const again = await waitForBoard(page);
    assert.equal(await waitForWorker(page), second);
    assert.deepEqual(again.cells, played.cells, 'the saved game came through the update');
    const kept = await page.evaluate(() => caches.keys());
    assert.deepEqual(kept, [`tessavoy-${second}`], 'the old version\'s files are gone');
  } finally {
    await context.close();
    await own.stop();
    site.remove();
  }
});

test('pinches, double taps and pulls neither zoom nor scroll the page', async () => {
  const { page, context, problems } = await phonePage(browser, 390, 844);
  try {
    await page.goto(`${server.url}?seed=9`);
    await waitForBoard(page);
    await closeTutorial(page);
    const cdp = await context.newCDPSession(page);
    const view = () => page.evaluate(() => ({
      scale: window.visualViewport.scale, x: window.visualViewport.offsetLeft, y: window.visualViewport.offsetTop,
      scrollX: window.scrollX, scrollY: window.scrollY, loads: performance.getEntriesByType('navigation').length,
    }));
    const still = await view();
    assert.deepEqual(still, { scale: 1, x: 0, y: 0, scrollX: 0, scrollY: 0, loads: 1 });
    const centre = { x: 195, y: 422 };
    await cdp.send('Input.synthesizePinchGesture', { ...centre, scaleFactor: 2.5, gestureSourceType: 'touch' });
    assert.deepEqual(await view(), still, 'pinch');
    await cdp.send('Input.synthesizeTapGesture', { ...centre, tapCount: 2, gestureSourceType: 'touch' });
    await frames(page, 5);
    assert.deepEqual(await view(), still, 'double tap');
    // A pull down from the top (pull-to-refresh) and a fling up.
    await cdp.send('Input.synthesizeScrollGesture', { x: 195, y: 60, yDistance: 500, speed: 2000, gestureSourceType: 'touch' });
    await cdp.send('Input.synthesizeScrollGesture', { ...centre, yDistance: -600, xDistance: -200, speed: 3000, gestureSourceType: 'touch' });
    await frames(page, 5);
    assert.deepEqual(await view(), still, 'pull and fling');
    // Nothing over the game can be selected or long-pressed into a menu.
    const styles = await page.evaluate(() => {
      const s = getComputedStyle(document.body);
      return { select: s.userSelect, touch: s.touchAction, overscroll: s.overscrollBehaviorY };
    });
    assert.deepEqual(styles, { select: 'none', touch: 'none', overscroll: 'none' });
    const menuPrevented = await page.evaluate(() => {
      const e = new MouseEvent('contextmenu', { bubbles: true, cancelable: true });
      return !document.getElementById('game').dispatchEvent(e);
    });
    assert.equal(menuPrevented, true);
    assert.deepEqual(problems, []);
  } finally {
    await context.close();
  }
});

test('with a notch and a home indicator the HUD and the board stay inside the safe area', async (t) => {
  const { page, context, problems } = await phonePage(browser, 390, 844);
  try {
    const cdp = await context.newCDPSession(page);
    const insets = { top: 47, topMax: 47, bottom: 34, bottomMax: 34, left: 0, leftMax: 0, right: 0, rightMax: 0 };
    try {
      await cdp.send('Emulation.setSafeAreaInsetsOverride', { insets });
    } catch (e) {
      cannotRun(t, `this Chromium cannot emulate safe-area insets (${e.message})`,
        'the HUD and the board inside a notch and a home indicator');
      return;
    }
    await page.goto(`${server.url}?seed=10`);
    await waitForBoard(page);
    await closeTutorial(page);
    await frames(page, 30);
    const at = await page.evaluate(() => {
      const r = document.getElementById('game').getBoundingClientRect();
      const names = ['PauseButton', 'ShopButton', 'DoubleButton', 'DestroyButton', 'UndoButton'];
      return {
        canvas: { top: r.top, bottom: r.bottom }, height: window.innerHeight,
        controls: Object.fromEntries(names.map((n) => [n, window.tessavoy.element(n)])),
      };
    });
    assert.ok(at.canvas.top >= insets.top - 0.5, JSON.stringify(at));
    assert.ok(at.canvas.bottom <= at.height - insets.bottom + 0.5, JSON.stringify(at));
    for (const [name, c] of Object.entries(at.controls)) {
      assert.ok(c.active && c.y > insets.top + 10 && c.y < at.height - insets.bottom - 10, `${name}: ${JSON.stringify(c)}`);
    }
    assert.deepEqual(problems, []);
  } finally {
    await context.close();
  }
});

test('a merge buzzes where the phone can, and not with the sound switched off', async () => {
  const run = async (soundOn) => {
    const { page, context } = await phonePage(browser, 390, 844);
    await page.addInitScript((on) => {
      window.buzzes = [];
      navigator.vibrate = (pattern) => { window.buzzes.push(pattern); return true; };
      if (!on) localStorage.setItem('tessavoy:Key_EnableEffect', '0');
    }, soundOn);
    await page.goto(`${server.url}?seed=11`);
    await waitForBoard(page);
    await closeTutorial(page);
    await page.evaluate(() => { window.buzzes = []; });
    await playMove(page);
    await frames(page, 10);
    const buzzes = await page.evaluate(() => window.buzzes);
    await context.close();
    return buzzes;
  };
  const on = await run(true);
  assert.equal(on.length, 1, JSON.stringify(on));
  assert.ok(on[0] > 0 && on[0] <= 100, 'a short buzz');
  assert.deepEqual(await run(false), []);
});
