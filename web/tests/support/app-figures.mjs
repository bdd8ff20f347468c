// Prints the installed app's figures as JSON, for tools/figures: the page's weight (html, js,
// wasm, worker, manifest, icons as built) and the first drawn frame of a start from the
// service worker's cache, with the server gone (median of RUNS).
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
  const { page } = await phonePage(browser, 390, 844);
  await page.goto(`${server.url}?seed=1`);
  await waitForBoard(page);
  await waitForWorker(page);
  await server.stop();
  const starts = [];
  for (let i = 0; i < runs; ++i) {
    await page.reload();
    await waitForBoard(page);
    starts.push(await page.evaluate(() => window.tessavoy.firstFrameMs));
  }
  const sorted = starts.slice().sort((a, b) => a - b);
  console.log(JSON.stringify({ bytes, total, starts, cachedFirstFrameMs: sorted[Math.floor(sorted.length / 2)] }));
} finally {
  await browser.close();
  await server.stop();
}
