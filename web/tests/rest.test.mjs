// A board at rest costs the page next to nothing: with nothing due the game takes no frames at
// all (no animation frames, no timer) until input comes, and a hidden tab runs none either.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { startServer } from './support/server.mjs';
import { launch, phonePage, settledBoard, setVisibility, frames, mainThreadShare } from './support/browser.mjs';

let server, browser;
before(async () => {
  server = await startServer();
  browser = await launch();
});
after(async () => {
  await browser?.close();
  await server?.stop();
});

// The share of one core the page's main thread may use with a settled board.
const RestShare = 0.02;

test('a settled board at rest', async (t) => {
  const { page, problems } = await phonePage(browser, 390, 844);
  await settledBoard(page, `${server.url}?seed=1`);

  await t.test('takes no frames and draws none', async () => {
    await page.evaluate(() => window.tessavoy.frames(true));
    await page.waitForTimeout(1000);
    const s = await page.evaluate(() => window.tessavoy.frames(false));
    assert.equal(s.frames, 0, `frames ran: ${JSON.stringify(s)}`);
    assert.equal(s.drawn, 0, `nothing on screen changed: ${JSON.stringify(s)}`);
  });

  await t.test(`costs the main thread at most ${RestShare * 100} % of the time`, async () => {
    // The lower of two looks, so another process's burst on a shared machine does not decide.
    const share = Math.min(await mainThreadShare(page, 3000), await mainThreadShare(page, 3000));
    t.diagnostic(`main thread busy ${(share * 100).toFixed(2)} % of the time`);
    assert.ok(share <= RestShare, `busy ${(share * 100).toFixed(2)} % of the time`);
  });

  await t.test('a hidden tab runs no frames; shown again it draws at once', async () => {
    await setVisibility(page, 'hidden');
    await page.evaluate(() => window.tessavoy.frames(true));
    await page.waitForTimeout(500);
    assert.equal((await page.evaluate(() => window.tessavoy.frames(false))).frames, 0);
    await setVisibility(page, 'visible');
    await frames(page, 3);
    const s = await page.evaluate(() => window.tessavoy.frames(false));
    assert.ok(s.frames >= 1 && s.drawn >= 1, `back on screen: ${JSON.stringify(s)}`);
  });

  assert.deepEqual(problems, []);
});
