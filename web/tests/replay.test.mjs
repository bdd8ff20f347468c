// Replays in the browser: the golden replays verify to the same ends as on the desktop, a page
// opened on "#r=CODE" watches that game, and Share puts the game's link on the clipboard.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { startServer } from './support/server.mjs';
import { launch, phonePage, waitForBoard, touchTap } from './support/browser.mjs';

const here = path.dirname(fileURLToPath(import.meta.url));
const goldens = readFileSync(path.join(here, '../../tests/replay/golden-replays.txt'), 'utf8')
  .split('\n').filter((l) => l.trim() && !l.startsWith('#'))
  .map((l) => {
    const [name, rules, score, moves, biggestBlock, boardHash, code] = l.trim().split(/\s+/);
    return { name, rules: +rules, score: +score, moves: +moves, biggestBlock: +biggestBlock, boardHash, code };
  });
const shots = process.env.TESSAVOY_SHOTS || os.tmpdir();

let server, browser;
before(async () => {
  server = await startServer();
  browser = await launch();
});
after(async () => {
  await browser?.close();
  await server?.stop();
});

async function element(page, name) {
  return page.evaluate((n) => window.tessavoy.element(n), name);
}

async function waitForElement(page, name, timeout = 15000) {
  await page.waitForFunction((n) => {
    const e = window.tessavoy && window.tessavoy.element(n);
    return e && e.active;
  }, name, { timeout });
  return element(page, name);
}

test('the golden replays verify in the page to the desktop\'s ends', async () => {
  const { page, problems } = await phonePage(browser, 390, 844);
  await page.goto(`${server.url}?seed=1`);
  await waitForBoard(page);
  assert.ok(goldens.length >= 6);
  for (const g of goldens) {
    const v = await page.evaluate((code) => window.tessavoy.verify(code), g.code);
    assert.deepEqual(v, { valid: true, score: g.score, moves: g.moves, biggestBlock: g.biggestBlock, rules: g.rules,
      boardHash: g.boardHash }, g.name);
  }
  const damaged = goldens[0].code.slice(0, 20) + (goldens[0].code[20] === 'B' ? 'C' : 'B') + goldens[0].code.slice(21);
  const refused = await page.evaluate((code) => window.tessavoy.verify(code), damaged);
  assert.equal(refused.valid, false);
  assert.match(refused.error, /checksum/);
  assert.deepEqual(problems, []);
  await page.context().close();
});

test('a page opened on a replay link watches that game, and Share copies its link', async () => {
  const { context, page, problems } = await phonePage(browser, 390, 844);
  await context.grantPermissions(['clipboard-read', 'clipboard-write'], { origin: server.url });
  const game = goldens.find((g) => g.name === 'autoplay-seed-5');
  await page.goto(`${server.url}?seed=1#r=${game.code}`);
  await waitForElement(page, 'WatchBar');
  const faster = await element(page, 'WatchFasterButton');
  for (const speed of ['×2', '×4']) {   // a button acts once its press animation is over
    await touchTap(page, faster);
    await page.waitForFunction((s) => window.tessavoy.element('WatchFasterButton').text === s, speed);
  }
  await page.screenshot({ path: path.join(shots, 'tessavoy-web-watch.png') });
  const share = await waitForElement(page, 'GameOverShareButton', 120000);
  const board = await page.evaluate(() => window.tessavoy.board());
  assert.equal(board.score, game.score);
  await page.waitForTimeout(1500);   // the menu fades in before it takes a tap
  await touchTap(page, share);
  await page.waitForFunction(() => window.tessavoy.element('ShareNoteText').text === 'Copied', null, { timeout: 5000 });
  const copied = await page.evaluate(() => navigator.clipboard.readText());
  assert.ok(copied.endsWith(`#r=${game.code}`), copied);
  assert.ok(copied.startsWith(server.url), copied);
  await page.screenshot({ path: path.join(shots, 'tessavoy-web-shared.png') });
  assert.deepEqual(problems, []);
  await context.close();
});
