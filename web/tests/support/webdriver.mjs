// A small W3C WebDriver client over fetch, for WebKitGTK's MiniBrowser through WebKitWebDriver
// under a private Xvfb display. Only what the engine tests use.
import { spawn } from 'node:child_process';
import { createServer } from 'node:net';
import { existsSync, readFileSync, mkdtempSync, rmSync } from 'node:fs';
import os from 'node:os';
import path from 'node:path';

const MINIBROWSER_DIRS = ['/usr/lib/x86_64-linux-gnu/webkit2gtk-4.1', '/usr/lib/aarch64-linux-gnu/webkit2gtk-4.1',
  '/usr/libexec/webkit2gtk-4.1', '/usr/lib/webkit2gtk-4.1'];

export function findMiniBrowser() {
  if (process.env.TESSAVOY_MINIBROWSER) return process.env.TESSAVOY_MINIBROWSER;
  for (const dir of MINIBROWSER_DIRS) if (existsSync(path.join(dir, 'MiniBrowser'))) return path.join(dir, 'MiniBrowser');
  return null;
}

export function findOnPath(name) {
  for (const dir of (process.env.PATH ?? '').split(path.delimiter)) {
    const file = path.join(dir, name);
    if (existsSync(file)) return file;
  }
  return null;
}

function freePort() {
  return new Promise((resolve, reject) => {
    const s = createServer();
    s.on('error', reject);
    s.listen(0, '127.0.0.1', () => {
      const { port } = s.address();
      s.close(() => resolve(port));
    });
  });
}

// Xvfb on a display it picks itself (-displayfd), so parallel runs never collide.
export function startXvfb() {
  const dir = mkdtempSync(path.join(os.tmpdir(), 'tessavoy-xvfb-'));
  const proc = spawn('Xvfb', ['-displayfd', '3', '-screen', '0', '1280x1024x24', '-nolisten', 'tcp'], {
    stdio: ['ignore', 'ignore', 'ignore', 'pipe'],
  });
  return new Promise((resolve, reject) => {
    let seen = '';
    const timer = setTimeout(() => { proc.kill(); reject(new Error('Xvfb did not start')); }, 10000);
    proc.on('error', (e) => { clearTimeout(timer); reject(e); });
    proc.stdio[3].on('data', (chunk) => {
      seen += chunk;
      if (!seen.includes('\n')) return;
      clearTimeout(timer);
      resolve({
        display: `:${seen.trim()}`,
        stop: () => new Promise((done) => { proc.once('exit', () => { rmSync(dir, { recursive: true, force: true }); done(); }); proc.kill(); }),
      });
    });
  });
}

export class WebDriverError extends Error {}

// WebKitWebDriver with one MiniBrowser session. The session is what the tests drive.
export async function startWebKit(display) {
  const port = await freePort();
  const driver = spawn(findOnPath('WebKitWebDriver'), [`--port=${port}`], {
    stdio: ['ignore', 'ignore', 'pipe'], env: { ...process.env, DISPLAY: display },
  });
  let log = '';
  driver.stderr.on('data', (c) => { log += c; });
  const base = `http://127.0.0.1:${port}`;
  const call = async (method, url, body) => {
    const r = await fetch(base + url, {
      method, headers: { 'Content-Type': 'application/json' }, body: body === undefined ? undefined : JSON.stringify(body),
    });
    const j = await r.json();
    if (!r.ok) throw new WebDriverError(`${method} ${url}: ${j.value?.error}: ${j.value?.message}`);
    return j.value;
  };
  const deadline = Date.now() + 10000;
  for (;;) {
    try {
      await call('GET', '/status');
      break;
    } catch (e) {
      if (Date.now() > deadline) { driver.kill(); throw new Error(`WebKitWebDriver did not start: ${log}`); }
      await new Promise((r) => setTimeout(r, 100));
    }
  }
  const created = await call('POST', '/session', {
    capabilities: { alwaysMatch: { browserName: 'MiniBrowser', 'webkitgtk:browserOptions': { binary: findMiniBrowser(), args: ['--automation'] } } },
  });
  const s = `/session/${created.sessionId}`;
  const session = {
    version: created.capabilities.browserVersion,
    goto: (url) => call('POST', `${s}/url`, { url }),
    reload: () => call('POST', `${s}/refresh`, {}),
    // Runs the function's source in the page; arguments and result pass as JSON.
    evaluate: async (fn, ...args) => JSON.parse(await call('POST', `${s}/execute/async`, {
      script: `const done = arguments[arguments.length - 1];
        Promise.resolve((${fn}).apply(null, ${JSON.stringify(args)})).then((v) => done(JSON.stringify(v === undefined ? null : v)),
          (e) => done(JSON.stringify({ __error: String(e && e.message || e) })));`,
      args: [],
    })),
    setWindow: (width, height) => call('POST', `${s}/window/rect`, { width, height }),
    // A mouse press through the points (CSS pixels of the page), a pause at each.
    drag: (points) => call('POST', `${s}/actions`, {
      actions: [{
        type: 'pointer', id: 'finger', parameters: { pointerType: 'mouse' },
        actions: [
          { type: 'pointerMove', duration: 0, x: Math.round(points[0].x), y: Math.round(points[0].y) },
          { type: 'pointerDown', button: 0 },
          { type: 'pause', duration: 80 },
          ...points.slice(1).flatMap((p) => [
            { type: 'pointerMove', duration: 60, x: Math.round(p.x), y: Math.round(p.y) },
            { type: 'pause', duration: 60 },
          ]),
          { type: 'pointerUp', button: 0 },
        ],
      }],
    }),
    close: async () => {
      try { await call('DELETE', s); } catch { /* the browser is gone already */ }
      await new Promise((done) => { driver.once('exit', done); driver.kill(); });
    },
  };
  return session;
}
