// The game in WebKit, the engine under every iPhone browser: WebKitGTK's MiniBrowser driven by
// WebKitWebDriver, in a private Xvfb display.
import { test } from 'node:test';
import { startServer } from '../support/server.mjs';
import { findMiniBrowser, findOnPath, startWebKit, startXvfb } from '../support/webdriver.mjs';
import { playAGame } from '../support/engine-scenario.mjs';
import { cannotRun, unless } from '../support/cannot-run.mjs';

const missing = !findOnPath('WebKitWebDriver') ? 'no WebKitWebDriver on PATH (Debian: webkit2gtk-driver)'
  : !findMiniBrowser() ? 'no MiniBrowser (Debian: libwebkit2gtk-4.1-0)'
    : !findOnPath('Xvfb') ? 'no Xvfb on PATH' : false;

const notChecked = 'a game in WebKit, the engine of every iPhone browser';

test('WebKitGTK plays the game', unless(missing, notChecked), async (t) => {
  if (missing) return cannotRun(t, missing, notChecked);
  const server = await startServer();
  const x = await startXvfb();
  let browser;
  try {
    browser = await startWebKit(x.display);
    t.diagnostic(`engine: WebKitGTK ${browser.version}`);
    await browser.setWindow(390, 844);
    const driver = {
      goto: (url) => browser.goto(url),
      reload: () => browser.reload(),
      evaluate: async (fn, ...args) => {
        const v = await browser.evaluate(fn, ...args);
        if (v && v.__error) throw new Error(v.__error);
        return v;
      },
      drag: (points) => browser.drag(points),
      stopServer: () => server.stop(),
    };
    await playAGame(t, driver, server.url);
  } finally {
    await browser?.close();
    await x.stop();
    await server.stop();
  }
});
