// Every shape of page gets a whole layout: the HUD's elements keep clear of each other and of
// the board and stay on screen, a menu's dimming covers the whole page, and a phone on its side
// too narrow to play asks, in the player's language, to be turned upright.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { mkdirSync } from 'node:fs';
import path from 'node:path';
import { startServer, siteDir } from './support/server.mjs';
import { launch, phonePage, waitForBoard, frames } from './support/browser.mjs';

let server, browser;
before(async () => {
  server = await startServer();
  browser = await launch();
});
after(async () => {
  await browser?.close();
  await server?.stop();
});

const HUD = [['PauseButton'], ['ShopButton'], ['ScoreText'], ['RecordCrown', 'RecordText'], ['CoinBar'], ['LvBar'],
  ['GuideText'], ['DoubleButton'], ['DestroyButton'], ['UndoButton'], ['StoreNoticeText']];

// Boxes that only touch (within half a pixel) do not overlap.
function overlaps(a, b) {
  const e = 0.5;
  return a.left + e < b.right && b.left + e < a.right && a.top + e < b.bottom && b.top + e < a.bottom;
}
function inside(box, w, h) {
  return box.left >= -0.5 && box.top >= -0.5 && box.right <= w + 0.5 && box.bottom <= h + 0.5;
}
function union(boxes) {
  const shown = boxes.filter(Boolean);
  if (!shown.length) return null;
  return {
    left: Math.min(...shown.map((b) => b.left)), top: Math.min(...shown.map((b) => b.top)),
    right: Math.max(...shown.map((b) => b.right)), bottom: Math.max(...shown.map((b) => b.bottom)),
  };
}

async function desktopPage(width, height) {
  const context = await browser.newContext({ viewport: { width, height }, deviceScaleFactor: 1 });
  const page = await context.newPage();
  const problems = [];
  page.on('pageerror', (e) => problems.push(e.message));
  return { context, page, problems };
}

async function shot(page, name) {
  const dir = path.resolve(siteDir, '../screenshots');
  mkdirSync(dir, { recursive: true });
  await page.screenshot({ path: path.join(dir, `layout-${name}.png`) });
}

// A first start opens the tutorial: the back key closes it.
async function closeTutorial(page) {
  if (!(await page.evaluate(() => window.tessavoy.element('TutorialCloseButton').active))) return;
  await page.keyboard.press('Escape');
  await page.waitForFunction(() => !window.tessavoy.element('TutorialCloseButton').active);
  await frames(page, 40);
}

const shapes = [
  { name: '21x9', width: 1260, height: 540, phone: false },
  { name: '16x9', width: 960, height: 540, phone: false },
  { name: '4x3', width: 800, height: 600, phone: false },
  { name: '1x1', width: 700, height: 700, phone: false },
  { name: '9x16', width: 405, height: 720, phone: true },
  { name: '9x19.5', width: 390, height: 845, phone: true },
];

for (const shape of shapes) {
  test(`at ${shape.name} (${shape.width} x ${shape.height}) the HUD keeps clear of the board and itself and a menu dims the whole page`, async () => {
    const { page, context, problems } = shape.phone ? await phonePage(browser, shape.width, shape.height)
      : await desktopPage(shape.width, shape.height);
    await page.goto(`${server.url}?seed=3`);
    await waitForBoard(page);
    await closeTutorial(page);
    const names = HUD.flat();
    const layout = await page.evaluate((n) => window.tessavoy.layout(n), names);
    const { width, height } = layout.screen;
    assert.ok(layout.board && inside(layout.board, width, height), `the board on screen: ${JSON.stringify(layout.board)}`);
    const shown = [];
    for (const parts of HUD) {
      const box = union(parts.map((p) => layout.elements[p]));
      if (!box) continue;
      const name = parts[0];
      assert.ok(inside(box, width, height), `${name} leaves the screen: ${JSON.stringify(box)}`);
      assert.ok(!overlaps(box, layout.board), `${name} covers the board: ${JSON.stringify(box)}`);
      for (const [other, otherBox] of shown) assert.ok(!overlaps(box, otherBox), `${name} on ${other}`);
      shown.push([name, box]);
    }
    assert.ok(shown.length >= 8, `the HUD shows: ${shown.map((s) => s[0]).join(', ')}`);
    // The canvas is the whole page, so what covers the canvas covers the page.
    const canvas = await page.evaluate(() => {
      const r = document.getElementById('game').getBoundingClientRect();
      return { left: r.left, top: r.top, right: r.right, bottom: r.bottom, w: innerWidth, h: innerHeight };
    });
    assert.deepEqual([canvas.left, canvas.top, canvas.right, canvas.bottom], [0, 0, canvas.w, canvas.h]);
    await shot(page, shape.name);

    await page.keyboard.press('Escape');
    await page.waitForFunction(() => window.tessavoy.element('ResumeButton').active);
    await frames(page, 40);
    const dim = (await page.evaluate(() => window.tessavoy.layout(['MenuPause']))).elements.MenuPause;
    assert.ok(dim && dim.left <= 0 && dim.top <= 0 && dim.right >= width && dim.bottom >= height,
      `the pause menu's dimming covers the page: ${JSON.stringify(dim)} of ${width} x ${height}`);
    await shot(page, `${shape.name}-pause`);
    assert.deepEqual(problems, []);
    await context.close();
  });
}

test('a small phone on its side asks, in German, to be turned upright, and upright it plays', async () => {
  const { page, context, problems } = await phonePage(browser, 320, 568, 2, 'de-DE');
  await page.goto(`${server.url}?seed=3`);
  await waitForBoard(page);
  await closeTutorial(page);
  assert.equal((await page.evaluate(() => window.tessavoy.element('TurnUprightText'))).active, false);
  await page.setViewportSize({ width: 568, height: 320 });
  await page.waitForFunction(() => window.tessavoy.element('TurnUprightText').active);
  const notice = await page.evaluate(() => window.tessavoy.element('TurnUprightText'));
  assert.equal(notice.text, 'Halte dein Handy aufrecht');
  assert.ok(notice.x > 0 && notice.x < 568 && notice.y > 0 && notice.y < 320, JSON.stringify(notice));
  await shot(page, 'phone-on-its-side-de');
  await page.setViewportSize({ width: 320, height: 568 });
  await page.waitForFunction(() => !window.tessavoy.element('TurnUprightText').active);
  assert.deepEqual(problems, []);
  await context.close();
});
