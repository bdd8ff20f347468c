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

// A bound on the main thread's share with a settled board that tells a page at rest from one
// that works on every frame, and that a slower or busier machine cannot trip by load alone:
// fifty times the 0.2 % target, which tools/figures measures and puts in README's table.
const RestShareBound = 0.10;

test('a settled board at rest', async (t) => {
  const { page, problems } = await phonePage(browser, 390, 844);
  await settledBoard(page, `${server.url}?seed=1`);

  await t.test('takes no frames and draws none', async () => {
    await page.evaluate(() => window.tessavoy.frames(true));
    // Absence can only be watched for a while: a second in which a stepping page takes 60 frames.
    await page.waitForTimeout(1000);
    const s = await page.evaluate(() => window.tessavoy.frames(false));
    assert.equal(s.frames, 0, `frames ran: ${JSON.stringify(s)}`);
    assert.equal(s.drawn, 0, `nothing on screen changed: ${JSON.stringify(s)}`);
  });

  await t.test(`costs the main thread well under ${RestShareBound * 100} % of the time`, async () => {
    // The lower of two looks, so another process's burst on a shared machine does not decide.
    const share = Math.min(await mainThreadShare(page, 3000), await mainThreadShare(page, 3000));
    t.diagnostic(`main thread busy ${(share * 100).toFixed(2)} % of the time (the figure is measured by tools/figures)`);
    assert.ok(share <= RestShareBound, `busy ${(share * 100).toFixed(2)} % of the time`);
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
