// The fault sweep over the browser's store: one scripted game (a merge that levels up, each
// item, the page hidden and shown, a continue by video, game over, a theme bought, a restart
// and a move of the next game) is played with local storage refusing its N-th write with the
// quota's error, once or from then on, for every N the game reaches; and a start over a
// played profile with its N-th read throwing. After each run and a clean start on the same
// storage: the game starts, on a board the player saw settled (or a new game when the last
// one ended); the storage holds what a run without a fault holds at that point (a write
// refused once) or a state such a run went through, never a mix (refused to the end): coins,
// level, statistics, record and saved game together; and after every step the notice was up
// exactly while writes were not kept. A start whose read failed writes nothing and says so.
//
// The game plays the same in every run: a fixed seed, a stored profile past the tutorial and
// the rate dialog, boards laid out through the test hook, game time sped up, and every touch
// made only when the page is at rest (or, under a pulsing button, when the button takes the
// tap). Two runs without a fault must agree on every write before the sweep starts, so a game
// that played differently fails here and never passes.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { availableParallelism } from 'node:os';
import { startServer } from './support/server.mjs';
import { launch, phonePage, waitForBoard, waitForRest, touchDrag, touchTap, longestChain, setVisibility, savedGameKey } from './support/browser.mjs';

let server, browser;
before(async () => {
  server = await startServer();
  browser = await launch();
});
after(async () => {
  await browser?.close();
  await server?.stop();
});

const Prefix = 'tessavoy:', JournalKey = 'tessavoy:~batch';

// Wraps local storage in the game's page: counts the game's reads and writes, fails the ones
// asked for, and records, after every write that went through, the state a start would find
// (the items with a whole journal applied over them).
function instrument(fault) {
  if (!location.search.includes('seed=')) return;
  const prefix = 'tessavoy:', journalKey = 'tessavoy:~batch';
  const original = { set: Storage.prototype.setItem, get: Storage.prototype.getItem, remove: Storage.prototype.removeItem };
  const probe = { sets: 0, gets: 0, failed: 0, states: [] };
  window.faultProbe = probe;
  probe.snapshot = () => JSON.stringify(effective(localStorage));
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
    } catch { /* no journal */ }
    return all;
  };
  const record = (s) => {
    const now = JSON.stringify(effective(s));
    if (probe.states[probe.states.length - 1] !== now) probe.states.push(now);
  };
  Storage.prototype.setItem = function (k, v) {
    if (this !== localStorage || !k.startsWith(prefix)) return original.set.call(this, k, v);
    ++probe.sets;
    if (fault && fault.op === 'set' && failing(probe.sets)) {
      ++probe.failed;
      throw new DOMException('the quota has been exceeded', 'QuotaExceededError');
    }
    original.set.call(this, k, v);
    record(this);
  };
  Storage.prototype.removeItem = function (k) {
    original.remove.call(this, k);
    if (this === localStorage) record(this);
  };
  Storage.prototype.getItem = function (k) {
    if (this !== localStorage || !k.startsWith(prefix)) return original.get.call(this, k);
    ++probe.gets;
    if (fault && fault.op === 'get' && failing(probe.gets)) {
      ++probe.failed;
      throw new DOMException('the storage is blocked', 'SecurityError');
    }
    return original.get.call(this, k);
  };
}

// Everything of the game in local storage, read from a page of the site that runs no game.
async function storedItems(page) {
  await page.goto(`${server.url}settings.json`);
  return page.evaluate((prefix) => {
    const all = {};
    for (let i = 0; i < localStorage.length; ++i) {
      const k = localStorage.key(i);
      if (k.startsWith(prefix)) all[k] = localStorage.getItem(k);
    }
    return all;
  }, Prefix);
}

// Rows written from the top, as seen; the board's rows count from the bottom.
const fromTop = (rows) => rows.slice().reverse();
// No two equal neighbours but the 32s at (0, 3) and (0, 4).
const playable = fromTop([
  [64, 128, 256, 512, 1024],
  [128, 256, 512, 1024, 64],
  [256, 512, 1024, 64, 128],
  [512, 1024, 64, 128, 256],
  [1024, 64, 128, 32, 32],
]);
// One move left, the 16s at (4, 0) and (4, 1); nothing to merge after it, whatever falls in.
const lastMoveNoContinue = fromTop([
  [16, 16, 16384, 32768, 65536],
  [512, 1024, 2048, 4096, 8192],
  [65536, 32, 64, 128, 256],
  [2048, 4096, 8192, 16384, 32768],
  [64, 128, 256, 512, 1024],
]);
// The same, but 64 stands on three blocks after it: a continue is offered.
const lastMoveWithContinue = lastMoveNoContinue.map((row, r) => row.map((n, c) => (r === 0 && c === 4 ? 64 : n)));

function savedGame(cells) {
  const blocks = [];
  for (let row = 0; row < 5; ++row) for (let col = 0; col < 5; ++col) blocks.push({ row, col, hasCoin: false, curNumber: cells[row][col] });
  return JSON.stringify(JSON.stringify({ score: 0, itemPrice: 25, didUseContinue: false, blocks }));
}

// A player past the tutorial who has rated the game, one point short of the next level, with
// coins for every item and a theme, on a board whose first move is known.
const profile = {
  'tessavoy:Setting_KeyPlayCount': '5',
  'tessavoy:Setting_KeyCoin': '3000',
  'tessavoy:Setting_KeyCurLv': '1',
  'tessavoy:Setting_KeyCurLvExp': '302',
  'tessavoy:SocialUtil_KeyRated': '1',
  'tessavoy:Setting_KeyReduceMotion': '1',
  'tessavoy:Setting_KeySavedGameData': savedGame(playable),
};
// Short videos that always load: the sweep plays the game once per fault point.
const settings = { ads: { loadSeconds: 0.2, videoSeconds: 0.3, fillRate: 1 } };

// Whether the notice is up, and whether the store holds writes that were not kept.
function noticeAgrees(page) {
  return page.evaluate(() => ({
    shown: window.tessavoy.element('StoreNoticeText').active,
    failing: window.Module.tvStorage.pendingCount() > 0,
  }));
}

// Waits until the control takes a tap (and, unless it pulses, the page is at rest), then taps it.
async function tap(page, name, { pulsing = false } = {}) {
  try {
    await page.waitForFunction(({ n, pulsing }) => {
      const e = window.tessavoy.element(n);
      return e && e.active && window.tessavoyClickable(n) && (pulsing || window.tessavoy.frames(false).resting);
    }, { n: name, pulsing }, { timeout: 15000 });
  } catch {
    throw new Error(`${name} never took a tap`);
  }
  await touchTap(page, await page.evaluate((n) => window.tessavoy.element(n), name));
}

async function lay(page, cells) {
  await waitForRest(page);
  const done = await page.evaluate((grid) => grid.every((row, r) => row.every((n, c) => window.Module._tv_hook_set_cell(r, c, n) === 1)), cells);
  assert.ok(done, 'the board took the layout');
}

async function chain(page, cells) {
  await waitForRest(page);
  const before = await page.evaluate(() => window.tessavoy.board());
  const points = await page.evaluate((list) => list.map(([r, c]) => window.tessavoy.cell(r, c)), cells);
  await touchDrag(page, points);
  try {
    await page.waitForFunction((score) => window.tessavoy.board().score > score, before.score, { timeout: 15000 });
  } catch {
    throw new Error(`the chain ${JSON.stringify(cells)} was not taken`);
  }
}

// A cell tapped for an item: the board waits for it once the item's button has acted.
async function tapCell(page, row, col) {
  await waitFor(page, 'the item waits for a cell', () => window.tessavoy.board().state === 'UsingItem' && window.tessavoy.frames(false).resting);
  await touchTap(page, await page.evaluate(([r, c]) => window.tessavoy.cell(r, c), [row, col]));
}

// Game time runs this many times faster than real time during the scripted game.
const SpedUp = 10;
async function timeScale(page, scale) {
  assert.equal(await page.evaluate((s) => window.Module._tv_hook_time_scale(s), scale), 1);
}
// Game time sped up from a start's first frames: the blocks falling in, the fades. The hook
// takes it once the game is up; until then its export may not even exist.
const speedUpStart = (page) => waitFor(page, 'the game takes the time scale', (s) => {
  try { return window.Module._tv_hook_time_scale(s) === 1; } catch { return false; }
}, SpedUp);

const boardOf = (page) => page.evaluate(() => window.tessavoy.board());
const waitFor = (page, what, fn, arg) => page.waitForFunction(fn, arg, { timeout: 15000 }).catch(() => { throw new Error(`never: ${what}`); });

// The scripted game, step by step; after each one the page is at rest.
const script = [
  ['a merge that levels up', async (page) => {
    await chain(page, [[0, 3], [0, 4]]);
    await tap(page, 'CongratsOkButton');
    await waitFor(page, 'the congratulations close', () => !window.tessavoy.element('MenuCongrats').active);
  }],
  ['a block doubled', async (page) => {
    await lay(page, playable);
    await tap(page, 'DoubleButton');
    await tapCell(page, 0, 0);
  }],
  ['a block destroyed', async (page) => {
    await tap(page, 'DestroyButton');
    await tapCell(page, 2, 2);
  }],
  ['an undo', (page) => tap(page, 'UndoButton')],
  ['the page hidden and shown', async (page) => {
    await setVisibility(page, 'hidden');
    await setVisibility(page, 'visible');
  }],
  ['a move', async (page) => chain(page, longestChain((await boardOf(page)).cells))],
  ['a continue by video', async (page) => {
    await lay(page, lastMoveWithContinue);
    await chain(page, [[4, 0], [4, 1]]);
    await waitFor(page, 'the continue offer', () => window.tessavoy.element('WatchVideoButton')?.active);
    // The offer's ten seconds would last one at the sped-up clock, less than a page starved by
    // the other runs may take to deliver the tap: the offer counts at the real pace until its
    // video has taken over.
    await timeScale(page, 1);
    const offered = (await boardOf(page)).cells;
    await tap(page, 'WatchVideoButton', { pulsing: true });
    // While the video shows, the offer's countdown stands still: from there on game time may
    // run fast again. (A starved page may only look once the video is over.)
    await waitFor(page, 'the video takes over', () => window.tessavoy.element('AdVideoOverlay')?.active ||
      !window.tessavoy.element('WatchVideoButton').active);
    await timeScale(page, SpedUp);
    await waitFor(page, 'the video ends the offer', () => window.tessavoy.board().state === 'WaittingInput' &&
      !window.tessavoy.element('WatchVideoButton').active);
    if (await page.evaluate(() => window.tessavoy.element('AdCloseButton')?.active)) await tap(page, 'AdCloseButton', { pulsing: true });
    return [offered];
  }],
  ['game over, a theme bought, a restart', async (page) => {
    await lay(page, lastMoveNoContinue);
    await chain(page, [[4, 0], [4, 1]]);
    await waitFor(page, 'game over', () => window.tessavoy.element('RestartButton')?.active);
    const ended = (await boardOf(page)).cells;
    // The game-over menu's video button pulses: the page never rests under it.
    await tap(page, 'ThemeButton', { pulsing: true });
    await tap(page, 'ThemeSwatch1');
    await tap(page, 'ThemeCloseButton');
    await tap(page, 'RestartButton', { pulsing: true });
    await waitFor(page, 'a new game', () => window.tessavoy.board()?.state === 'WaittingInput' && window.tessavoy.board().score === 0);
    return [ended];
  }],
  ['a move of the new game', async (page) => chain(page, longestChain((await boardOf(page)).cells))],
];

// Plays the script until `stop(step)` says so after a step; resolves to, after each step, the
// board, what the notice did and what the storage held, and the probe's counts.
async function play(page, stop = () => false) {
  const steps = [];
  await waitForBoard(page);
  await timeScale(page, SpedUp);
  // Whether a tap at the control's centre reaches it: nothing fading above it takes it first.
  await page.evaluate(() => {
    window.tessavoyClickable = (name) => {
      const size = lengthBytesUTF8(name) + 1;
      const p = _malloc(size);
      stringToUTF8(name, p, size);
      try { return window.Module._tv_hook_clickable(p) === 1; } finally { _free(p); }
    };
  });
  for (const [what, act] of script) {
    let passing;   // boards shown on the way: at a continue offer, at game over
    try {
      passing = (await act(page)) ?? [];
      await waitForRest(page);
    } catch (e) {
      throw new Error(`${what}: ${e.message}`);
    }
    const at = await page.evaluate(() => ({
      board: window.tessavoy.board().cells,
      shown: window.tessavoy.element('StoreNoticeText').active,
      failing: window.Module.tvStorage.pendingCount() > 0,
      struck: window.faultProbe.failed > 0,
      storage: window.faultProbe.snapshot(),
    }));
    steps.push({ ...at, passing });
    if (stop(steps)) break;
  }
  const probe = await page.evaluate(() => ({ sets: window.faultProbe.sets, gets: window.faultProbe.gets, failed: window.faultProbe.failed, states: window.faultProbe.states }));
  return { steps, probe };
}

// Where a faulty run may stop: a write refused once, at the end of the step that wrote
// everything again; refused from then on, one step after the one it struck in. The steps
// before the fault are the clean run's; after a write refused once is kept, what follows is
// the clean run's again; and writes refused from then on leave the storage as it is.
function stopFor(fault) {
  return (steps) => {
    const struck = steps.findIndex((s) => s.struck);
    if (struck < 0) return false;
    if (fault.count > 1) return steps.length > struck + 1;
    return !steps[steps.length - 1].failing;
  };
}

// A start is a function of the storage it finds (the seed is fixed): each storage is started
// on once, and every run that leaves the same is answered from here.
const starts = new Map();

// A clean start on the storage of `context`: its board and whether the notice is up.
async function startAgain(context, items, drop) {
  const key = comparable(items, drop);
  if (!starts.has(key)) {
    starts.set(key, (async () => {
      const again = await context.newPage();
      const problems = [];
      again.on('pageerror', (e) => problems.push(e.message));
      await again.goto(`${server.url}?seed=21`);
      await speedUpStart(again);
      // A game left at its continue offer comes back at the offer; one left as it ended, at
      // its game over. What the start shows is read in the frame that shows it: the offer is
      // caught before its countdown (sped up with the rest) could end it, and from then on
      // counts at the real pace.
      const found = await (await waitFor(again, 'a board after a clean start', () => {
        const b = window.tessavoy.board();
        const offer = !!window.tessavoy.element('WatchVideoButton')?.active;
        if (offer) window.Module._tv_hook_time_scale(1);
        const over = !!window.tessavoy.element('RestartButton')?.active;
        if (!(b && ((b.state === 'WaittingInput' && window.tessavoy.frames(false).resting) || offer || over))) return false;
        return { board: b.cells, score: b.score, offer, over, notice: window.tessavoy.element('StoreNoticeText').active };
      })).jsonValue();
      await again.close();
      return { ...found, problems };
    })());
  }
  return starts.get(key);
}

// One run: a fresh origin holding `start`, the game under `fault` until `stop`, then a clean
// start on the same storage. With `short`, only the start and one move: a start whose reads
// failed plays on a profile it could not read.
async function run(fault, { start = profile, short = false, stop, drop = new Set() } = {}) {
  const { page, context, problems } = await phonePage(browser, 390, 844);
  try {
    await page.route('**/settings.json', (route) => route.fulfill({ status: 200, contentType: 'application/json', body: JSON.stringify(settings) }));
    await page.goto(`${server.url}settings.json`);
    await page.evaluate((items) => { localStorage.clear(); for (const [k, v] of Object.entries(items)) localStorage.setItem(k, v); }, start);
    await page.addInitScript(instrument, fault ?? null);
    await page.goto(`${server.url}?seed=21`);
    await speedUpStart(page);
    let played;
    if (short) {
      await waitForBoard(page);
      // A profile that could not be read is a new player's: the tutorial opens over the board
      // a moment after it shows. Once the page rests it is up (or not coming).
      await waitForRest(page);
      const close = await page.evaluate(() => window.tessavoy.element('TutorialCloseButton'));
      if (close?.active) {
        await touchTap(page, close);
        await waitFor(page, 'the tutorial closes', () => !window.tessavoy.element('TutorialCloseButton').active);
      }
      await waitForRest(page);
      await chain(page, longestChain((await boardOf(page)).cells));
      await waitForRest(page);
      played = await page.evaluate(() => ({
        steps: [{ shown: window.tessavoy.element('StoreNoticeText').active }],
        probe: { sets: window.faultProbe.sets, gets: window.faultProbe.gets, failed: window.faultProbe.failed },
      }));
    } else {
      played = await play(page, stop);
    }
    const items = await storedItems(page);   // the game's page is left on the way
    const again = await startAgain(context, items, drop);
    return { ...played, items, again, problems: [...problems, ...again.problems] };
  } finally {
    await context.close();
  }
}

// What a start reads from the items: a batch's journal, when one was left, applied over them.
function effective(items) {
  const all = { ...items };
  const journal = all[JournalKey];
  delete all[JournalKey];
  if (journal !== undefined) for (const [k, v] of Object.entries(JSON.parse(journal))) all[Prefix + k] = v;
  return all;
}

// Values that follow the clock rather than the game (time played) differ from run to run.
const comparable = (items, drop) => JSON.stringify(Object.fromEntries(Object.entries(items).filter(([k]) => !drop.has(k)).sort()));
// The items in which two states differ, with both values.
function differences(a, b) {
  const keys = [...new Set([...Object.keys(a), ...Object.keys(b)])].filter((k) => a[k] !== b[k]).sort();
  return keys.map((k) => `${k}: ${a[k] ?? '(none)'} against ${b[k] ?? '(none)'}`).join('; ');
}
const same = (a, b) => JSON.stringify(a) === JSON.stringify(b);

// Runs at once: one a core, less a few cores for the browser's own processes (its GPU process
// draws every page) and the server, and no more than 12. A run waits more than it works (a
// start, the taps' own animations, the offer at the real pace), so a small machine still runs
// four, as many as its pages can share without one starving.
const Runs = Math.max(4, Math.min(12, availableParallelism() - 3));

test('every refused write and failed read of a scripted game loses, resets and doubles nothing', async () => {
  const started = Date.now();
  const clean = await run(null);
  const twice = await run(null);
  assert.deepEqual(clean.problems, []);
  assert.equal(twice.probe.sets, clean.probe.sets, 'a run without a fault writes the same every time');
  assert.deepEqual(twice.steps.map((s) => s.board), clean.steps.map((s) => s.board), 'the scripted game plays the same every time');
  // Time played follows the browser's clock, not the game.
  const drop = new Set(['tessavoy:Statistics_KeyPlaySeconds']);
  const differ = Object.keys({ ...clean.items, ...twice.items }).filter((k) => clean.items[k] !== twice.items[k] && !drop.has(k));
  assert.deepEqual(differ, [], 'two runs without a fault leave the same');
  assert.ok(clean.steps.every((s) => !s.shown && !s.failing), JSON.stringify(clean.steps));
  assert.ok(!clean.again.notice);
  assert.deepEqual(clean.again.board, clean.steps[clean.steps.length - 1].board, 'the next start has the last board');
  starts.clear();   // from here on the clock's values are left out of a storage's key
  const states = new Set([profile, ...clean.probe.states.map((s) => JSON.parse(s)), clean.items].map((s) => comparable(s, drop)));
  const seen = new Set([playable, ...clean.steps.flatMap((s) => [s.board, ...s.passing])].map((b) => JSON.stringify(b)));
  const afterStep = clean.steps.map((s) => comparable(JSON.parse(s.storage), drop));
  const finalState = comparable(clean.items, drop);
  // The reads are those of a start over a profile that has played.
  const gets = (await run(null, { start: clean.items, short: true, drop })).probe.gets;
  const sets = clean.probe.sets;
  assert.ok(sets > 20 && gets > 5, `the game writes and reads: ${sets} writes, ${gets} reads`);
  console.log(`a clean run: ${sets} writes, ${gets} reads, ${states.size} states, ${((Date.now() - started) / 3000).toFixed(1)} s a run`);

  const faults = [];
  for (let at = 1; at <= sets; ++at) faults.push({ op: 'set', at, count: 1 }, { op: 'set', at, count: 1e9 });
  for (let at = 1; at <= gets; ++at) faults.push({ op: 'get', at, count: 1 });
  const failures = [];
  const pending = faults.slice();
  const sweepStart = Date.now();
  const worker = async () => {
    for (let fault = pending.shift(); fault; fault = pending.shift()) {
      let why;
      try {
        why = check(fault, fault.op === 'get'
          ? await run(fault, { start: clean.items, short: true, drop })
          : await run(fault, { stop: stopFor(fault), drop }));
      } catch (e) {
        why = e.message;
      }
      if (why) failures.push(`${JSON.stringify(fault)}: ${why}`);
    }
  };
  await Promise.all(Array.from({ length: Runs }, worker));
  console.log(`fault sweep (browser): ${faults.length} fault points (${sets} writes twice, ${gets} reads) in ${((Date.now() - sweepStart) / 1000).toFixed(1)} s`);
  assert.deepEqual(failures, [], `${failures.length} of ${faults.length} fault points`);

  function check(fault, r) {
    if (r.problems.length) return `page errors ${r.problems}`;
    if (r.probe.failed === 0) return 'the fault never struck';
    if (r.again.notice) return 'the notice is up at a clean start';
    if (fault.op === 'get') {
      // A storage that failed a read at the start is never written, and the player is told.
      if (!r.steps[0].shown) return 'no notice on a store that could not be read';
      const now = comparable(r.items, drop);
      if (now !== finalState) return `a store that could not be read was written: ${differences(JSON.parse(now), JSON.parse(finalState))}`;
      if (!same(r.again.board, clean.again.board)) return 'the next start has another board';
      return null;
    }
    const last = r.steps.length - 1;
    if (!same(r.steps.map((s) => s.board), clean.steps.slice(0, last + 1).map((s) => s.board))) return 'the game played differently';
    for (const s of r.steps) if (s.shown !== s.failing) return `the notice disagreed with the store: ${JSON.stringify(r.steps.map(({ shown, failing }) => ({ shown, failing })))}`;
    const now = comparable(effective(r.items), drop);
    if (fault.count === 1) {
      // Played to the end, the writes still waiting go with the page as it is left.
      const whole = r.steps.length === script.length;
      if (!whole && r.steps[last].failing) return 'a write refused once was never kept';
      const want = whole ? finalState : afterStep[last];
      if (now !== want) return `the storage is not what a run without a fault holds there: ${differences(JSON.parse(now), JSON.parse(want))}`;
    } else {
      if (!r.steps[last].shown) return 'no notice while writes fail';
      if (!states.has(now)) {
        const nearest = [...states].map((t) => differences(JSON.parse(now), JSON.parse(t))).sort((a, b) => a.length - b.length)[0];
        return `the storage holds a state no run without a fault went through; the nearest differs in ${nearest}`;
      }
    }
    // An ended game (and a new one before its first move) leaves no saved game: a start then
    // deals a new board, which is all it may do.
    const saved = JSON.parse(now)[savedGameKey];
    if (saved === undefined || JSON.parse(saved) === '') {
      if (r.again.score !== 0 || r.again.offer || r.again.over) return `no saved game, but the next start is no new game: ${JSON.stringify(r.again)}`;
    } else if (!seen.has(JSON.stringify(r.again.board))) {
      return `the next start has a board the player never saw settled: ${JSON.stringify(r.again.board)}`;
    }
    return null;
  }
});
