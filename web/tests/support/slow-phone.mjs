// Prints the page's figures on a slow phone as JSON, for tools/figures: a two-block merge at
// 390×844, device scale 1, in headless Chromium with its CPU slowed RATE times (CDP
// Emulation.setCPUThrottlingRate) and unslowed, RUNS of each, taking turns. Each run is a fresh
// context on the same seed, so every run merges the same two blocks on the same board.
//   node web/tests/support/slow-phone.mjs [RUNS] [RATE] [QUERY]
// (QUERY is added to the address, e.g. '&canvas=2d' to time the 2D drawing instead of WebGL.)
// Per run: the interval between the game's frames while the merge plays (the animation frames
// the game asked for one after another, not the gap across a rest) and the time from the
// finger's release to the last frame that drew anything before the board rested again.
// A run whose board never settled, or whose merge changed nothing, is an error, not a figure.
import { launch, phonePage, settledBoard, waitForRest, touchDrag } from './browser.mjs';
import { startServer } from './server.mjs';

const runs = Number(process.argv[2] ?? 3);
const rate = Number(process.argv[3] ?? 4);

// Before the game loads: every animation frame the page asks for is timed, and so is each
// draw of the canvas, the finger's release and whether the frame was asked for by the one
// before it (a frame after a rest is no late frame).
function probe() {
  const seen = { frames: [], draws: [], release: null };
  let inFrame = false;
  const ask = window.requestAnimationFrame.bind(window);
  window.requestAnimationFrame = function (callback) {
    const chained = inFrame;
    return ask(function (t) {
      seen.frames.push({ at: performance.now(), chained });
      inFrame = true;
      try { callback(t); } finally { inFrame = false; }
    });
  };
  window.addEventListener('pointerup', () => { seen.release = performance.now(); }, true);
  const hook = () => {
    const canvas = window.Module && window.Module.tvCanvas;
    if (!canvas || canvas.timed) return false;
    const draw = canvas.draw;
    canvas.draw = function (...args) {
      const r = draw.apply(this, args);
      seen.draws.push(performance.now());
      return r;
    };
    canvas.timed = true;
    return true;
  };
  const timer = setInterval(() => { if (hook()) clearInterval(timer); }, 5);
  window.tessavoyProbe = seen;
}

// Two orthogonal neighbours showing the same number, the first such pair in reading order.
function pairOf(cells) {
  for (let r = 0; r < cells.length; ++r) {
    for (let c = 0; c < cells[r].length; ++c) {
      if (c + 1 < cells[r].length && cells[r][c] === cells[r][c + 1]) return [[r, c], [r, c + 1]];
      if (r + 1 < cells.length && cells[r][c] === cells[r + 1][c]) return [[r, c], [r + 1, c]];
    }
  }
  return null;
}

function percentile(values, p) {
  const sorted = values.slice().sort((a, b) => a - b);
  return sorted[Math.min(sorted.length - 1, Math.ceil(p * sorted.length) - 1)];
}

function median(values) {
  const sorted = values.slice().sort((a, b) => a - b);
  const mid = Math.floor(sorted.length / 2);
  return sorted.length % 2 ? sorted[mid] : (sorted[mid - 1] + sorted[mid]) / 2;
}

let kind = null;   // what drew: 'webgl2', 'webgl' or '2d'

async function mergeOnce(browser, url, slowdown) {
  const { context, page, problems } = await phonePage(browser, 390, 844);
  try {
    await page.addInitScript(probe);
    await settledBoard(page, url);
    const board = await page.evaluate(() => window.tessavoy.board());
    kind = await page.evaluate(() => window.Module.tvCanvas.kind);
    const pair = pairOf(board.cells);
    if (!pair) throw new Error('the board has no two equal neighbours to merge');
    const points = await page.evaluate((p) => p.map(([r, c]) => window.tessavoy.cell(r, c)), pair);
    const cdp = await context.newCDPSession(page);
    await cdp.send('Emulation.setCPUThrottlingRate', { rate: slowdown });
    await page.evaluate(() => {
      const s = window.tessavoyProbe;
      s.frames.length = 0;
      s.draws.length = 0;
      s.release = null;
    });
    await touchDrag(page, points);
    await waitForRest(page, 60000, 250);
    const seen = await page.evaluate(() => window.tessavoyProbe);
    await cdp.send('Emulation.setCPUThrottlingRate', { rate: 1 });
    await cdp.detach();
    const after = await page.evaluate(() => window.tessavoy.board());
    if (JSON.stringify(after.cells) === JSON.stringify(board.cells)) throw new Error('the merge changed nothing');
    if (problems.length) throw new Error(`the page failed: ${problems.join('; ')}`);
    if (seen.release === null) throw new Error('the finger\'s release never reached the page');
    const drawn = seen.draws.filter((t) => t >= seen.release);
    if (!drawn.length) throw new Error('nothing was drawn after the release');
    const lastDraw = drawn[drawn.length - 1];
    const intervals = [];
    for (let i = 1; i < seen.frames.length; ++i) {
      const f = seen.frames[i];
      if (f.chained && f.at > seen.release && f.at <= lastDraw) intervals.push(f.at - seen.frames[i - 1].at);
    }
    if (!intervals.length) throw new Error('the merge played in no frames one after another');
    return { settleMs: lastDraw - seen.release, intervals };
  } finally {
    await context.close();
  }
}

const server = await startServer();
const browser = await launch();
try {
  const url = `${server.url}?seed=1${process.argv[4] ?? ''}`;
  const found = { slowed: [], unslowed: [] };
  for (let i = 0; i < runs; ++i) {
    found.unslowed.push(await mergeOnce(browser, url, 1));
    found.slowed.push(await mergeOnce(browser, url, rate));
  }
  const summary = (list) => ({
    settleMs: median(list.map((r) => r.settleMs)),
    settles: list.map((r) => Math.round(r.settleMs)),
    intervalP95Ms: median(list.map((r) => percentile(r.intervals, 0.95))),
    frames: median(list.map((r) => r.intervals.length)),
  });
  const slowed = summary(found.slowed), unslowed = summary(found.unslowed);
  console.log(JSON.stringify({ rate, runs, canvas: kind, slowed, unslowed, settleRatio: slowed.settleMs / unslowed.settleMs }));
} finally {
  await browser.close();
  await server.stop();
}
