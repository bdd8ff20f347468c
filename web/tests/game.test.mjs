// A game in the browser: the tutorial, a chain dragged with a finger and merged, the game kept
// when the page is hidden, and the same board after a reload.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { writeFileSync, mkdirSync } from 'node:fs';
import http from 'node:http';
import path from 'node:path';
import { startServer, siteDir } from './support/server.mjs';
import {
  launch, phonePage, waitForBoard, touchDrag, touchTap, longestChain, setVisibility, storedRecord, frames,
} from './support/browser.mjs';

let server, browser;
before(async () => {
  server = await startServer();
  browser = await launch();
});
after(async () => {
  await browser?.close();
  await server?.stop();
});

// What the browser fetched for the page, in bytes as served (no compression here).
async function transferSizes(page) {
  return page.evaluate(() => {
    const sizes = {};
    const nav = performance.getEntriesByType('navigation')[0];
    sizes.html = nav.decodedBodySize;
    for (const r of performance.getEntriesByType('resource')) sizes[new URL(r.name).pathname.slice(1)] = r.decodedBodySize;
    return sizes;
  });
}

function boardFromRecord(record) {
  const cells = [...Array(5)].map(() => Array(5).fill(0));
  for (const b of record.blocks) cells[b.row][b.col] = b.curNumber;
  return cells;
}

test('a chain merges, the game is kept while hidden and comes back after a reload', async (t) => {
  const { page, problems } = await phonePage(browser, 390, 844);
  const figures = {};
  // Counts the sounds the page starts, which headless Chromium plays to no speaker.
  await page.addInitScript(() => {
    window.soundsStarted = 0;
    const start = AudioBufferSourceNode.prototype.start;
    AudioBufferSourceNode.prototype.start = function (...args) {
      ++window.soundsStarted;
      return start.apply(this, args);
    };
  });
  await page.goto(`${server.url}?seed=1`);
  let board = await waitForBoard(page);
  figures.firstFrameMs = await page.evaluate(() => window.tessavoy.firstFrameMs);
  figures.firstBoardFrameMs = await page.evaluate(() => window.tessavoy.firstBoardFrameMs);
  figures.bytes = await transferSizes(page);

  await t.test('the tutorial opens on the first play and closes with a tap', async () => {
    const close = await page.evaluate(() => window.tessavoy.element('TutorialCloseButton'));
    assert.equal(close.active, true);
    await touchTap(page, close);
    await page.waitForFunction(() => !window.tessavoy.element('TutorialCloseButton').active);
  });

  let chain, merged;
  await t.test('a finger drags a chain of equal blocks and they merge', async () => {
    chain = longestChain(board.cells);
    assert.ok(chain.length >= 2, `the seeded board has a chain: ${JSON.stringify(board.cells)}`);
    const points = await page.evaluate((cells) => cells.map(([r, c]) => window.tessavoy.cell(r, c)), chain);
    await page.evaluate(() => window.tessavoy.frames(true));
    await touchDrag(page, points);
    await page.waitForFunction((n) => {
      const b = window.tessavoy.board();
      return b.score === n && b.state === 'WaittingInput';
    }, chain.length, { timeout: 10000 });
    await frames(page, 3);
    figures.dragAndMerge = await page.evaluate(() => window.tessavoy.frames(false));
    merged = await page.evaluate(() => window.tessavoy.board());
    assert.notDeepEqual(merged.cells, board.cells);
    // A connect sound per block joined and the merge's pop, once the first touch unlocked audio.
    assert.ok(await page.evaluate(() => window.soundsStarted) >= chain.length, 'the drag and the merge make sounds');
  });

  await t.test('the settled move is in local storage at once; hiding and showing the page keeps it', async () => {
    const record = await storedRecord(page);
    assert.ok(record, 'a saved game right after the move');
    assert.equal(record.score, chain.length);
    assert.deepEqual(boardFromRecord(record), merged.cells);
    await setVisibility(page, 'hidden');
    assert.deepEqual(await storedRecord(page), record);
    await setVisibility(page, 'visible');
    assert.deepEqual(await storedRecord(page), record);
  });

  await t.test('a reload brings back the same board and score', async () => {
    await page.reload();
    const again = await waitForBoard(page);
    assert.deepEqual(again.cells, merged.cells);
    assert.equal(again.score, merged.score);
    const tutorial = await page.evaluate(() => window.tessavoy.element('TutorialCloseButton'));
    assert.equal(tutorial.active, false, 'the tutorial opens on the first play only');
  });

  assert.deepEqual(problems, []);
  const log = await page.evaluate(() => window.tessavoy.log());
  assert.deepEqual(log.filter((l) => l.level === 'error'), []);

  const gameBytes = figures.bytes.html + figures.bytes['tessavoy.js'] + figures.bytes['tessavoy.wasm'];
  t.diagnostic(`page transfer (html + js + wasm): ${gameBytes} bytes; with fonts and settings: ` +
    `${Object.values(figures.bytes).reduce((a, b) => a + b, 0)} bytes`);
  t.diagnostic(`navigation to first drawn frame: ${figures.firstFrameMs.toFixed(0)} ms; to the board: ` +
    `${figures.firstBoardFrameMs.toFixed(0)} ms`);
  t.diagnostic(`drag and merge over ${figures.dragAndMerge.frames} frames: longest frame of game work ` +
    `${figures.dragAndMerge.maxWorkMs.toFixed(1)} ms (step ${figures.dragAndMerge.maxStepMs.toFixed(1)}, ` +
    `draw ${figures.dragAndMerge.maxDrawMs.toFixed(1)}), longest gap between frames ${figures.dragAndMerge.maxIntervalMs.toFixed(1)} ms`);
  const out = path.resolve(siteDir, '..');
  mkdirSync(out, { recursive: true });
  writeFileSync(path.join(out, 'web-figures.json'), JSON.stringify({ ...figures, gameBytes }, null, 2));
});

// A stand-in for the realtime database on 127.0.0.1: answers the browser's CORS preflight and
// keeps every request it gets.
function startTelemetrySink() {
  const requests = [];
  const server = http.createServer((req, res) => {
    let body = '';
    req.on('data', (chunk) => { body += chunk; });
    req.on('end', () => {
      res.setHeader('Access-Control-Allow-Origin', '*');
      res.setHeader('Access-Control-Allow-Headers', 'Content-Type, X-HTTP-Method-Override');
      res.setHeader('Access-Control-Allow-Methods', 'POST, GET, OPTIONS');
      if (req.method === 'OPTIONS') return res.writeHead(204).end();
      requests.push({ method: req.method, url: req.url, headers: req.headers, body });
      res.writeHead(200, { 'Content-Type': 'application/json' }).end('{}');
    });
  });
  return new Promise((resolve) => server.listen(0, '127.0.0.1', () => resolve({
    url: `http://127.0.0.1:${server.address().port}/db`, requests, stop: () => new Promise((done) => server.close(done)),
  })));
}

// No two neighbours equal but the pair of 16s in the top row's left corner: merging them ends
// the game, whatever falls into the emptied cell.
function lastMoveRecord() {
  const blocks = [];
  for (let row = 0; row < 5; ++row) {
    for (let col = 0; col < 5; ++col) {
      const top = row === 4 && col < 2;
      blocks.push({ row, col, hasCoin: false, curNumber: top ? 16 : 2 ** (6 + ((row * 2 + col) % 5)) });
    }
  }
  return { score: 0, itemPrice: 25, didUseContinue: true, blocks };
}

test('the score report of an ended game goes to the endpoint of settings.json, never to one in the page URL', async () => {
  const sink = await startTelemetrySink();
  const lure = await startTelemetrySink();
  try {
    const { page, context, problems } = await phonePage(browser, 390, 844);
    await context.addInitScript((record) => {
      localStorage.setItem('tessavoy:Setting_KeyPlayCount', '5');
      localStorage.setItem('tessavoy:Setting_KeySavedGameData', JSON.stringify(JSON.stringify(record)));
    }, lastMoveRecord());
    const settings = { telemetry: { endpoint: `${sink.url}?auth=T` } };
    await page.route('**/settings.json', (route) => route.fulfill({ status: 200, contentType: 'application/json', body: JSON.stringify(settings) }));
    await page.goto(`${server.url}?seed=5&telemetry-endpoint=${encodeURIComponent(lure.url)}`);
    const board = await waitForBoard(page);
    assert.deepEqual(longestChain(board.cells).length, 2, JSON.stringify(board.cells));
    const points = await page.evaluate(() => [window.tessavoy.cell(4, 0), window.tessavoy.cell(4, 1)]);
    await touchDrag(page, points);
    await page.waitForFunction(() => window.tessavoy.board().state === 'GameOver', null, { timeout: 15000 });
    const deadline = Date.now() + 15000;
    while (sink.requests.length === 0 && Date.now() < deadline) await frames(page, 10);
    assert.equal(sink.requests.length, 1, JSON.stringify(await page.evaluate(() => window.tessavoy.log())));
    assert.equal(lure.requests.length, 0, 'the URL parameter is ignored');
    const [report] = sink.requests;
    assert.equal(report.method, 'POST');
    assert.match(report.url, /^\/db\/Vorn\/[^/]+\/[^/]+\.json\?auth=T$/, 'the query stays at the end');
    assert.equal(report.headers['x-http-method-override'], 'PATCH');
    assert.equal(report.headers['content-type'], 'application/json');
    const body = JSON.parse(report.body);
    assert.equal(body._p1, '2-1', report.body);   // two points, in a game that was continued
    assert.deepEqual(problems, []);
    await context.close();
  } finally {
    await sink.stop();
    await lure.stop();
  }
});
