// The page draws with WebGL where the browser has it, and with a 2D context where it has not
// (?canvas=2d chooses it): both show the same picture, and a lost WebGL context comes back whole.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { startServer } from './support/server.mjs';
import { launch, phonePage, settledBoard, touchDrag, waitForRest } from './support/browser.mjs';

let server, browser;
before(async () => {
  server = await startServer();
  browser = await launch();
});
after(async () => {
  await browser?.close();
  await server?.stop();
});

// The canvas as a whole fresh frame draws it: the game is made to send every picture again (as
// after a lost context) and to draw all of the frame, and its pixels are copied in that task.
function pixels(page) {
  return page.evaluate(() => {
    const c = document.getElementById('game');
    window.Module._tv_canvas_lost();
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

// What a merge leaves on the canvas, drawn frame by frame where the commands changed, is what
// a whole frame draws.
test('frames drawn where they changed add up to the whole frame', async () => {
  const { context, page, problems } = await board('');
  try {
    const cells = (await page.evaluate(() => window.tessavoy.board())).cells;
    let pair = null;
    for (let r = 0; r < 5 && !pair; ++r) {
      for (let c = 0; c < 5 && !pair; ++c) {
        if (c + 1 < 5 && cells[r][c] === cells[r][c + 1]) pair = [[r, c], [r, c + 1]];
        else if (r + 1 < 5 && cells[r][c] === cells[r + 1][c]) pair = [[r, c], [r + 1, c]];
      }
    }
    assert.ok(pair, 'the board has two equal neighbours');
    const points = await page.evaluate((p) => p.map(([r, c]) => window.tessavoy.cell(r, c)), pair);
    await touchDrag(page, points);
    await waitForRest(page);
    const left = await page.evaluate(() => {
      const c = document.getElementById('game');
      const copy = document.createElement('canvas');
      copy.width = c.width;
      copy.height = c.height;
      const x = copy.getContext('2d');
      x.drawImage(c, 0, 0);
      return { width: c.width, height: c.height, data: Array.from(x.getImageData(0, 0, c.width, c.height).data) };
    });
    const whole = await pixels(page);
    const share = differing(left, whole, 8);
    assert.ok(share < 0.0005, `${(share * 100).toFixed(3)} % of the pixels differ from a whole frame`);
    assert.deepEqual(problems, []);
  } finally {
    await context.close();
  }
});

// The same on frames made to show it: a picture moved far away, and two pictures that swap which
// one is on top. Each frame drawn where it changed must equal the same frame drawn whole.
test('a picture moved or brought to the front is drawn where it was and where it is', async () => {
  const { context, page, problems } = await board('');
  try {
    const results = await page.evaluate(() => {
      const C = window.Module.tvCanvas, S = 44;
      const solid = (r, g, b) => {
        const p = window.Module._malloc(8 * 8 * 4);
        for (let i = 0; i < 64; ++i) HEAPU8.set([r, g, b, 255], p + i * 4);
        return p;
      };
      const red = solid(220, 30, 30), blue = solid(30, 30, 220);
      C.uploadSprite(9001, 8, 8, red, 0, 0, 0, 0);
      C.uploadSprite(9002, 8, 8, blue, 0, 0, 0, 0);
      const buffer = window.Module._malloc(8 * S * 4);
      const read = () => {
        const c = document.getElementById('game');
        const copy = document.createElement('canvas');
        copy.width = c.width;
        copy.height = c.height;
        copy.getContext('2d').drawImage(c, 0, 0);
        return copy.getContext('2d').getImageData(0, 0, c.width, c.height).data;
      };
      // A white clear and the pictures [id, x, y, size], first drawn first.
      const draw = (pictures) => {
        const f = HEAPF32, base = buffer >> 2;
        f.fill(0, base, base + (pictures.length + 1) * S);
        f.set([0, -1], base);
        f.set([1, 1, 1, 1], base + 10);
        pictures.forEach(([id, x, y, size], i) => {
          const o = base + (i + 1) * S;
          f.set([1, id, x, y, x + size, y, x + size, y + size, x, y + size, 1, 1, 1, 1], o);
          f[o + 40] = -1;
        });
        C.draw(base, pictures.length + 1, S);
      };
      const frames = [
        [[9001, 20, 20, 60], [9002, 200, 300, 60]],
        [[9001, 250, 600, 60], [9002, 200, 300, 60]],   // red far away
        [[9001, 180, 280, 60], [9002, 200, 300, 60]],   // red under blue
        [[9002, 200, 300, 60], [9001, 180, 280, 60]],   // red on top
      ];
      const out = [];
      for (const pictures of frames) {
        draw(pictures);
        const changed = read();
        C.uploadSprite(9003, 8, 8, red, 0, 0, 0, 0);   // a new picture: the next frame is drawn whole
        draw(pictures);
        const whole = read();
        let off = 0;
        for (let i = 0; i < whole.length; i += 4) if (Math.abs(whole[i] - changed[i]) + Math.abs(whole[i + 2] - changed[i + 2]) > 16) ++off;
        out.push(off);
      }
      return out;
    });
    assert.deepEqual(results, [0, 0, 0, 0], 'pixels that differ from the whole frame, frame by frame');
    assert.deepEqual(problems, []);
  } finally {
    await context.close();
  }
});
