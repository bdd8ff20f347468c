// The page draws with WebGL where the browser has it, and with a 2D context where it has not
// (?canvas=2d chooses it): both show the same picture, and a lost WebGL context comes back whole.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { startServer } from './support/server.mjs';
import { launch, phonePage, settledBoard } from './support/browser.mjs';

let server, browser;
before(async () => {
  server = await startServer();
  browser = await launch();
});
after(async () => {
  await browser?.close();
  await server?.stop();
});

// The canvas as drawn by a fresh frame: a WebGL canvas can only be read in the task that drew
// it, so the game is made to draw in full and its pixels copied in the same task.
function pixels(page) {
  return page.evaluate(() => {
    const c = document.getElementById('game');
    window.Module._tv_resized();
    const copy = document.createElement('canvas');
    copy.width = c.width;
    copy.height = c.height;
    const x = copy.getContext('2d');
    x.drawImage(c, 0, 0);
    return { width: c.width, height: c.height, data: Array.from(x.getImageData(0, 0, c.width, c.height).data) };
  });
}

// Pixels whose largest channel difference is over `tolerance`, as a share of all.
function differing(a, b, tolerance) {
  let off = 0;
  for (let i = 0; i < a.data.length; i += 4) {
    const d = Math.max(Math.abs(a.data[i] - b.data[i]), Math.abs(a.data[i + 1] - b.data[i + 1]),
      Math.abs(a.data[i + 2] - b.data[i + 2]));
    if (d > tolerance) ++off;
  }
  return off / (a.data.length / 4);
}

async function board(query) {
  const opened = await phonePage(browser, 390, 844);
  await settledBoard(opened.page, `${server.url}?seed=1${query}`);
  return opened;
}

test('WebGL and the 2D context draw the same board', async () => {
  const gl = await board('');
  const flat = await board('&canvas=2d');
  try {
    assert.match(await gl.page.evaluate(() => window.Module.tvCanvas.kind), /^webgl2?$/);
    assert.equal(await flat.page.evaluate(() => window.Module.tvCanvas.kind), '2d');
    const a = await pixels(gl.page), b = await pixels(flat.page);
    assert.equal(a.width, b.width);
    assert.equal(a.height, b.height);
    // Filtering and text rasterising differ by a shade at edges; a wrong tint, slice, place or
    // a missing picture changes whole areas.
    const share = differing(a, b, 48);
    assert.ok(share < 0.01, `${(share * 100).toFixed(2)} % of the pixels differ`);
    assert.deepEqual(gl.problems, []);
    assert.deepEqual(flat.problems, []);
  } finally {
    await gl.context.close();
    await flat.context.close();
  }
});

test('a lost WebGL context is drawn again in full once it is back', async () => {
  const { context, page, problems } = await board('');
  try {
    const before = await pixels(page);
    await page.evaluate(() => new Promise((done) => {
      const c = document.getElementById('game');
      const lose = c.getContext('webgl2').getExtension('WEBGL_lose_context');
      c.addEventListener('webglcontextrestored', () => done(), { once: true });
      c.addEventListener('webglcontextlost', () => setTimeout(() => lose.restoreContext(), 0), { once: true });
      lose.loseContext();
    }));
    const after = await pixels(page);
    const share = differing(before, after, 8);
    assert.ok(share < 0.001, `${(share * 100).toFixed(2)} % of the pixels differ after the context came back`);
    assert.deepEqual(problems, []);
  } finally {
    await context.close();
  }
});
