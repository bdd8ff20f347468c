// The fault sweep over the browser's store: one scripted game (merges, each item, the page
// hidden and shown, a move after it) is played with local storage failing its N-th write
// (a quota error once, or from then on), for every N the game reaches, and its N-th read at
// the start. After each run and a clean start on the same storage: the game starts, its board
// is the one the player last saw settled, the storage holds what a run without a fault leaves
// (or, when writes failed to the end, a state a run without a fault went through, never a mix),
// and the notice was up exactly while writes were not kept.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { startServer } from './support/server.mjs';
import { launch, phonePage, waitForBoard, touchDrag, touchTap, longestChain, setVisibility, frames } from './support/browser.mjs';

let server, browser;
before(async () => {
  server = await startServer();
  browser = await launch();
});
after(async () => {
  await browser?.close();
  await server?.stop();
});

// Wraps local storage in the game's page: counts the game's reads and writes, fails the ones
// asked for, and records, after every write that went through, the state a start would find
// (the items with a whole journal applied over them).
function instrument(fault) {
  if (!location.search.includes('seed=')) return;
  const prefix = 'tessavoy:', journalKey = 'tessavoy:~batch';
  const original = { set: Storage.prototype.setItem, get: Storage.prototype.getItem, remove: Storage.prototype.removeItem };
  const probe = { sets: 0, gets: 0, failed: 0, states: [] };
  window.faultProbe = probe;
  const failing = (n) => fault && n >= fault.at && n < fault.at + fault.count;
  const effective = (s) => {
    const all = {};
    let journal = null;
    for (let i = 0; i < s.length; ++i) {
      const k = s.key(i);
      if (!k.startsWith(prefix)) continue;
      const v = original.get.call(s, k);
      if (k === journalKey) journal = v;
      else all[k] = v;
    }
    try {
      const j = JSON.parse(journal);
      if (j && typeof j === 'object') for (const k of Object.keys(j)) all[prefix + k] = j[k];
    } catch { /* no journal, or none to apply */ }
    return all;
  };
  const record = (s) => {
    const now = JSON.stringify(effective(s));
    if (probe.states[probe.states.length - 1] !== now) probe.states.push(now);
  };
  Storage.prototype.setItem = function (k, v) {
    if (this !== localStorage || !k.startsWith(prefix)) return original.set.call(this, k, v);
    if (fault && fault.op === 'set' && failing(++probe.sets)) {
      ++probe.failed;
      throw new DOMException('the quota is exceeded', 'QuotaExceededError');
    }
    if (!fault || fault.op !== 'set') ++probe.sets;
    original.set.call(this, k, v);
    record(this);
  };
  Storage.prototype.removeItem = function (k) {
    original.remove.call(this, k);
    if (this === localStorage) record(this);
  };
  Storage.prototype.getItem = function (k) {
    if (this !== localStorage || !k.startsWith(prefix)) return original.get.call(this, k);
    if (fault && fault.op === 'get' && failing(++probe.gets)) {
      ++probe.failed;
      throw new Error('the storage could not be read');
    }
    if (!fault || fault.op !== 'get') ++probe.gets;
    return original.get.call(this, k);
  };
}

// Everything of the game in local storage, read from a page of the site that runs no game.
async function storedItems(page) {
  await page.goto(`${server.url}settings.json`);
  return page.evaluate(() => {
    const all = {};
    for (let i = 0; i < localStorage.length; ++i) {
      const k = localStorage.key(i);
      if (k.startsWith('tessavoy:')) all[k] = localStorage.getItem(k);
    }
    return all;
  });
}

// Whether the notice is up, and whether the store has writes that were not kept.
function noticeAgrees(page) {
  return page.evaluate(() => {
    const shown = window.tessavoy.element('StoreNoticeText').active;
    const failing = window.Module.tvStorage.pendingCount() > 0;
    return { shown, failing };
  });
}

async function settled(page) {
  await page.waitForFunction(() => window.tessavoy.board().state === 'WaittingInput', null, { timeout: 10000 });
  await frames(page, 20);   // and the controls' own fades are over
}

async function tapElement(page, name) {
  await page.waitForFunction((n) => window.tessavoy.element(n)?.active, name, { timeout: 10000 });
  await touchTap(page, await page.evaluate((n) => window.tessavoy.element(n), name));
}

async function tapCell(page, row, col) {
  await touchTap(page, await page.evaluate(([r, c]) => window.tessavoy.cell(r, c), [row, col]));
}

async function move(page) {
  const board = await page.evaluate(() => window.tessavoy.board());
  const chain = longestChain(board.cells);
  const points = await page.evaluate((cells) => cells.map(([r, c]) => window.tessavoy.cell(r, c)), chain);
  await touchDrag(page, points);
  await page.waitForFunction((score) => window.tessavoy.board().score > score, board.score, { timeout: 10000 });
  await settled(page);
}

// The scripted game; resolves to the last settled board and what the notice did.
async function play(page) {
  const notices = [];
  const step = async (what) => {
    await what();
    notices.push(await noticeAgrees(page));
  };
  await waitForBoard(page);
  // A profile that could not be read starts as a first play, with the tutorial over the board.
  if ((await page.evaluate(() => window.tessavoy.element('TutorialCloseButton')))?.active) {
    await tapElement(page, 'TutorialCloseButton');
    await page.waitForFunction(() => !window.tessavoy.element('TutorialCloseButton').active);
    await frames(page, 30);
  }
  await frames(page, 3);
  await step(() => move(page));
  await step(() => move(page));
  await step(async () => { await tapElement(page, 'DoubleButton'); await tapCell(page, 0, 0); await settled(page); });
  await step(async () => { await tapElement(page, 'DestroyButton'); await tapCell(page, 2, 2); await settled(page); });
  await step(async () => { await tapElement(page, 'UndoButton'); await settled(page); });
  await step(async () => {
    await setVisibility(page, 'hidden');
    await setVisibility(page, 'visible');
    // Back from the background the game may wait in its pause menu.
    await frames(page, 10);
    if ((await page.evaluate(() => window.tessavoy.element('ResumeButton')))?.active) await tapElement(page, 'ResumeButton');
    await page.waitForFunction(() => !window.tessavoy.element('ResumeButton')?.active, null, { timeout: 10000 });
    await settled(page);
    await frames(page, 30);   // the board takes touches again once the menu has faded
  });
  await step(() => move(page));
  const board = await page.evaluate(() => window.tessavoy.board());
  const probe = await page.evaluate(() => ({ sets: window.faultProbe.sets, gets: window.faultProbe.gets, failed: window.faultProbe.failed, states: window.faultProbe.states }));
  return { board, notices, probe };
}

const profile = {
  'tessavoy:Setting_KeyPlayCount': '5', 'tessavoy:Setting_KeyCoin': '5000',
};

// One run: a fresh origin with the profile, the game under `fault`, then a clean start.
async function run(fault, start = profile) {
  const { page, context, problems } = await phonePage(browser, 390, 844);
  try {
    await page.goto(`${server.url}settings.json`);
    await page.evaluate((items) => { for (const [k, v] of Object.entries(items)) localStorage.setItem(k, v); }, start);
    await page.addInitScript(instrument, fault ?? null);
    await page.goto(`${server.url}?seed=21`);
    const played = await play(page);
    const items = await storedItems(page);   // the page closes as it is left
    const again = await context.newPage();
    await again.goto(`${server.url}?seed=21`);
    const board = await waitForBoard(again);
    const notice = await again.evaluate(() => window.tessavoy.element('StoreNoticeText').active);
    return { ...played, items, restarted: board, restartNotice: notice, problems };
  } finally {
    await context.close();
  }
}

// Values that follow the clock rather than the game (time played) differ from run to run.
function comparable(items, drop) {
  return Object.fromEntries(Object.entries(items).filter(([k]) => !drop.has(k)));
}

test('every failed read and write of a scripted game loses, resets and doubles nothing', async () => {
  const clean = await run(null);
  const twice = await run(null);
  // The reads are those of the start: over a profile that has played.
  const { probe: { gets } } = await run(null, clean.items);
  assert.deepEqual(clean.problems, []);
  assert.deepEqual(twice.board.cells, clean.board.cells, 'the scripted game plays the same every time');
  const drop = new Set(Object.keys(clean.items).filter((k) => clean.items[k] !== twice.items[k]));
  assert.ok(drop.size <= 2, `only the clock's values differ: ${[...drop]}`);
  assert.ok(clean.notices.every((n) => !n.shown && !n.failing), JSON.stringify(clean.notices));
  const finalState = JSON.stringify(comparable(clean.items, drop));
  const states = new Set([profile, ...clean.probe.states.map((s) => JSON.parse(s))]
    .map((s) => JSON.stringify(comparable(s, drop))));
  states.add(finalState);
  const sets = clean.probe.sets;
  assert.ok(sets > 10 && gets > 5, `the game writes and reads: ${sets} writes, ${gets} reads`);
  console.log(`a clean run: ${sets} writes, ${gets} reads, ${states.size} states`);

  const faults = [];
  for (let at = 1; at <= sets; ++at) faults.push({ op: 'set', at, count: 1 }, { op: 'set', at, count: 1e9 });
  for (let at = 1; at <= gets; ++at) faults.push({ op: 'get', at, count: 1, played: true });
  const failures = [];
  const pending = faults.slice();
  const worker = async () => {
    for (let fault = pending.shift(); fault; fault = pending.shift()) {
      const r = await run(fault, fault.played ? clean.items : profile);
      const why = check(fault, r);
      if (why) failures.push(`${JSON.stringify(fault)}: ${why}`);
    }
  };
  const started = Date.now();
  await Promise.all([worker(), worker(), worker(), worker()]);
  console.log(`fault sweep: ${faults.length} fault points (${sets} writes, ${gets} reads) in ${((Date.now() - started) / 1000).toFixed(1)} s`);
  assert.deepEqual(failures, [], `${failures.length} of ${faults.length} fault points`);

  function check(fault, r) {
    if (r.problems.length) return `page errors ${r.problems}`;
    if (r.probe.failed === 0) return 'the fault never struck';
    if (fault.op === 'set' && JSON.stringify(r.board.cells) !== JSON.stringify(clean.board.cells)) return 'the game played differently';
    for (const n of r.notices) if (n.shown !== n.failing) return `the notice disagreed with the store: ${JSON.stringify(r.notices)}`;
    const now = JSON.stringify(comparable(r.items, drop));
    if (fault.op === 'get') {
      // A storage that failed a read at the start is never written.
      if (r.notices.some((n) => !n.shown)) return 'no notice on a store that could not be read';
      if (now !== JSON.stringify(comparable(clean.items, drop))) return `a store that could not be read was written: ${now}`;
    } else if (fault.count === 1) {
      if (now !== finalState) return `the storage is not what a run without a fault leaves: ${now}`;
      if (JSON.stringify(r.restarted.cells) !== JSON.stringify(clean.board.cells)) return 'the next start has another board';
    } else {
      if (!r.notices[r.notices.length - 1].shown) return 'no notice while writes fail';
      if (!states.has(now)) return `the storage holds a state no run without a fault went through: ${now}`;
    }
    if (r.restartNotice) return 'the notice is up at a clean start';
    return null;
  }
});
