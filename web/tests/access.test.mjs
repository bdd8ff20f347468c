// Playing without dragging in the page: a whole game by taps alone, a move and the pause menu by
// keys, and the reduce-motion switch following the browser's prefers-reduced-motion.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { startServer } from './support/server.mjs';
import { launch, waitForBoard, touchTap, longestChain, frames } from './support/browser.mjs';

let server, browser;
before(async () => {
  server = await startServer();
  browser = await launch();
});
after(async () => {
  await browser?.close();
  await server?.stop();
});

// A phone past its first play (no tutorial), optionally asking for reduced motion.
async function phone(reducedMotion = 'no-preference') {
  const context = await browser.newContext({
    viewport: { width: 390, height: 844 }, isMobile: true, hasTouch: true, locale: 'en-US', reducedMotion,
  });
  await context.addInitScript(() => localStorage.setItem('tessavoy:Setting_KeyPlayCount', '5'));
  const page = await context.newPage();
  const problems = [];
  page.on('pageerror', (e) => problems.push(e.message));
  return { context, page, problems };
}

const board = (page) => page.evaluate(() => window.tessavoy.board());
const cell = (page, r, c) => page.evaluate(([row, col]) => window.tessavoy.cell(row, col), [r, c]);

async function tap(page, r, c) {
  await touchTap(page, await cell(page, r, c));
  await frames(page, 2);
}

// Waits until the move has settled: input again, or the game over.
async function settled(page, scoreBefore) {
  await page.waitForFunction((s) => {
    const b = window.tessavoy.board();
    return (b.state === 'WaittingInput' && b.score > s) || b.state === 'GameOver';
  }, scoreBefore, { timeout: 15000 });
}

test('taps alone play a whole game to its end', async () => {
  const { context, page, problems } = await phone();
  await page.goto(`${server.url}?seed=3`);
  await waitForBoard(page);
  let moves = 0;
  for (let b = await board(page); b.state !== 'GameOver'; b = await board(page)) {
    assert.equal(b.state, 'WaittingInput');
    const chain = longestChain(b.cells);
    assert.ok(chain.length >= 2, JSON.stringify(b.cells));
    for (const [r, c] of chain) await tap(page, r, c);
    const last = chain[chain.length - 1];
    await tap(page, last[0], last[1]);   // the last block again: merge
    await settled(page, b.score);
    ++moves;
    assert.ok(moves < 400, 'the game ends');
  }
  assert.ok(moves > 3, `${moves} moves`);
  assert.deepEqual(problems, []);
  await context.close();
});

test('keys play a move, open the pause menu and press its focused control', async () => {
  const { context, page, problems } = await phone();
  await page.goto(`${server.url}?seed=1`);
  const b = await waitForBoard(page);
  const chain = longestChain(b.cells).slice(0, 2);
  let cursor = [2, 2];
  const walkTo = async ([r, c]) => {
    while (cursor[0] !== r) { await page.keyboard.press(cursor[0] < r ? 'ArrowUp' : 'ArrowDown'); cursor[0] += cursor[0] < r ? 1 : -1; }
    while (cursor[1] !== c) { await page.keyboard.press(cursor[1] < c ? 'ArrowRight' : 'ArrowLeft'); cursor[1] += cursor[1] < c ? 1 : -1; }
    await frames(page, 2);
  };
  await page.keyboard.press('ArrowDown');   // shows the cursor where it is
  await walkTo(chain[0]);
  await page.keyboard.press('Space');
  await walkTo(chain[1]);
  await page.keyboard.press('Enter');
  await settled(page, b.score);
  assert.equal((await board(page)).score, b.score + 2);

  await page.keyboard.press('p');
  await page.waitForFunction(() => window.tessavoy.element('ResumeButton').active, null, { timeout: 5000 });
  await frames(page, 30);
  await page.keyboard.press('Enter');   // the focus starts on Resume
  await page.waitForFunction(() => !window.tessavoy.element('ResumeButton').active, null, { timeout: 5000 });
  assert.deepEqual(problems, []);
  await context.close();
});

for (const [wish, caption] of [['reduce', 'REDUCE MOTION: ON'], ['no-preference', 'REDUCE MOTION: OFF']]) {
  test(`prefers-reduced-motion: ${wish} sets the switch: ${caption}`, async () => {
    const { context, page } = await phone(wish);
    await page.goto(`${server.url}?seed=1`);
    await waitForBoard(page);
    await page.keyboard.press('p');
    await page.waitForFunction(() => window.tessavoy.element('ReduceMotionButton').active, null, { timeout: 5000 });
    assert.equal((await page.evaluate(() => window.tessavoy.element('ReduceMotionButton'))).text, caption);
    await context.close();
  });
}
