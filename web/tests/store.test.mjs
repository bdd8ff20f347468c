// The browser's store against what else lives in local storage and against a storage that
// cannot be read: one bad item costs only itself, and a store that could not be read is never
// written and says so.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { startServer } from './support/server.mjs';
import { launch, phonePage, waitForBoard, touchDrag, touchTap, longestChain } from './support/browser.mjs';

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

// A player's profile, set from a page of the site that runs no game. The extra items travel as
// JSON text, so that lone surrogates reach the page as they are.
async function seedProfile(page, extra = {}) {
  await page.goto(`${server.url}settings.json`);
  await page.evaluate((itemsJson) => {
    localStorage.clear();
    localStorage.setItem('tessavoy:Setting_KeyPlayCount', '5');
    localStorage.setItem('tessavoy:Setting_KeyCoin', '777');
    localStorage.setItem('tessavoy:Setting_KeyBoughtThemeId_3', '1');
    for (const [k, v] of Object.entries(JSON.parse(itemsJson))) localStorage.setItem(k, v);
  }, JSON.stringify(extra));
}

// Which of the items are still there as they were (compared in the page, for the same reason).
function unchanged(page, items) {
  return page.evaluate((itemsJson) => Object.entries(JSON.parse(itemsJson))
    .map(([k, v]) => localStorage.getItem(k) === v), JSON.stringify(items));
}

async function playLongestChain(page) {
  await waitForBoard(page);
  // A profile that could not be read starts as a first play, with the tutorial over the board.
  const close = await page.evaluate(() => window.tessavoy.element('TutorialCloseButton'));
  if (close && close.active) {
    await touchTap(page, close);
    await page.waitForFunction(() => !window.tessavoy.element('TutorialCloseButton').active);
  }
  const board = await waitForBoard(page);
  const chain = longestChain(board.cells);
  const points = await page.evaluate((cells) => cells.map(([r, c]) => window.tessavoy.cell(r, c)), chain);
  await touchDrag(page, points);
  await page.waitForFunction((score) => {
    const b = window.tessavoy.board();
    return b.score > score && b.state === 'WaittingInput';
  }, board.score, { timeout: 10000 });
}

const coinsShown = (page) => page.evaluate(() => window.tessavoy.element('CoinText').text);
const notice = (page) => page.evaluate(() => window.tessavoy.element('StoreNoticeText'));

// Items another script on the origin (or an extension, or a damaged profile) may leave under
// the game's prefix: text that is no JSON, a lone surrogate (which no JSON parser takes), a key
// that is one, and a batch journal that is no journal.
// Whether the page warns of it: a well-formed value under an odd key is nothing to warn of.
const foreign = [
  ['a value that is no JSON', { 'tessavoy:ExtensionState': '<b>hello</b>' }, true],
  ['a lone surrogate in a value', { 'tessavoy:ExtensionState': '"\ud800"' }, true],
  ['a lone surrogate in a key', { 'tessavoy:\udc01': '1' }, false],
  ['a journal that does not parse', { 'tessavoy:~batch': '{"Setting_KeyCoin": "0"' }, true],
  ['a journal that is no object of texts', { 'tessavoy:~batch': '{"Setting_KeyCoin": 0}' }, true],
];
for (const [what, items, warns] of foreign) {
  test(`${what} is skipped: the profile loads and stays`, async () => {
    const { page, context, problems } = await phonePage(browser, 390, 844);
    try {
      await seedProfile(page, items);
      await page.goto(`${server.url}?seed=12`);
      await waitForBoard(page);
      assert.equal(await coinsShown(page), '777');
      await playLongestChain(page);
      const after = await stored(page);
      assert.equal(after['tessavoy:Setting_KeyCoin'], '777', 'the coins were not written over');
      assert.equal(after['tessavoy:Setting_KeyBoughtThemeId_3'], '1');
      assert.ok(after['tessavoy:Setting_KeySavedGameData'], 'the game is saved');
      // Someone else's items are theirs; only a broken journal of ours goes.
      const journal = 'tessavoy:~batch' in items;
      assert.deepEqual(await unchanged(page, items), [!journal]);
      const log = await page.evaluate(() => window.tessavoy.log());
      assert.equal(log.some((l) => l.level === 'warning' && /unreadable value|does not parse/.test(l.text)), warns, JSON.stringify(log));
      assert.equal((await notice(page)).active, false);
      assert.deepEqual(problems, []);
    } finally {
      await context.close();
    }
  });
}

// Reads that throw while the page loads the profile: a storage the browser blocks half-way.
const unreadable = [
  ['getItem throws a SecurityError', () => {
    const get = Storage.prototype.getItem;
    Storage.prototype.getItem = function (k) {
      if (k === 'tessavoy:Setting_KeyCoin') throw new DOMException('blocked', 'SecurityError');
      return get.call(this, k);
    };
  }],
  ['getItem throws a plain error', () => {
    const get = Storage.prototype.getItem;
    let calls = 0;
    Storage.prototype.getItem = function (k) {
      if (k.startsWith('tessavoy:') && ++calls === 2) throw new Error('I/O error');
      return get.call(this, k);
    };
  }],
  ['key() throws', () => {
    Storage.prototype.key = function () { throw new DOMException('gone', 'InvalidStateError'); };
  }],
];
for (const [what, fault] of unreadable) {
  test(`${what} at the start: the game runs on memory, says so and writes nothing`, async () => {
    const { page, context, problems } = await phonePage(browser, 390, 844);
    try {
      await seedProfile(page);
      const before = await stored(page);
      // Only the game's page breaks; the test's own reads below go through the originals.
      await page.addInitScript(`if (location.search.includes('seed=')) (${fault})();`);
      await page.goto(`${server.url}?seed=13`);
      await waitForBoard(page);
      const shown = await notice(page);
      assert.equal(shown.active, true);
      assert.equal(shown.text, 'The browser\'s storage cannot be used: progress is not kept');
      await playLongestChain(page);
      await page.goto(`${server.url}settings.json`);
      assert.deepEqual(await stored(page), before, 'nothing was written');
      assert.deepEqual(problems, []);
    } finally {
      await context.close();
    }
  });
}
