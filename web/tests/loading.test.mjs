// The loading screen: the player's language and the first theme's colours from the first
// paint, a bar that follows the bytes of the game's code as they arrive, and a failed download
// said in the same language.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { createServer } from 'node:http';
import { readFileSync, existsSync, mkdirSync } from 'node:fs';
import path from 'node:path';
import { siteDir } from './support/server.mjs';
import { launch, phonePage, waitForBoard } from './support/browser.mjs';

const TYPES = { '.html': 'text/html; charset=utf-8', '.js': 'text/javascript', '.wasm': 'application/wasm',
  '.json': 'application/json', '.woff2': 'font/woff2', '.png': 'image/png', '.webmanifest': 'application/manifest+json' };
const CHUNK = 64 * 1024;

// Serves the built page; the module trickles out a chunk at a time (or is missing), so that a
// page can be seen while it loads. With `hold`, the module stops half-way until release().
function trickleServer({ wasmMissing = false, hold = false } = {}) {
  let release = () => {};
  const released = hold ? new Promise((done) => { release = done; }) : Promise.resolve();
  const server = createServer((req, res) => {
    const name = decodeURIComponent(new URL(req.url, 'http://x').pathname).replace(/^\/+/, '') || 'index.html';
    const file = path.join(siteDir, path.normalize(name));
    if (!file.startsWith(siteDir) || !existsSync(file) || (wasmMissing && name === 'tessavoy.wasm')) {
      res.writeHead(404).end();
      return;
    }
    const body = readFileSync(file);
    res.writeHead(200, { 'Content-Type': TYPES[path.extname(file)] ?? 'application/octet-stream',
      'Content-Length': body.length, 'Cache-Control': 'no-store' });
    if (name !== 'tessavoy.wasm') {
      res.end(body);
      return;
    }
    let at = 0;
    const half = Math.floor(body.length / CHUNK / 2) * CHUNK;
    const next = () => {
      if (res.destroyed) return;
      if (at >= body.length) { res.end(); return; }
      res.write(body.subarray(at, at + CHUNK));
      at += CHUNK;
      if (at === half) released.then(next);
      else setTimeout(next, 40);
    };
    next();
  });
  return new Promise((resolve) => server.listen(0, '127.0.0.1', () => resolve({
    url: `http://127.0.0.1:${server.address().port}/`,
    release: () => release(),
    stop: () => new Promise((done) => { server.closeAllConnections(); server.close(done); }),
  })));
}

// The first theme's colours as the build wrote them (tessavoy-icon --colours).
function firstTheme() {
  const colours = {};
  for (const line of readFileSync(path.resolve(siteDir, '../colours.txt'), 'utf8').split('\n')) {
    const [name, value] = line.trim().split(' ');
    if (name && value) colours[name] = value;
  }
  const rgb = (hex) => `rgb(${parseInt(hex.slice(1, 3), 16)}, ${parseInt(hex.slice(3, 5), 16)}, ${parseInt(hex.slice(5, 7), 16)})`;
  return { background: rgb(colours.background), text: rgb(colours.text) };
}

// Watches the loading screen: its words and colours once the page's script has run (before
// the first frame: the game's code is still on its way), and each value its bar takes.
function watchLoading() {
  window.loadingSeen = { values: [], text: null, lang: null, colours: null };
  const values = () => {
    const bar = document.getElementById('loading-bar');
    if (!bar) return;
    const v = Number(bar.getAttribute('aria-valuenow'));
    const seen = window.loadingSeen.values;
    if (seen[seen.length - 1] !== v) seen.push(v);
  };
  new MutationObserver(values).observe(document, { subtree: true, childList: true, attributes: true });
  document.addEventListener('DOMContentLoaded', () => {
    const words = document.getElementById('loading-text');
    Object.assign(window.loadingSeen, {
      text: words.textContent, lang: document.documentElement.lang,
      colours: { background: getComputedStyle(document.documentElement).backgroundColor, text: getComputedStyle(words).color,
        fill: getComputedStyle(document.getElementById('loading-fill')).backgroundColor },
    });
  });
}

let browser;
before(async () => { browser = await launch(); });
after(async () => { await browser?.close(); });

test('the loading screen speaks the player\'s language in the first theme\'s colours and its bar follows the bytes', async () => {
  const server = await trickleServer({ hold: true });
  const { page, context, problems } = await phonePage(browser, 390, 844, 1, 'ru-RU');
  await page.addInitScript(watchLoading);
  await page.goto(server.url);
  // Half of the module is in: so is half of the bar.
  await page.waitForFunction(() => {
    const v = window.loadingSeen.values;
    return v.length && v[v.length - 1] >= 40 && v[v.length - 1] < 100;
  });
  const dir = path.resolve(siteDir, '../screenshots');
  mkdirSync(dir, { recursive: true });
  await page.screenshot({ path: path.join(dir, 'loading-ru.png') });
  assert.equal(await page.evaluate(() => document.getElementById('message').hidden), false);
  server.release();
  await waitForBoard(page);
  const seen = await page.evaluate(() => window.loadingSeen);
  const wasm = readFileSync(path.join(siteDir, 'tessavoy.wasm')).length;
  assert.equal(seen.text, 'Загрузка…');
  assert.equal(seen.lang, 'ru');
  assert.deepEqual(seen.colours, { ...firstTheme(), fill: firstTheme().text });
  // Some steps between empty and full, never going back, ending full.
  const between = seen.values.filter((v) => v > 0 && v < 100);
  assert.ok(between.length >= Math.min(3, Math.floor(wasm / CHUNK) - 1), `the bar's values: ${seen.values}`);
  for (let i = 1; i < seen.values.length; ++i) assert.ok(seen.values[i] >= seen.values[i - 1], `${seen.values}`);
  assert.equal(seen.values[seen.values.length - 1], 100);
  assert.equal(await page.evaluate(() => document.getElementById('message').hidden), true, 'the screen goes with the first frame');
  assert.deepEqual(problems, []);
  await context.close();
  await server.stop();
});

test('?lang= picks the loading screen\'s language over the browser\'s, as it does the game\'s', async () => {
  const server = await trickleServer();
  const cases = [['?lang=uk', 'ru-RU', 'Завантаження…', 'uk'], ['?lang=pt', 'en-US', 'Carregando…', 'pt-BR'],
    ['?lang=xx', 'de-DE', 'Loading…', 'en'], ['', 'de-AT', 'Wird geladen…', 'de']];
  for (const [query, locale, text, lang] of cases) {
    const { page, context } = await phonePage(browser, 390, 844, 1, locale);
    await page.addInitScript(watchLoading);
    await page.goto(server.url + query);
    await page.waitForFunction(() => window.loadingSeen && window.loadingSeen.text !== null);
    const seen = await page.evaluate(() => window.loadingSeen);
    assert.deepEqual([seen.text, seen.lang], [text, lang], `${query} with ${locale}`);
    await context.close();
  }
  await server.stop();
});

test('a game whose code cannot be fetched says so in the player\'s language', async () => {
  const server = await trickleServer({ wasmMissing: true });
  const { page, context } = await phonePage(browser, 390, 844, 1, 'pl-PL');
  await page.goto(server.url);
  await page.waitForFunction(() => document.getElementById('message').textContent.includes('połączenie'));
  assert.equal(await page.evaluate(() => document.getElementById('message').textContent),
    'Nie udało się wczytać gry. Sprawdź połączenie i odśwież stronę.');
  await context.close();
  await server.stop();
});
