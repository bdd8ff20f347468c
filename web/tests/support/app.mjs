// The installed app's side of the page: the service worker, a copy of the built site a test
// may change as a new build would, and Chromium with a profile on disk.
import { chromium } from 'playwright-core';
import { execFileSync } from 'node:child_process';
import { cpSync, mkdtempSync, readFileSync, rmSync } from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { findChromium } from './browser.mjs';
import { siteDir } from './server.mjs';

const stampWorker = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '../../app/stamp-worker');
const workerTemplate = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '../../app/sw.js');

export function tempDir(name) {
  const dir = mkdtempSync(path.join(os.tmpdir(), `tessavoy-${name}-`));
  return { dir, remove: () => rmSync(dir, { recursive: true, force: true }) };
}

// A copy of the built site in a folder of its own.
export function copySite() {
  const t = tempDir('site');
  cpSync(siteDir, t.dir, { recursive: true });
  return t;
}

// The files the built worker precaches, as it lists them.
export function precacheList(dir = siteDir) {
  const text = readFileSync(path.join(dir, 'sw.js'), 'utf8');
  return JSON.parse(/const PRECACHE = (\[.*?\]);/.exec(text)[1]);
}

export function workerVersionInFile(dir = siteDir) {
  return /const VERSION = "([0-9a-f]+)";/.exec(readFileSync(path.join(dir, 'sw.js'), 'utf8'))[1];
}

// Stamps the worker again over the (changed) files of a copy, as the build does.
export function restamp(dir) {
  const list = precacheList(dir).filter((f) => f !== 'settings.json');
  execFileSync('python3', [stampWorker, workerTemplate, dir, path.join(dir, 'sw.js'), ...list, '--unhashed', 'settings.json'], { stdio: 'pipe' });
}

// Chromium with a profile on disk, phone-shaped: what the installability check looks at.
export async function persistentPhone(width = 390, height = 844) {
  const profile = tempDir('profile');
  const context = await chromium.launchPersistentContext(profile.dir, {
    executablePath: findChromium(),
    args: ['--disable-gpu', '--disable-quic', '--no-first-run', '--disable-background-networking',
      '--disable-component-update', '--disable-sync'],
    viewport: { width, height }, isMobile: true, hasTouch: true,
  });
  const page = context.pages()[0] ?? await context.newPage();
  const problems = [];
  page.on('pageerror', (e) => problems.push(e.message));
  return { context, page, problems, close: async () => { await context.close(); profile.remove(); } };
}

// Waits until a worker is active and controls the page; resolves to its version.
export async function waitForWorker(page) {
  await page.waitForFunction(() => navigator.serviceWorker.controller !== null &&
    navigator.serviceWorker.controller.state === 'activated', null, { timeout: 20000 });
  return controllerVersion(page);
}

// The version of the worker that answers this page.
export function controllerVersion(page) {
  return page.evaluate(() => new Promise((resolve, reject) => {
    const worker = navigator.serviceWorker.controller;
    if (!worker) return resolve(null);
    const channel = new MessageChannel();
    channel.port1.onmessage = (e) => resolve(e.data);
    setTimeout(() => reject(new Error('the worker did not answer')), 5000);
    worker.postMessage('version', [channel.port2]);
  }));
}
