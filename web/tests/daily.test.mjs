// The daily puzzle in the browser: "?daily=N" deals the same first board as the desktop for the
// same number (the boards in tests/daily/daily-boards.txt), and "?daily" opens today's, by
// the UTC day.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { startServer } from './support/server.mjs';
import { launch, phonePage, waitForBoard } from './support/browser.mjs';

const here = path.dirname(fileURLToPath(import.meta.url));
const boards = readFileSync(path.join(here, '../../tests/daily/daily-boards.txt'), 'utf8')
  .split('\n').filter((l) => l.trim() && !l.startsWith('#'))
  .map((l) => {
    const [number, seed, ...cells] = l.trim().split(/\s+/);
    const numbers = cells.map((c) => parseInt(c, 10));
    const rows = [];
    for (let r = 0; r < 5; ++r) rows.push(numbers.slice(5 * r, 5 * r + 5));
    return { number: +number, seed, rows };
  });

let server, browser;
before(async () => {
  server = await startServer();
  browser = await launch();
});
after(async () => {
  await browser?.close();
  await server?.stop();
});

async function dailyText(page) {
  return page.evaluate(() => window.tessavoy.element('DailyText').text);
}

test('each daily number deals the desktop\'s first board', async () => {
  assert.ok(boards.length >= 4);
  for (const b of boards) {
    // A fresh profile each time, as a phone that never played would have.
    const { context, page, problems } = await phonePage(browser, 390, 844);
    await page.goto(`${server.url}?daily=${b.number}`);
    await waitForBoard(page);
    const board = await page.evaluate(() => window.tessavoy.board());
    assert.deepEqual(board.cells, b.rows, `Daily #${b.number}`);
    assert.ok((await dailyText(page)).startsWith(`Daily #${b.number}`));
    assert.deepEqual(problems, []);
    await context.close();
  }
});

test('?daily opens today\'s puzzle by the UTC day', async () => {
  const { context, page, problems } = await phonePage(browser, 390, 844);
  const today = () => Math.floor((Date.now() - Date.UTC(2026, 0, 1)) / 86400000) + 1;
  const first = today();
  await page.goto(`${server.url}?daily`);
  await waitForBoard(page);
  // Either side of a UTC midnight that fell during the load.
  assert.ok([`Daily #${first}`, `Daily #${today()}`].includes(await dailyText(page)));
  assert.deepEqual(problems, []);
  await context.close();
});
