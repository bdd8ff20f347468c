// The drawing side of WebCanvas: the frame's texts, their layout, and one walk over the packed
// draw list. A WebGL canvas draws it (canvas-gl.js); where the browser has no WebGL (or the
// address asks for ?canvas=2d) a 2D context does, with sprite pictures kept as canvases and
// tinted copies of them, since a 2D context cannot tint. Commands are laid out as
// WebCanvas::Pack writes them (WebCanvas::Stride floats each).
Module.tvCanvas = (function () {
  'use strict';
  const FONT = '"Tessavoy Sans", "DejaVu Sans", Verdana, Arial, sans-serif';
  // DejaVu Sans per em: ascent and line height, as the desktop's font renderer places text.
  const ASCENT = 0.928, LINE_HEIGHT = 1.164;
  const MAX_TINTS = 48;          // tinted copies kept per sprite, least recently used dropped
  const MAX_LAYOUTS = 2048;
  const RAD_TO_DEG = 57.2957795;

  let canvas = null, ctx = null;
  let gl = null;                 // the WebGL drawing, when the canvas has it
  let measure = null;            // the 2D context that measures texts
  const sprites = [];
  let texts = [];
  let layouts = new Map();
  let fits = new Map();          // fitted font size by text, size and box
  let clip = null;               // [x, y, w, h] in force, or null
  let font = '';
  let background = '';

  function newCanvas(w, h) {
    const c = document.createElement('canvas');
    c.width = w;
    c.height = h;
    return c;
  }

  function byte(v) { return Math.round(Math.min(1, Math.max(0, v)) * 255); }

  function attach(element) {
    canvas = element;
    let wanted = '';
    try { wanted = new URLSearchParams(location.search).get('canvas') || ''; } catch (e) { /* no address */ }
    if (wanted !== '2d') {
      try {
        gl = Module.tvCanvasGL(canvas, textLayout);
      } catch (e) {
        gl = null;
      }
    }
    if (gl) {
      measure = newCanvas(1, 1).getContext('2d');
      api.kind = gl.kind;
      return;
    }
    ctx = canvas.getContext('2d', { alpha: false });
    measure = ctx;
    api.kind = '2d';
  }

  function uploadSprite(id, w, h, ptr, bl, bb, br, bt) {
    if (gl) return gl.uploadSprite(id, w, h, ptr, bl, bb, br, bt);
    const c = newCanvas(w, h);
    const pixels = new Uint8ClampedArray(HEAPU8.buffer, ptr, w * h * 4).slice();
    c.getContext('2d').putImageData(new ImageData(pixels, w, h), 0, 0);
    sprites[id] = { c: c, pixels: pixels, w: w, h: h, bl: bl, bb: bb, br: br, bt: bt, tints: new Map() };
  }

  // The sprite's picture multiplied by the colour, as the desktop's colour modulation does.
  function tinted(s, r, g, b) {
    const R = byte(r), G = byte(g), B = byte(b);
    if (R === 255 && G === 255 && B === 255) return s.c;
    const key = (R << 16) | (G << 8) | B;
    let t = s.tints.get(key);
    if (t) {
      s.tints.delete(key);
      s.tints.set(key, t);
      return t;
    }
    // Pixel by pixel on the straight colours: compositing modes would also lighten the
    // half-transparent edges.
    const src = s.pixels, out = new Uint8ClampedArray(src.length);
    for (let i = 0; i < src.length; i += 4) {
      out[i] = src[i] * R / 255;
      out[i + 1] = src[i + 1] * G / 255;
      out[i + 2] = src[i + 2] * B / 255;
      out[i + 3] = src[i + 3];
    }
    t = newCanvas(s.w, s.h);
    t.getContext('2d').putImageData(new ImageData(out, s.w, s.h), 0, 0);
    s.tints.set(key, t);
    if (s.tints.size > MAX_TINTS) s.tints.delete(s.tints.keys().next().value);
    return t;
  }

  function setText(id, text) { texts[id] = text; }
  function clearTexts() {
    texts = [];
    layouts = new Map();
    fits = new Map();
    if (gl) gl.textsChanged();
  }

  function setClip(f, o) {
    const on = f[o + 14] !== 0;
    if (!on && clip === null) return;
    if (on && clip !== null && clip[0] === f[o + 15] && clip[1] === f[o + 16] && clip[2] === f[o + 17] && clip[3] === f[o + 18]) return;
    if (clip !== null) ctx.restore();
    clip = null;
    if (!on) return;
    clip = [f[o + 15], f[o + 16], f[o + 17], f[o + 18]];
    const x0 = Math.floor(clip[0]), y0 = Math.floor(clip[1]);
    const x1 = Math.ceil(clip[0] + clip[2]), y1 = Math.ceil(clip[1] + clip[3]);
    ctx.save();
    ctx.setTransform(1, 0, 0, 1, 0, 0);
    ctx.beginPath();
    ctx.rect(x0, y0, Math.max(0, x1 - x0), Math.max(0, y1 - y0));
    ctx.clip();
  }

  // Draws the texture part [s0, s1] x [t0, t1] (fractions) onto the quad part [u0, u1] x
  // [v0, v1]; the quad is the parallelogram of corners top-left, top-right and bottom-left.
  function part(f, o, src, sw, sh, u0, v0, u1, v1, s0, t0, s1, t1) {
    const du = u1 - u0, dv = v1 - v0;
    const sx = s0 * sw, sy = t0 * sh, sW = (s1 - s0) * sw, sH = (t1 - t0) * sh;
    if (du <= 0 || dv <= 0 || sW <= 0 || sH <= 0) return;
    const ax = f[o + 4] - f[o + 2], ay = f[o + 5] - f[o + 3];
    const bx = f[o + 8] - f[o + 2], by = f[o + 9] - f[o + 3];
    ctx.setTransform(ax * du, ay * du, bx * dv, by * dv, f[o + 2] + ax * u0 + bx * v0, f[o + 3] + ay * u0 + by * v0);
    ctx.drawImage(src, sx, sy, sW, sH, 0, 0, 1, 1);
  }

  function quadTransform(f, o) {
    ctx.setTransform(f[o + 4] - f[o + 2], f[o + 5] - f[o + 3], f[o + 8] - f[o + 2], f[o + 9] - f[o + 3], f[o + 2], f[o + 3]);
  }

  function colour(r, g, b, a) { return 'rgba(' + byte(r) + ',' + byte(g) + ',' + byte(b) + ',' + Math.min(1, Math.max(0, a)) + ')'; }

  function plainQuad(f, o, u0, v0, u1, v1) {
    quadTransform(f, o);
    ctx.fillStyle = colour(f[o + 10], f[o + 11], f[o + 12], 1);
    ctx.fillRect(u0, v0, u1 - u0, v1 - v0);
  }

  function source(f, o) {
    const s = sprites[f[o + 1]];
    return s ? { img: tinted(s, f[o + 10], f[o + 11], f[o + 12]), s: s } : null;
  }

  function drawSprite(f, o) {
    const src = source(f, o);
    if (!src) return plainQuad(f, o, 0, 0, 1, 1);
    part(f, o, src.img, src.s.w, src.s.h, 0, 0, 1, 1, 0, 0, 1, 1);
  }

  function drawSliced(f, o) {
    const src = source(f, o);
    if (!src) return plainQuad(f, o, 0, 0, 1, 1);
    const s = src.s;
    const su = [0, s.bl / s.w, 1 - s.br / s.w, 1];
    const sv = [0, s.bt / s.h, 1 - s.bb / s.h, 1];
    const qu = [0, f[o + 19], 1 - f[o + 21], 1];
    const qv = [0, f[o + 22], 1 - f[o + 20], 1];
    // Inner edges overlap by half a pixel so the nine pieces show no hairline seams.
    const w = Math.hypot(f[o + 4] - f[o + 2], f[o + 5] - f[o + 3]);
    const h = Math.hypot(f[o + 8] - f[o + 2], f[o + 9] - f[o + 3]);
    if (w < 0.01 || h < 0.01) return;
    const eu = 0.5 / w, ev = 0.5 / h;
    for (let row = 0; row < 3; ++row) {
      for (let col = 0; col < 3; ++col) {
        const u0 = qu[col] - (col > 0 ? eu : 0), u1 = qu[col + 1] + (col < 2 ? eu : 0);
        const v0 = qv[row] - (row > 0 ? ev : 0), v1 = qv[row + 1] + (row < 2 ? ev : 0);
        if (qu[col + 1] - qu[col] <= 0 || qv[row + 1] - qv[row] <= 0) continue;
        part(f, o, src.img, s.w, s.h, u0, v0, u1, v1, su[col], sv[row], su[col + 1], sv[row + 1]);
      }
    }
  }

  // A fan from the centre: from the top, around through the corners it passes, to where the
  // swept angle meets the edge.
  function radialPath(sweep, mirror) {
    ctx.beginPath();
    const at = function (u, v) { ctx.lineTo(0.5 + (u - 0.5) * mirror, v); };
    ctx.moveTo(0.5, 0.5);
    at(0.5, 0);
    const edge = function (degrees) {
      const rad = degrees / RAD_TO_DEG;
      const dx = Math.sin(rad), dy = -Math.cos(rad);
      const t = 0.5 / Math.max(Math.abs(dx), Math.abs(dy));
      at(0.5 + dx * t, 0.5 + dy * t);
    };
    for (const corner of [45, 135, 225, 315]) if (corner < sweep) edge(corner);
    edge(sweep);
    ctx.closePath();
  }

  function drawFilled(f, o) {
    const a = f[o + 24], method = f[o + 23];
    const src = source(f, o);
    const sw = src ? src.s.w : 1, sh = src ? src.s.h : 1;
    const piece = function (u0, v0, u1, v1) {
      if (src) part(f, o, src.img, sw, sh, u0, v0, u1, v1, u0, v0, u1, v1);
      else plainQuad(f, o, u0, v0, u1, v1);
    };
    if (method === 0) return piece(0, 0, a, 1);
    if (method === 1) return piece(0, 1 - a, 1, 1);
    if (a >= 1) return piece(0, 0, 1, 1);
    if (a <= 0) return;
    ctx.save();
    quadTransform(f, o);
    radialPath(a * 360, f[o + 25] !== 0 ? 1 : -1);
    ctx.clip();
    piece(0, 0, 1, 1);
    ctx.restore();
  }

  function drawLine(f, o) {
    const fx = f[o + 26], fy = f[o + 27], tx = f[o + 28], ty = f[o + 29];
    const dx = tx - fx, dy = ty - fy, len = Math.hypot(dx, dy);
    if (len < 1e-3) return;
    const nx = -dy / len, ny = dx / len;
    const w0 = f[o + 30], w1 = f[o + 31];
    const h0 = w0 / 2, h1 = w1 / 2;
    ctx.setTransform(1, 0, 0, 1, 0, 0);
    ctx.beginPath();
    ctx.moveTo(fx + nx * h0, fy + ny * h0);
    ctx.lineTo(tx + nx * h1, ty + ny * h1);
    ctx.lineTo(tx - nx * h1, ty - ny * h1);
    ctx.lineTo(fx - nx * h0, fy - ny * h0);
    ctx.closePath();
    // Lines thinner than a pixel fade instead of vanishing, as on the desktop.
    const c0 = colour(f[o + 32], f[o + 33], f[o + 34], f[o + 35] * Math.min(1, w0));
    const c1 = colour(f[o + 36], f[o + 37], f[o + 38], f[o + 39] * Math.min(1, w1));
    if (c0 === c1) {
      ctx.fillStyle = c0;
    } else {
      const g = ctx.createLinearGradient(fx, fy, tx, ty);
      g.addColorStop(0, c0);
      g.addColorStop(1, c1);
      ctx.fillStyle = g;
    }
    ctx.fill();
  }

  // Lines of the text wrapped at `wrap` pixels, each with its width.
  function layout(id, text, wrap) {
    const key = id + '|' + font + '|' + wrap;
    let l = layouts.get(key);
    if (l) return l;
    const lines = [];
    for (const para of text.split('\n')) {
      let line = '';
      for (const word of para.split(' ')) {
        const candidate = line ? line + ' ' + word : word;
        if (line && wrap > 0 && measure.measureText(candidate).width > wrap) {
          lines.push(line);
          line = word;
        } else {
          line = candidate;
        }
      }
      lines.push(line);
    }
    l = lines.map(function (t) { return { t: t, w: measure.measureText(t).width }; });
    if (layouts.size >= MAX_LAYOUTS) layouts = new Map();
    layouts.set(key, l);
    return l;
  }

  function useFont(px, bold) {
    const wanted = (bold ? 'bold ' : '') + px + 'px ' + FONT;
    if (wanted !== font) {
      font = wanted;
      measure.font = font;
    }
  }

  // The largest size up to px at which every word fits the box's width and the wrapped lines
  // its height (one line always fits the height): the desktop shrinks a text the same way, all
  // its lines by the one factor. A one-line caption (a control's) shrinks to the width instead.
  function fitSize(id, text, px, bold, rectW, rectH, oneLine) {
    const key = id + '|' + px + (bold ? 'b' : 'r') + (oneLine ? '1' : 'n') + Math.floor(rectW) + 'x' + Math.floor(rectH);
    const known = fits.get(key);
    if (known !== undefined) return known;
    const smallest = Math.max(6, Math.floor(px * 2 / 5));
    let size = px;
    while (size > smallest) {
      useFont(size, bold);
      const lines = layout(id, text, oneLine ? 0 : Math.floor(rectW));
      const wide = lines.some(function (l) { return l.w > rectW; });
      if (!wide && (lines.length === 1 || lines.length * Math.round(size * LINE_HEIGHT) <= rectH)) break;
      size = Math.max(smallest, size - Math.max(1, Math.floor(size / 16)));
    }
    if (fits.size >= MAX_LAYOUTS) fits = new Map();
    fits.set(key, size);
    return size;
  }

  function drawText(f, o) {
    const text = texts[f[o + 40]];
    if (text === undefined || text === '') return;
    const ax = f[o + 4] - f[o + 2], ay = f[o + 5] - f[o + 3];
    const bx = f[o + 8] - f[o + 2], by = f[o + 9] - f[o + 3];
    const rectW = Math.hypot(ax, ay), rectH = Math.hypot(bx, by);
    if (rectW < 1 || rectH < 1) return;
    const bold = (f[o + 42] & 1) !== 0, oneLine = (f[o + 42] & 2) !== 0;
    const px = fitSize(f[o + 40], text, Math.min(1024, Math.max(4, Math.round(f[o + 41]))), bold, rectW, rectH, oneLine);
    useFont(px, bold);
    const lines = layout(f[o + 40], text, oneLine ? 0 : Math.floor(rectW));
    const lineH = Math.round(px * LINE_HEIGHT);
    const align = f[o + 43];
    ctx.setTransform(ax / rectW, ay / rectW, bx / rectH, by / rectH, f[o + 2], f[o + 3]);
    ctx.fillStyle = colour(f[o + 10], f[o + 11], f[o + 12], 1);
    let y = (rectH - lines.length * lineH) / 2 + px * ASCENT;
    for (const line of lines) {
      const x = align === 0 ? 0 : align === 2 ? rectW - line.w : (rectW - line.w) / 2;
      ctx.fillText(line.t, x, y);
      y += lineH;
    }
  }

  // The page around the canvas (safe areas, a wide screen's sides) takes the background's colour.
  function pageBackground(r, g, b) {
    const bg = colour(r, g, b, 1);
    if (bg !== background) {
      background = bg;
      document.documentElement.style.backgroundColor = bg;
    }
    return bg;
  }

  function clear(f, o) {
    if (clip !== null) ctx.restore();
    clip = null;
    ctx.setTransform(1, 0, 0, 1, 0, 0);
    ctx.globalAlpha = 1;
    ctx.fillStyle = pageBackground(f[o + 10], f[o + 11], f[o + 12]);
    ctx.fillRect(0, 0, canvas.width, canvas.height);
  }

  function textOf(id) { return texts[id]; }

  function draw(base, count, stride) {
    if (gl) return gl.draw(base, count, stride, textOf, pageBackground);
    if (!ctx) return;
    const f = HEAPF32;
    ctx.save();
    // Resizing the canvas resets its state, so these are set for every frame.
    ctx.imageSmoothingEnabled = true;
    ctx.imageSmoothingQuality = 'high';
    font = '';
    ctx.textBaseline = 'alphabetic';
    ctx.textAlign = 'left';
    for (let i = 0; i < count; ++i) {
      const o = base + i * stride;
      const kind = f[o];
      if (kind === 0) {
        clear(f, o);
        continue;
      }
      setClip(f, o);
      ctx.globalAlpha = Math.min(1, Math.max(0, f[o + 13]));
      if (ctx.globalAlpha <= 0 && kind !== 4) continue;
      if (kind === 1) drawSprite(f, o);
      else if (kind === 2) drawSliced(f, o);
      else if (kind === 3) drawFilled(f, o);
      else if (kind === 4) { ctx.globalAlpha = 1; drawLine(f, o); }
      else if (kind === 5) drawText(f, o);
    }
    if (clip !== null) ctx.restore();
    clip = null;
    ctx.restore();
  }

  // Draws one digit or letter of the block numbers into a cell, its ink centred, in the bold
  // font at the size where a "0" fills most of the cell's width (wider letters smaller), and
  // copies the coverage into alphaOut. 0 when the font cannot measure it.
  function drawDigitGlyph(ch, cellW, cellH, alphaOut) {
    const c = newCanvas(cellW, cellH);
    const x = c.getContext('2d', { willReadFrequently: true });
    const probe = 100, zeroInk = Math.floor(cellW * 7 / 8), widest = cellW - 6;
    const ink = function (size, s) {
      x.font = 'bold ' + size + 'px ' + FONT;
      const m = x.measureText(s);
      return m.actualBoundingBoxLeft + m.actualBoundingBoxRight;
    };
    const zero = ink(probe, '0');
    if (!(zero > 0)) return 0;
    const base = Math.floor(probe * zeroInk / zero);
    const w = ink(base, ch);
    if (!(w > 0)) return 0;
    const size = w > widest ? Math.floor(base * widest / w) : base;
    x.font = 'bold ' + size + 'px ' + FONT;
    const m = x.measureText(ch);
    const inkW = m.actualBoundingBoxLeft + m.actualBoundingBoxRight;
    const inkH = m.actualBoundingBoxAscent + m.actualBoundingBoxDescent;
    x.fillStyle = '#fff';
    x.textBaseline = 'alphabetic';
    x.fillText(ch, Math.round((cellW - inkW) / 2 + m.actualBoundingBoxLeft), Math.round((cellH - inkH) / 2 + m.actualBoundingBoxAscent));
    const d = x.getImageData(0, 0, cellW, cellH).data;
    for (let i = 0, n = cellW * cellH; i < n; ++i) HEAPU8[alphaOut + i] = d[i * 4 + 3];
    return 1;
  }

  // A late font changes every text's width.
  function fontsChanged() {
    layouts = new Map();
    fits = new Map();
    font = '';
    if (gl) gl.textsChanged();
  }

  // What the WebGL drawing borrows: the same fitting and wrapping as the 2D drawing's.
  const textLayout = {
    family: FONT, ascent: ASCENT, lineHeight: LINE_HEIGHT,
    fit: function (id, text, px, bold, w, h, oneLine) { return fitSize(id, text, px, bold, w, h, oneLine); },
    lines: function (id, text, wrap) { return layout(id, text, wrap); },
    font: function (px, bold) { useFont(px, bold); },
  };

  // `kind`: what draws, 'webgl2', 'webgl' or '2d', once attached.
  const api = {
    kind: null,
    attach: attach, uploadSprite: uploadSprite, setText: setText, clearTexts: clearTexts, draw: draw,
    drawDigitGlyph: drawDigitGlyph, fontsChanged: fontsChanged,
  };
  return api;
})();
