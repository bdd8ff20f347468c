// One game played the same way in every engine a phone uses: the board comes up, a drag
// merges a chain, the game survives a reload, and with the server gone a reload still plays.
// `driver` hides the engine: goto(url), reload(), evaluate(fn, ...args) with JSON results,
// drag(points in page pixels), and optionally offline(bool) when the engine can cut the network.
import assert from 'node:assert/strict';
import { longestChain } from './browser.mjs';

const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

export async function waitUntil(driver, fn, what, timeoutMs = 20000, ...args) {
  const deadline = Date.now() + timeoutMs;
  let last;
  for (;;) {
    last = await driver.evaluate(fn, ...args);
    if (last) return last;
    if (Date.now() > deadline) throw new Error(`timed out waiting for ${what}`);
    await sleep(100);
  }
}

export function waitForBoard(driver) {
  return waitUntil(driver, () => {
    const b = window.tessavoy && window.tessavoy.board();
    return b && b.state === 'WaittingInput' && b.cells.flat().every((n) => n >= 2) ? b : null;
  }, 'a waiting board');
}

async function closeTutorial(driver) {
  const close = await driver.evaluate(() => window.tessavoy.element('TutorialCloseButton'));
  if (!close || !close.active) return;
  await driver.drag([close]);
  await waitUntil(driver, () => !window.tessavoy.element('TutorialCloseButton').active, 'the tutorial to close');
}

export async function playAGame(t, driver, url) {
  let board;
  await t.test('the board comes up waiting for a finger', async () => {
    await driver.goto(`${url}?seed=1`);
    board = await waitForBoard(driver);
    assert.equal(board.scene, 'Battle');
    assert.ok(board.cells.flat().every((n) => n >= 2), JSON.stringify(board));
  });

  let merged;
  await t.test('a drag through a chain of equal blocks merges it', async () => {
    await closeTutorial(driver);
    const chain = longestChain(board.cells);
    assert.ok(chain.length >= 2);
    const points = await driver.evaluate((cells) => cells.map(([r, c]) => window.tessavoy.cell(r, c)), chain);
    await driver.drag(points);
    merged = await waitUntil(driver, (score) => {
      const b = window.tessavoy.board();
      return b.score === score && b.state === 'WaittingInput' ? b : null;
    }, 'the merge to settle', 15000, chain.length);
    assert.notDeepEqual(merged.cells, board.cells);
  });

  await t.test('a reload brings back the same game', async () => {
    await driver.reload();
    const again = await waitForBoard(driver);
    assert.deepEqual(again.cells, merged.cells);
    assert.equal(again.score, merged.score);
  });

  await t.test('with the network gone a reload still brings the game back', async (st) => {
    const version = await waitUntil(driver, () => navigator.serviceWorker && navigator.serviceWorker.controller
      && navigator.serviceWorker.controller.state === 'activated', 'a controlling service worker');
    assert.ok(version);
    const cut = driver.offline ? await driver.offline(true) : false;
    if (!cut) st.diagnostic('this driver cannot cut the network: the server alone is stopped');
    await driver.stopServer();
    await driver.reload();
    const again = await waitForBoard(driver);
    assert.deepEqual(again.cells, merged.cells);
    const log = await driver.evaluate(() => window.tessavoy.log());
    assert.deepEqual(log.filter((l) => l.level === 'error'), []);
  });
}
