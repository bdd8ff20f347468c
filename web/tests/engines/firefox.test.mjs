// The game in Gecko: Debian's Firefox ESR, driven over WebDriver BiDi by puppeteer-core.
import { test } from 'node:test';
import puppeteer from 'puppeteer-core';
import { startServer } from '../support/server.mjs';
import { tempDir } from '../support/app.mjs';
import { findOnPath } from '../support/webdriver.mjs';
import { playAGame } from '../support/engine-scenario.mjs';
import { cannotRun, unless } from '../support/cannot-run.mjs';

const firefox = process.env.TESSAVOY_FIREFOX ?? findOnPath('firefox-esr') ?? findOnPath('firefox');

const missing = firefox ? false : 'no firefox-esr on PATH (Debian: firefox-esr)';
const notChecked = 'a game in Gecko (Firefox)';

test('Firefox ESR plays the game', unless(missing, notChecked), async (t) => {
  if (missing) return cannotRun(t, missing, notChecked);
  const server = await startServer();
  const profile = tempDir('firefox');
  const browser = await puppeteer.launch({
    browser: 'firefox', executablePath: firefox, headless: true, userDataDir: profile.dir,
    extraPrefsFirefox: { 'dom.vibrator.enabled': true },
  });
  try {
    t.diagnostic(`engine: ${await browser.version()}`);
    const page = await browser.newPage();
    await page.setViewport({ width: 390, height: 844 });
    const problems = [];
    page.on('pageerror', (e) => problems.push(e.message));
    const nextFrames = () => page.evaluate(() => new Promise((r) => requestAnimationFrame(() => requestAnimationFrame(r))));
    const driver = {
      goto: (url) => page.goto(url),
      reload: () => page.reload(),
      evaluate: (fn, ...args) => page.evaluate(fn, ...args),
      drag: async (points) => {
        await page.mouse.move(points[0].x, points[0].y);
        await page.mouse.down();
        await nextFrames();
        for (const p of points.slice(1)) {
          await page.mouse.move(p.x, p.y, { steps: 2 });
          await nextFrames();
        }
        await page.mouse.up();
      },
      offline: async (on) => {
        try {
          await page.setOfflineMode(on);
          return true;
        } catch {
          return false;
        }
      },
      stopServer: () => server.stop(),
    };
    await playAGame(t, driver, server.url);
    if (problems.length) throw new Error(problems.join('\n'));
  } finally {
    await browser.close();
    await server.stop();
    profile.remove();
  }
});
