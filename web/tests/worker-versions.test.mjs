// The installed app's versions in Chromium: a version is one build or none (a visit in the
// middle of an upload keeps the version before), a new build reaches a player who keeps the
// game open at the next start, and a network that never answers for settings.json does not
// hold the start.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { appendFileSync, readFileSync, writeFileSync } from 'node:fs';
import http from 'node:http';
import path from 'node:path';
import { startServer } from './support/server.mjs';
import { launch, waitForBoard, setVisibility } from './support/browser.mjs';
import { copySite, restamp, workerVersionInFile, waitForWorker, controllerVersion } from './support/app.mjs';

let browser;
before(async () => { browser = await launch(); });
after(async () => { await browser?.close(); });

function phoneContext() {
  return browser.newContext({ viewport: { width: 390, height: 844 }, isMobile: true, hasTouch: true });
}

// Asks for an update check and follows the worker it finds to the end of its install:
// 'installed', 'redundant' (the install failed) or 'none' (nothing new).
function updateAndInstall(page) {
  return page.evaluate(async () => {
    const r = await navigator.serviceWorker.getRegistration();
    await r.update();
    return installOutcome(r);
    function installOutcome(registration) {
      const w = registration.installing || registration.waiting;
      if (!w) return 'none';
      if (w.state !== 'installing') return w.state;
      return new Promise((done) => w.addEventListener('statechange', () => {
        if (w.state !== 'installing') done(w.state);
      }));
    }
  });
}

// The next start: every page of the game closed, and opened again once the browser has done
// what it does when the last one closes (a player's next start comes later than a test's).
async function nextStart(context, page, url, version) {
  await page.close();
  if (version) {
    const deadline = Date.now() + 20000;
    const activeIs = async () => {
      for (const worker of context.serviceWorkers()) {
        const [v, state] = await worker.evaluate(() => [VERSION, self.serviceWorker?.state]).catch(() => []);
        if (v === version && state === 'activated') return true;
      }
      return false;
    };
    while (!(await activeIs())) {
      if (Date.now() > deadline) throw new Error(`version ${version} never took over`);
      await new Promise((done) => setTimeout(done, 100));
    }
  }
  const again = await context.newPage();
  await again.goto(url);
  await waitForBoard(again);
  return again;
}

test('a visit in the middle of an upload installs nothing: the version before keeps serving', async () => {
  const site = copySite();
  const own = await startServer(site.dir);
  const context = await phoneContext();
  try {
    let page = await context.newPage();
    await page.goto(`${own.url}?seed=8`);
    await waitForBoard(page);
    const first = await waitForWorker(page);

    // The new build's worker is up, its tessavoy.js not yet.
    const js = path.join(site.dir, 'tessavoy.js');
    const oldJs = readFileSync(js);
    appendFileSync(js, '\n// the next build\n');
    const newJs = readFileSync(js);
    restamp(site.dir);
    const second = workerVersionInFile(site.dir);
    writeFileSync(js, oldJs);
    assert.equal(await updateAndInstall(page), 'redundant', 'the half-uploaded build does not install');
    page = await nextStart(context, page, `${own.url}?seed=8`);
    assert.equal(await controllerVersion(page), first);
    assert.deepEqual(await page.evaluate(() => caches.keys()), [`tessavoy-${first}`], 'nothing kept of it');

    // The upload done, the next check installs the new build whole.
    writeFileSync(js, newJs);
    assert.equal(await updateAndInstall(page), 'installed');
    page = await nextStart(context, page, `${own.url}?seed=8`, second);
    assert.equal(await waitForWorker(page), second);
  } finally {
    await context.close();
    await own.stop();
    site.remove();
  }
});

test('a new build reaches a player who keeps the game open, at their next start', async () => {
  const site = copySite();
  const own = await startServer(site.dir);
  const context = await phoneContext();
  try {
    let page = await context.newPage();
    await page.goto(`${own.url}?seed=8`);
    await waitForBoard(page);
    const first = await waitForWorker(page);
    appendFileSync(path.join(site.dir, 'tessavoy.js'), '\n// the next build\n');
    restamp(site.dir);
    const second = workerVersionInFile(site.dir);

    // The game is left in the background and brought back, never closed or reloaded.
    await setVisibility(page, 'hidden');
    await setVisibility(page, 'visible');
    await page.waitForFunction(async () => {
      const r = await navigator.serviceWorker.getRegistration();
      return r.waiting !== null && r.waiting.state === 'installed';
    }, null, { timeout: 20000, polling: 200 });
    assert.equal(await controllerVersion(page), first, 'the open game keeps its version');
    page = await nextStart(context, page, `${own.url}?seed=8`, second);
    assert.equal(await waitForWorker(page), second);
  } finally {
    await context.close();
    await own.stop();
    site.remove();
  }
});

const types = {
  '.html': 'text/html', '.js': 'text/javascript', '.wasm': 'application/wasm', '.json': 'application/json',
  '.webmanifest': 'application/manifest+json', '.png': 'image/png', '.woff2': 'font/woff2', '.txt': 'text/plain',
};

// The site from `dir`, with settings.json answered or left hanging for ever (a captive portal).
function hangingServer(dir) {
  const held = [];
  const state = {
    hang: false,
    // Answers what was held, as a network that comes back would.
    release() {
      this.hang = false;
      for (const res of held.splice(0)) res.writeHead(200, { 'Content-Type': 'application/json' }).end(readFileSync(path.join(dir, 'settings.json')));
    },
  };
  const server = http.createServer((req, res) => {
    let name = decodeURIComponent(new URL(req.url, 'http://x').pathname.slice(1)) || 'index.html';
    if (name.includes('..')) return res.writeHead(404).end();
    if (name === 'settings.json' && state.hang) return held.push(res);
    let body;
    try {
      body = readFileSync(path.join(dir, name));
    } catch {
      return res.writeHead(404).end();
    }
    res.writeHead(200, { 'Content-Type': types[path.extname(name)] ?? 'application/octet-stream' }).end(body);
  });
  return new Promise((resolve) => server.listen(0, '127.0.0.1', () => resolve({
    url: `http://127.0.0.1:${server.address().port}/`, state,
    stop: () => new Promise((done) => {
      for (const res of held) res.destroy();
      server.closeAllConnections();
      server.close(done);
    }),
  })));
}

const warnedOf = async (page, member) => (await page.evaluate(() => window.tessavoy.log()))
  .some((l) => l.level === 'warning' && l.text.includes(`"${member}"`));

test('settings.json that never comes: the kept copy serves, and without one the defaults', async () => {
  const site = copySite();
  writeFileSync(path.join(site.dir, 'settings.json'), '{"fromFirstVisit": 1}');
  const own = await hangingServer(site.dir);
  const context = await phoneContext();
  try {
    // The first visit hangs too: no worker yet, so the game starts on the defaults.
    own.state.hang = true;
    const page = await context.newPage();
    await page.goto(`${own.url}?seed=3`);
    await waitForBoard(page);
    assert.equal(await warnedOf(page, 'fromFirstVisit'), false);

    // Online again, the worker keeps a copy; then the network swallows the request again.
    own.state.release();
    await waitForWorker(page);
    await page.reload();
    await waitForBoard(page);
    assert.equal(await warnedOf(page, 'fromFirstVisit'), true, 'the settings were read');
    own.state.hang = true;
    await page.reload();
    await waitForBoard(page);
    assert.equal(await warnedOf(page, 'fromFirstVisit'), true, 'the kept copy stood in');
  } finally {
    await context.close();
    await own.stop();
    site.remove();
  }
});
