// The page itself: the game fits phone screens, the back key, and what a browser or a player's
// storage can throw at it.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { mkdirSync } from 'node:fs';
import path from 'node:path';
import { startServer, siteDir } from './support/server.mjs';
import { launch, phonePage, waitForBoard, touchTap, frames } from './support/browser.mjs';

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
  if (!close.active) return;
  await touchTap(page, close);
  await page.waitForFunction(() => !window.tessavoy.element('TutorialCloseButton').active);
}

const screens = [[360, 640], [390, 844], [412, 915]];
for (const [width, height] of screens) {
  test(`at ${width} x ${height} the board fills the width with the HUD above it`, async () => {
    const { page, context, problems } = await phonePage(browser, width, height);
    await page.goto(`${server.url}?seed=1`);
    await waitForBoard(page);
    await closeTutorial(page);
    await frames(page, 30);   // the tutorial's fade
    const at = await page.evaluate(() => ({
      bottomLeft: window.tessavoy.cell(0, 0), topRight: window.tessavoy.cell(4, 4),
      pause: window.tessavoy.element('PauseButton'), shop: window.tessavoy.element('ShopButton'),
      undo: window.tessavoy.element('UndoButton'), double: window.tessavoy.element('DoubleButton'),
      scroll: [document.scrollingElement.scrollWidth, document.scrollingElement.scrollHeight],
    }));
    const pitch = (at.topRight.x - at.bottomLeft.x) / 4;
    // Five cells a pitch apart: the outer cells' edges within the screen, near its sides.
    assert.ok(at.bottomLeft.x - pitch / 2 >= 0 && at.topRight.x + pitch / 2 <= width, JSON.stringify(at));
    assert.ok(pitch * 5 > width * 0.85, `the board spans the width: ${pitch * 5} of ${width}`);
    for (const control of [at.pause, at.shop]) {
      assert.ok(control.active && control.y > 0 && control.y < at.topRight.y - pitch / 2, JSON.stringify(control));
    }
    for (const control of [at.undo, at.double]) {
      assert.ok(control.active && control.y > at.bottomLeft.y + pitch / 2 && control.y < height, JSON.stringify(control));
    }
    assert.deepEqual(at.scroll, [width, height], 'nothing overflows the screen');
    const dir = path.resolve(siteDir, '../screenshots');
    mkdirSync(dir, { recursive: true });
    await page.screenshot({ path: path.join(dir, `board-${width}x${height}.png`) });
    assert.deepEqual(problems, []);
    await context.close();
  });
}

test('Escape opens the pause menu and the browser\'s back action closes it, staying on the page', async () => {
  const { page, context } = await phonePage(browser, 390, 844);
  await page.goto(`${server.url}?seed=2`);
  await waitForBoard(page);
  await closeTutorial(page);
  const url = page.url();
  await page.keyboard.press('Escape');
  await page.waitForFunction(() => window.tessavoy.element('ResumeButton').active);
  await page.evaluate(() => history.back());
  await page.waitForFunction(() => !window.tessavoy.element('ResumeButton').active);
  assert.equal(page.url(), url);
  // The guard entry is back, so the next back press reaches the game again.
  await page.evaluate(() => history.back());
  await page.waitForFunction(() => window.tessavoy.element('ResumeButton').active);
  assert.equal(page.url(), url);
  await context.close();
});

test('without WebAssembly the page says so instead of starting', async () => {
  const { page, context } = await phonePage(browser, 390, 844);
  await page.addInitScript(() => { delete window.WebAssembly; });
  await page.goto(server.url);
  const message = page.locator('#message');
  await message.waitFor({ state: 'visible' });
  assert.match(await message.textContent(), /no WebAssembly/);
  assert.equal(await page.evaluate(() => typeof window.tessavoy), 'undefined');
  await context.close();
});

test('unreadable stored values are reported and left alone; the game starts afresh', async () => {
  const { page, context, problems } = await phonePage(browser, 390, 844);
  await page.goto(`${server.url}?seed=3`);
  await waitForBoard(page);
  await page.evaluate(() => {
    localStorage.setItem('tessavoy:Setting_KeyCoin', '{oops');
    localStorage.setItem('tessavoy:Setting_KeySavedGameData', JSON.stringify('{"score":'));
  });
  await page.reload();
  await waitForBoard(page);
  const log = await page.evaluate(() => window.tessavoy.log());
  assert.ok(log.some((l) => l.level === 'warning' && l.text.includes('Setting_KeyCoin')), JSON.stringify(log));
  assert.equal(await page.evaluate(() => localStorage.getItem('tessavoy:Setting_KeyCoin')), '{oops');
  assert.equal((await page.evaluate(() => window.tessavoy.board())).score, 0);
  assert.deepEqual(problems, []);
  await context.close();
});

test('with local storage refused the game still starts, for this visit only', async () => {
  const { page, context, problems } = await phonePage(browser, 390, 844);
  await page.addInitScript(() => {
    Object.defineProperty(window, 'localStorage', { get() { throw new DOMException('blocked', 'SecurityError'); } });
  });
  await page.goto(`${server.url}?seed=4`);
  await waitForBoard(page);
  const log = await page.evaluate(() => window.tessavoy.log());
  assert.ok(log.some((l) => l.level === 'warning' && l.text.includes('local storage')), JSON.stringify(log));
  assert.deepEqual(problems, []);
  await context.close();
});

test('a bad seed in the URL is reported and a random one used', async () => {
  const { page, context } = await phonePage(browser, 390, 844);
  await page.goto(`${server.url}?seed=abc`);
  await waitForBoard(page);
  const log = await page.evaluate(() => window.tessavoy.log());
  assert.ok(log.some((l) => l.level === 'error' && l.text.includes('?seed=abc')), JSON.stringify(log));
  await context.close();
});

test('turned to landscape and back, the game fills the screen, asks to be turned upright, and comes back whole', async () => {
  const { page, context, problems } = await phonePage(browser, 390, 844);
  await page.goto(`${server.url}?seed=1`);
  await waitForBoard(page);
  const shape = () => page.evaluate(() => {
    const c = document.getElementById('game'), r = c.getBoundingClientRect();
    const notice = window.tessavoy.element('TurnUprightNotice');
    return { left: r.left, top: r.top, width: r.width, height: r.height, pixels: [c.width, c.height],
      cells: [window.tessavoy.cell(0, 0), window.tessavoy.cell(4, 4)], upright: !!(notice && notice.active) };
  });
  const before = await shape();
  assert.equal(before.upright, false, JSON.stringify(before));
  for (const [w, h] of [[844, 390], [390, 844]]) {
    await page.setViewportSize({ width: w, height: h });
    await frames(page, 5);
    const now = await shape();
    // The canvas covers the whole page at every shape, at the page's own pixel size.
    assert.deepEqual([now.left, now.top, now.width, now.height], [0, 0, w, h], JSON.stringify(now));
    assert.deepEqual(now.pixels, [Math.round(now.width), Math.round(now.height)]);
    for (const cell of now.cells) assert.ok(cell.x > 0 && cell.x < w && cell.y > 0 && cell.y < h, JSON.stringify(now));
    assert.equal(now.upright, w > h, `a phone on its side is asked to turn upright: ${JSON.stringify(now)}`);
  }
  assert.deepEqual(await shape(), before);
  assert.deepEqual(problems, []);
  await context.close();
});

test('a settings.json that is not JSON is reported and the game starts with the defaults', async () => {
  const { page, context, problems } = await phonePage(browser, 390, 844);
  await page.route('**/settings.json', (route) => route.fulfill({ status: 200, contentType: 'application/json', body: '{"telemetry": ' }));
  await page.goto(`${server.url}?seed=6`);
  await waitForBoard(page);
  const log = await page.evaluate(() => window.tessavoy.log());
  assert.ok(log.some((l) => l.level === 'error' && l.text.includes('settings.json is not valid JSON')), JSON.stringify(log));
  assert.deepEqual(problems, []);
  await context.close();
});

// The texts follow ?lang=, else the browser's language; English when no catalogue serves it.
const languages = [['lang=ru', 'en-US', 'ПРОДОЛЖИТЬ'], ['', 'de-DE', 'WEITER'], ['', 'ja-JP', 'RESUME'],
                   ['lang=pt-BR', 'de-DE', 'CONTINUAR'], ['', 'en-US', 'RESUME']];
for (const [query, locale, resume] of languages) {
  test(`${query || 'no lang'} in a ${locale} browser: the pause menu resumes with ${resume}`, async () => {
    const { page, context, problems } = await phonePage(browser, 390, 844, 1, locale);
    try {
      await page.goto(`${server.url}?${query ? query + '&' : ''}seed=3`);
      await waitForBoard(page);
      const button = await page.evaluate(() => window.tessavoy.element('ResumeButton'));
      assert.equal(button.text, resume);
      assert.deepEqual(problems, []);
    } finally {
      await context.close();
    }
  });
}
