// Headless Chromium with a phone-shaped page, and what a finger does on it.
import { chromium } from 'playwright-core';
import { accessSync, constants } from 'node:fs';
import path from 'node:path';

// The installed Chromium: TESSAVOY_CHROMIUM, else the first one on PATH.
export function findChromium() {
  if (process.env.TESSAVOY_CHROMIUM) return process.env.TESSAVOY_CHROMIUM;
  for (const dir of (process.env.PATH ?? '').split(path.delimiter)) {
    for (const name of ['chromium', 'chromium-browser', 'google-chrome']) {
      const file = path.join(dir, name);
      try {
        accessSync(file, constants.X_OK);
        return file;
      } catch { /* not here */ }
    }
  }
  throw new Error('no Chromium on PATH (install Debian\'s chromium, or set TESSAVOY_CHROMIUM)');
}

// Without the network flags Chromium keeps calling out to a network this machine does not have.
export function launch() {
  return chromium.launch({
    executablePath: findChromium(),
    args: ['--disable-gpu', '--disable-quic', '--no-first-run', '--disable-background-networking',
      '--disable-component-update', '--disable-sync'],
  });
}

export async function phonePage(browser, width, height, scale = 1, locale = 'en-US') {
  const context = await browser.newContext({
    viewport: { width, height }, deviceScaleFactor: scale, isMobile: true, hasTouch: true, locale,
  });
  const page = await context.newPage();
  const problems = [];
  page.on('pageerror', (e) => problems.push(e.message));
  return { context, page, problems };
}

// Waits until the board is up and taking input.
export async function waitForBoard(page) {
  await page.waitForFunction(() => {
    const b = window.tessavoy && window.tessavoy.board();
    return b && b.state === 'WaittingInput';
  }, null, { timeout: 15000 });
  return page.evaluate(() => window.tessavoy.board());
}

export function frames(page, n = 2) {
  return page.evaluate((count) => new Promise((done) => {
    const step = () => (--count <= 0 ? done() : requestAnimationFrame(step));
    requestAnimationFrame(step);
  }), n);
}

// Waits until the game has taken the touch just handled (its input queue is empty again; the
// touch woke a resting game): a busy machine may run the browser's animation frames ahead of
// the game's steps, and two moves the game had not yet taken would reach it as one. A page
// without the game waits no longer.
function gameTook(page) {
  return page.waitForFunction(() => (window.tessavoy?.frames(false)?.inputQueued ?? 0) === 0, null,
    { polling: 'raf', timeout: 5000 }).catch(() => {});
}

// A finger through the points (page pixels), the game taking each, so it sees every cell (a
// finger that jumped a corner would leave the chain at the corner).
export async function touchDrag(page, points) {
  const cdp = await page.context().newCDPSession(page);
  const at = (p) => [{ x: p.x, y: p.y, id: 1, radiusX: 4, radiusY: 4, force: 1 }];
  const touch = async (type, touchPoints) => {
    await cdp.send('Input.dispatchTouchEvent', { type, touchPoints });
    await frames(page);
    await gameTook(page);
  };
  await touch('touchStart', at(points[0]));
  for (const p of points.slice(1)) await touch('touchMove', at(p));
  await cdp.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
  await cdp.detach();
}

export async function touchTap(page, p) {
  await touchDrag(page, [p]);
}

// The longest chain of equal orthogonal neighbours on the board (cells[row][col]).
export function longestChain(cells) {
  let best = [];
  const rows = cells.length, cols = cells[0].length;
  const walk = (path) => {
    if (path.length > best.length) best = path.slice();
    const [r, c] = path[path.length - 1];
    for (const [dr, dc] of [[1, 0], [-1, 0], [0, 1], [0, -1]]) {
      const nr = r + dr, nc = c + dc;
      if (nr < 0 || nc < 0 || nr >= rows || nc >= cols) continue;
      if (cells[nr][nc] !== cells[r][c] || path.some(([pr, pc]) => pr === nr && pc === nc)) continue;
      path.push([nr, nc]);
      walk(path);
      path.pop();
    }
  };
  for (let r = 0; r < rows; ++r) for (let c = 0; c < cols; ++c) walk([[r, c]]);
  return best;
}

// Headless Chromium never hides a page, so the page is told so the way a browser tells it;
// 'visible' hands the state back to the browser.
export function setVisibility(page, state) {
  return page.evaluate((s) => {
    if (s === 'hidden') {
      Object.defineProperty(document, 'visibilityState', { configurable: true, get: () => s });
      Object.defineProperty(document, 'hidden', { configurable: true, get: () => true });
    } else {
      delete document.visibilityState;
      delete document.hidden;
    }
    document.dispatchEvent(new Event('visibilitychange'));
  }, state);
}

export const savedGameKey = 'tessavoy:Setting_KeySavedGameData';

// The saved-game record in local storage, decoded; null when absent or empty.
export async function storedRecord(page) {
  const raw = await page.evaluate((k) => localStorage.getItem(k), savedGameKey);
  if (raw === null) return null;
  const text = JSON.parse(raw);
  return text === '' ? null : JSON.parse(text);
}

// The share of wall time the page's main thread spent on tasks over `ms`, by Chromium's own
// accounting (Performance.getMetrics: TaskDuration against Timestamp, both in seconds).
export async function mainThreadShare(page, ms) {
  const cdp = await page.context().newCDPSession(page);
  await cdp.send('Performance.enable', { timeDomain: 'threadTicks' });
  const read = async () => {
    const { metrics } = await cdp.send('Performance.getMetrics');
    const get = (name) => metrics.find((m) => m.name === name).value;
    return { busy: get('TaskDuration'), at: get('Timestamp') };
  };
  const before = await read();
  await new Promise((done) => setTimeout(done, ms));
  const after = await read();
  await cdp.detach();
  return (after.busy - before.busy) / (after.at - before.at);
}

// Opens the game, closes the first play's tutorial and waits for the board to settle.
export async function settledBoard(page, url) {
  await page.goto(url);
  await waitForBoard(page);
  const close = await page.evaluate(() => window.tessavoy.element('TutorialCloseButton'));
  if (close && close.active) {
    await touchTap(page, close);
    await page.waitForFunction(() => !window.tessavoy.element('TutorialCloseButton').active);
  }
  await waitForRest(page);
}

// Waits until the board waits for a touch and the page has stopped taking frames with nothing
// due (no tween, task or countdown left): the tutorial's fade and the blocks' fall are over,
// however long a loaded machine takes for them. `polling`: 'raf' looks on every animation frame,
// a number every so many ms (a measurement that must not add work to the frames it times).
export async function waitForRest(page, timeout = 20000, polling = 'raf') {
  try {
    await page.waitForFunction(() => window.tessavoy.board().state === 'WaittingInput' &&
      window.tessavoy.frames(false).resting, null, { timeout, polling });
  } catch (e) {
    const last = await page.evaluate(() => ({ stats: window.tessavoy.frames(false), state: window.tessavoy.board().state }));
    throw new Error(`the board never came to rest: ${JSON.stringify(last)}`);
  }
}
