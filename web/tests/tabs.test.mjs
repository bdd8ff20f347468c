// Two tabs on one game: one plays and writes, the other says the game is open elsewhere and
// writes nothing until the player chooses to play there; the first then stops writing. A batch
// cut off half-way is completed at the next start.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { startServer } from './support/server.mjs';
import { launch, phonePage, waitForBoard, touchDrag, longestChain, frames } from './support/browser.mjs';

let server, browser;
before(async () => {
  server = await startServer();
  browser = await launch();
});
after(async () => {
  await browser?.close();
  await server?.stop();
});

// Every item of the game in local storage.
function stored(page) {
  return page.evaluate(() => {
    const all = {};
    for (let i = 0; i < localStorage.length; ++i) {
      const k = localStorage.key(i);
      if (k.startsWith('tessavoy:')) all[k] = localStorage.getItem(k);
    }
    return all;
  });
}

function notice(page) {
  return page.evaluate(() => document.getElementById('tessavoy-tab-notice')?.textContent ?? null);
}

async function playLongestChain(page) {
  await page.bringToFront();   // a tab in the background gets no frames
  const board = await waitForBoard(page);
  const chain = longestChain(board.cells);
  const points = await page.evaluate((cells) => cells.map(([r, c]) => window.tessavoy.cell(r, c)), chain);
  await touchDrag(page, points);
  await page.waitForFunction((score) => {
    const b = window.tessavoy.board();
    return b.score > score && b.state === 'WaittingInput';
  }, board.score, { timeout: 10000 });
  await frames(page, 5);
}

test('a second tab writes nothing until it plays here; then the first stops writing', async () => {
  const { context, page: first } = await phonePage(browser, 390, 844);
  // Not the first play, so no tutorial covers the board.
  await first.goto(`${server.url}settings.json`);
  await first.evaluate(() => localStorage.setItem('tessavoy:Setting_KeyPlayCount', '1'));
  await first.goto(`${server.url}?seed=1`);
  await waitForBoard(first);
  assert.equal(await notice(first), null);
  const afterFirstStart = await stored(first);

  const second = await context.newPage();
  await second.bringToFront();
  await second.goto(`${server.url}?seed=2`);
  await second.waitForSelector('#tessavoy-tab-notice', { timeout: 5000 });
  assert.match(await notice(second), /open in another tab/);
  await waitForBoard(second);
  await frames(second, 30);
  assert.deepEqual(await stored(second), afterFirstStart, 'the second tab wrote something');

  // The first tab still plays and saves.
  await playLongestChain(first);
  const afterFirstMove = await stored(first);
  assert.notEqual(afterFirstMove['tessavoy:Setting_KeySavedGameData'], afterFirstStart['tessavoy:Setting_KeySavedGameData'],
 'the first tab did not save its move');

  // Play here: the second tab takes over, from what the first stored.
  await second.bringToFront();
  await Promise.all([second.waitForNavigation(), second.click('#tessavoy-play-here')]);
  await waitForBoard(second);
  await first.waitForSelector('#tessavoy-tab-notice', { timeout: 5000 });
  assert.match(await notice(first), /another tab/);
  assert.equal(await notice(second), null);
  const board = await second.evaluate(() => window.tessavoy.board());
  const savedBlocks = JSON.parse(JSON.parse(afterFirstMove['tessavoy:Setting_KeySavedGameData'])).blocks;
  for (const b of savedBlocks) assert.equal(board.cells[b.row][b.col], b.curNumber);

  // A move in the first tab (its notice taken away) no longer reaches the store; one in the
  // second does.
  const beforeStale = await stored(second);
  await first.evaluate(() => document.getElementById('tessavoy-tab-notice').remove());
  await playLongestChain(first);
  assert.deepEqual(await stored(second), beforeStale, 'the first tab wrote over the second');
  await playLongestChain(second);
  assert.notEqual((await stored(second))['tessavoy:Setting_KeySavedGameData'], beforeStale['tessavoy:Setting_KeySavedGameData']);
  await context.close();
});

test('a batch whose writing was cut off is completed at the next start', async () => {
  const { context, page } = await phonePage(browser, 390, 844);
  await page.goto(`${server.url}?seed=1`);
  await waitForBoard(page);
  // As if the page closed after the journal of a purchase and its first item were written:
  // set from a page of the site that runs no game.
  await page.goto(`${server.url}settings.json`);
  await page.evaluate(() => {
    localStorage.setItem('tessavoy:~batch', JSON.stringify({ Setting_KeyCoin: '500', Setting_KeyBoughtThemeId_3: '1' }));
    localStorage.setItem('tessavoy:Setting_KeyCoin', '500');
    localStorage.setItem('tessavoy:Setting_KeyBoughtThemeId_3', '0');
  });
  await page.goto(`${server.url}?seed=1`);
  await waitForBoard(page);
  const items = await stored(page);
  assert.equal(items['tessavoy:Setting_KeyBoughtThemeId_3'], '1');
  assert.equal(items['tessavoy:Setting_KeyCoin'], '500');
  assert.equal(items['tessavoy:~batch'], undefined);
  await context.close();
});
