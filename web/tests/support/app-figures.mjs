// Prints the installed app's figures as JSON, for tools/figures: the page's weight (html, js,
// wasm, worker, manifest, icons as built) and the first drawn frame of a start from the
// service worker's cache, with the server gone (median of RUNS). Each start is the installed
// app opened afresh: the tab before it closed, a new tab, its page served by the worker alone.
// A start that never drew, or that the worker did not serve, is an error, not a figure.
//   node web/tests/support/app-figures.mjs [RUNS]
import { readdirSync, statSync } from 'node:fs';
import path from 'node:path';
import { startServer, siteDir } from './server.mjs';
import { launch, phonePage, waitForBoard } from './browser.mjs';
import { waitForWorker } from './app.mjs';

const runs = Number(process.argv[2] ?? 5);
const weighed = ['index.html', 'tessavoy.js', 'tessavoy.wasm', 'sw.js', 'manifest.webmanifest',
  ...readdirSync(path.join(siteDir, 'icons')).map((f) => `icons/${f}`)];
const bytes = Object.fromEntries(weighed.map((f) => [f, statSync(path.join(siteDir, f)).size]));
const total = Object.values(bytes).reduce((a, b) => a + b, 0);

const server = await startServer();
const browser = await launch();
try {
  const { context, page } = await phonePage(browser, 390, 844);
  const url = `${server.url}?seed=1`;
  await page.goto(url);
  await waitForBoard(page);
  await waitForWorker(page);
  await server.stop();
  await page.close();
  const starts = [];
  for (let i = 0; i < runs; ++i) {
    const tab = await context.newPage();
    await tab.goto(url);
    await waitForBoard(tab);
    const start = await tab.evaluate(() => ({
      firstFrameMs: window.tessavoy.firstFrameMs,
      fromWorker: navigator.serviceWorker.controller !== null,
    }));
    if (!start.fromWorker) throw new Error(`start ${i + 1}: the page was not served by the service worker`);
    if (typeof start.firstFrameMs !== 'number') throw new Error(`start ${i + 1}: no frame was drawn`);
    starts.push(start.firstFrameMs);
    await tab.close();
  }
  const sorted = starts.slice().sort((a, b) => a - b);
  console.log(JSON.stringify({ bytes, total, starts, cachedFirstFrameMs: sorted[Math.floor(sorted.length / 2)] }));
} finally {
  await browser.close();
  await server.stop();
}
