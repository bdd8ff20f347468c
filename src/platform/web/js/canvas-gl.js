// WebCanvas's drawing on a WebGL canvas: the whole frame's quads in one vertex buffer, drawn in
// as few calls as the textures and clip rectangles allow, the colours multiplied in the shader.
// The canvas keeps its picture between frames, and a frame draws again only the rectangles
// where its commands differ from the last frame's (a phone's GPU, or a software one, then
// fills a fraction of the pixels while a few blocks move); canvas-changes.js finds those rectangles.
// Sprite pictures live in atlas pages on the GPU only (a lost context asks the program to send
// them again); each text is drawn once by a 2D context into a text page and kept there until the
// page is full, when the page starts afresh. Commands are laid out as WebCanvas::Pack writes them.
// `text` lends the text layout of canvas.js: {fit(id, text, px, bold, w, h, oneLine), lines(id, text,
// wrap), font(px, bold), ascent, lineHeight}. Returns null when the canvas has no WebGL.
Module.tvCanvasGL = function (canvas, text) {
  'use strict';
  // The first texture holds the sprites in its upper part and the texts in the rest, so that
  // most frames draw from one texture in a call or two; more sprites open pages of their own.
  const PAGE = 2048, TEXT_SHARE = 0.5;
  const FLOATS = 5;                     // x, y, u, v, rgba bytes
  const RAD_TO_DEG = 57.2957795;

  const options = { alpha: false, antialias: false, depth: false, stencil: false, premultipliedAlpha: true,
    preserveDrawingBuffer: true, powerPreference: 'low-power' };
  let gl = canvas.getContext('webgl2', options) || canvas.getContext('webgl', options);
  if (!gl) return null;

  let program = null, buffer = null, sizeAt = null, white = null;
  let spritePages = [], textPage = null, maxSize = 2048;
  const sprites = [];                   // id -> {page, u0, v0, u1, v1, w, h, bl, bb, br, bt}
  let texts = new Map();                // key -> {u0, v0, u1, v1, w, h, left, top}
  let data = new ArrayBuffer(4096 * FLOATS * 4), floats = new Float32Array(data), bytes = new Uint8Array(data);
  let used = 0;                         // vertices written this frame
  let ops = [];                         // clears and draw ranges, in order
  let clip = null;                      // [x0, y0, x1, y1] of the commands being written, or null
  let scratch = null;
  let lost = false;
  const changes = Module.tvFrameChanges(canvas);   // what a frame draws again (canvas-changes.js)
  let rects = null;                     // this frame's [x0, y0, x1, y1] to draw, null: all of it

  function newTexture(size) {
    const t = gl.createTexture();
    gl.bindTexture(gl.TEXTURE_2D, t);
    gl.texImage2D(gl.TEXTURE_2D, 0, gl.RGBA, size, size, 0, gl.RGBA, gl.UNSIGNED_BYTE, null);
    gl.texParameteri(gl.TEXTURE_2D, gl.TEXTURE_MIN_FILTER, gl.LINEAR);
    gl.texParameteri(gl.TEXTURE_2D, gl.TEXTURE_MAG_FILTER, gl.LINEAR);
    gl.texParameteri(gl.TEXTURE_2D, gl.TEXTURE_WRAP_S, gl.CLAMP_TO_EDGE);
    gl.texParameteri(gl.TEXTURE_2D, gl.TEXTURE_WRAP_T, gl.CLAMP_TO_EDGE);
    return t;
  }

  // Rows [top, top + height) of a square texture `size` wide, filled with shelves, each as high
  // as the first picture put on it.
  function Page(texture, size, top, height) {
    this.texture = texture;
    this.size = size;
    this.top = top;
    this.height = height;
    this.shelves = [];
    this.nextY = top;
  }
  Page.prototype.place = function (w, h) {
    if (w > this.size || h > this.height) return null;
    for (const s of this.shelves) {
      if (h <= s.h && s.h - h <= Math.max(4, s.h >> 2) && s.x + w <= this.size) {
        s.x += w;
        return { x: s.x - w, y: s.y };
      }
    }
    if (this.nextY + h > this.top + this.height) return null;
    this.shelves.push({ y: this.nextY, h: h, x: w });
    this.nextY += h;
    return { x: 0, y: this.nextY - h };
  };
  Page.prototype.reset = function () { this.shelves = []; this.nextY = this.top; };

  function compile(type, source) {
    const s = gl.createShader(type);
    gl.shaderSource(s, source);
    gl.compileShader(s);
    if (!gl.getShaderParameter(s, gl.COMPILE_STATUS)) throw new Error('shader: ' + gl.getShaderInfoLog(s));
    return s;
  }

  function setUp() {
    program = gl.createProgram();
    gl.attachShader(program, compile(gl.VERTEX_SHADER,
      'attribute vec2 p; attribute vec2 t; attribute vec4 c; uniform vec2 size;' +
      'varying highp vec2 vt; varying vec4 vc;' +
      'void main() { gl_Position = vec4(p.x / size.x * 2.0 - 1.0, 1.0 - p.y / size.y * 2.0, 0.0, 1.0);' +
      ' vt = t; vc = vec4(c.rgb * c.a, c.a); }'));
    gl.attachShader(program, compile(gl.FRAGMENT_SHADER,
      'precision mediump float; uniform sampler2D tex; varying highp vec2 vt; varying vec4 vc;' +
      'void main() { gl_FragColor = texture2D(tex, vt) * vc; }'));
    gl.bindAttribLocation(program, 0, 'p');
    gl.bindAttribLocation(program, 1, 't');
    gl.bindAttribLocation(program, 2, 'c');
    gl.linkProgram(program);
    if (!gl.getProgramParameter(program, gl.LINK_STATUS)) throw new Error('program: ' + gl.getProgramInfoLog(program));
    gl.useProgram(program);
    sizeAt = gl.getUniformLocation(program, 'size');
    gl.uniform1i(gl.getUniformLocation(program, 'tex'), 0);
    buffer = gl.createBuffer();
    gl.bindBuffer(gl.ARRAY_BUFFER, buffer);
    gl.enableVertexAttribArray(0);
    gl.enableVertexAttribArray(1);
    gl.enableVertexAttribArray(2);
    gl.vertexAttribPointer(0, 2, gl.FLOAT, false, FLOATS * 4, 0);
    gl.vertexAttribPointer(1, 2, gl.FLOAT, false, FLOATS * 4, 8);
    gl.vertexAttribPointer(2, 4, gl.UNSIGNED_BYTE, true, FLOATS * 4, 16);
    gl.enable(gl.BLEND);
    gl.blendFunc(gl.ONE, gl.ONE_MINUS_SRC_ALPHA);
    gl.disable(gl.DEPTH_TEST);
    gl.disable(gl.CULL_FACE);
    gl.pixelStorei(gl.UNPACK_PREMULTIPLY_ALPHA_WEBGL, true);
    gl.pixelStorei(gl.UNPACK_ALIGNMENT, 1);
    maxSize = Math.min(PAGE, gl.getParameter(gl.MAX_TEXTURE_SIZE));
    const first = newTexture(maxSize), textRows = Math.floor(maxSize * TEXT_SHARE);
    spritePages = [new Page(first, maxSize, 0, maxSize - textRows)];
    textPage = new Page(first, maxSize, maxSize - textRows, textRows);
    // A white patch in the first page: plain quads, lines and pictures not there yet.
    const w = spritePages[0].place(4, 4);
    gl.bindTexture(gl.TEXTURE_2D, spritePages[0].texture);
    gl.texSubImage2D(gl.TEXTURE_2D, 0, w.x, w.y, 4, 4, gl.RGBA, gl.UNSIGNED_BYTE, new Uint8Array(64).fill(255));
    const c = (w.x + 2) / maxSize, d = (w.y + 2) / maxSize;
    white = { page: spritePages[0], u0: c, v0: d, u1: c, v1: d, w: 1, h: 1 };
    texts = new Map();
    sprites.length = 0;
  }

  canvas.addEventListener('webglcontextlost', function (e) {
    e.preventDefault();
    lost = true;
  });
  canvas.addEventListener('webglcontextrestored', function () {
    lost = false;
    changes.drawWhole();
    setUp();
    // The pictures were on the GPU only: the program sends them again and draws in full.
    if (Module._tv_canvas_lost) Module._tv_canvas_lost();
    if (Module._tv_resized) Module._tv_resized();
  });
  setUp();

  // The picture with a one-texel border copied from its own edge, so filtering at its edge
  // reads what it would read from a texture of its own.
  function uploadSprite(id, w, h, ptr, bl, bb, br, bt) {
    if (lost) return;
    changes.drawWhole();   // a new picture under an old id looks different with the same commands
    const W = w + 2, H = h + 2;
    let at = null, page = null;
    for (const p of spritePages) if ((at = p.place(W, H))) { page = p; break; }
    if (!at) {
      page = new Page(newTexture(maxSize), maxSize, 0, maxSize);
      at = page.place(W, H);
      if (!at) return;   // larger than any texture: drawn as a plain quad
      spritePages.push(page);
    }
    const src = HEAPU8.subarray(ptr, ptr + w * h * 4);
    const out = new Uint8Array(W * H * 4);
    for (let y = 0; y < H; ++y) {
      const sy = Math.min(h - 1, Math.max(0, y - 1));
      const row = src.subarray(sy * w * 4, (sy + 1) * w * 4);
      const o = y * W * 4;
      out.set(row, o + 4);
      out.copyWithin(o, o + 4, o + 8);
      out.copyWithin(o + (W - 1) * 4, o + (W - 2) * 4, o + (W - 1) * 4);
    }
    gl.bindTexture(gl.TEXTURE_2D, page.texture);
    gl.texSubImage2D(gl.TEXTURE_2D, 0, at.x, at.y, W, H, gl.RGBA, gl.UNSIGNED_BYTE, out);
    const s = page.size;
    const pic = { page: page, u0: (at.x + 1) / s, v0: (at.y + 1) / s, u1: (at.x + 1 + w) / s, v1: (at.y + 1 + h) / s,
      w: w, h: h, bl: bl, bb: bb, br: br, bt: bt };
    shown(pic, src);
    sprites[id] = pic;
  }

  // Where a picture has ink, so that its clear margins and clear nine-slice parts cost the GPU
  // nothing: `ink`, the fractions [s0, t0, s1, t1] of the texels with any alpha and the one a
  // filter reads beyond them (null: none at all); `clearParts`, a bit per nine-slice part
  // (row * 3 + col) without a visible texel, counting the texel a filter reads beyond it.
  function shown(pic, src) {
    const w = pic.w, h = pic.h;
    let x0 = w, y0 = h, x1 = -1, y1 = -1;
    for (let y = 0; y < h; ++y) {
      for (let x = 0, i = y * w * 4 + 3; x < w; ++x, i += 4) {
        if (src[i] === 0) continue;
        if (x < x0) x0 = x;
        if (x > x1) x1 = x;
        if (y < y0) y0 = y;
        y1 = y;
      }
    }
    pic.ink = x1 < 0 ? null : [Math.max(0, x0 - 1) / w, Math.max(0, y0 - 1) / h, Math.min(w, x1 + 2) / w, Math.min(h, y1 + 2) / h];
    pic.clearParts = 0;
    if (pic.bl + pic.bb + pic.br + pic.bt <= 0) return;
    const xs = [0, Math.round(pic.bl), Math.round(w - pic.br), w];
    const ys = [0, Math.round(pic.bt), Math.round(h - pic.bb), h];
    for (let row = 0; row < 3; ++row) {
      for (let col = 0; col < 3; ++col) {
        const a = Math.max(0, xs[col] - 1), b = Math.min(w, xs[col + 1] + 1);
        const c = Math.max(0, ys[row] - 1), d = Math.min(h, ys[row + 1] + 1);
        let visible = false;
        for (let y = c; y < d && !visible; ++y) {
          for (let x = a; x < b; ++x) {
            if (src[(y * w + x) * 4 + 3] !== 0) {
              visible = true;
              break;
            }
          }
        }
        if (!visible) pic.clearParts |= 1 << (row * 3 + col);
      }
    }
  }

  // --- the frame's vertices and the ranges that draw them ---
  function room(n) {
    if ((used + n) * FLOATS <= floats.length) return;
    let size = floats.length;
    while ((used + n) * FLOATS > size) size *= 2;
    const grown = new ArrayBuffer(size * 4);
    new Uint8Array(grown).set(bytes.subarray(0, used * FLOATS * 4));
    data = grown;
    floats = new Float32Array(data);
    bytes = new Uint8Array(data);
  }

  function use(tex) {
    const last = ops[ops.length - 1];
    if (last && last.texture === tex && last.clip === clip) return;
    ops.push({ texture: tex, clip: clip, first: used, count: 0 });
  }

  function unit(v) { return v <= 0 ? 0 : v >= 1 ? 255 : Math.round(v * 255); }

  let R = 255, G = 255, B = 255, A = 255;
  function paint(r, g, b, a) { R = unit(r); G = unit(g); B = unit(b); A = unit(a); }

  function vertex(x, y, u, v) {
    const i = used * FLOATS;
    floats[i] = x;
    floats[i + 1] = y;
    floats[i + 2] = u;
    floats[i + 3] = v;
    const k = (i + 4) * 4;
    bytes[k] = R;
    bytes[k + 1] = G;
    bytes[k + 2] = B;
    bytes[k + 3] = A;
    ++used;
  }

  function triangles(n) {
    room(n * 3);
    ops[ops.length - 1].count += n * 3;
  }

  // The part [u0, u1] x [v0, v1] of the quad (corners top-left, top-right, bottom-left) showing
  // the part [s0, s1] x [t0, t1] of the picture (fractions).
  function part(f, o, pic, u0, v0, u1, v1, s0, t0, s1, t1) {
    if (u1 <= u0 || v1 <= v0 || s1 <= s0 || t1 <= t0) return;
    const x = f[o + 2], y = f[o + 3];
    const ax = f[o + 4] - x, ay = f[o + 5] - y, bx = f[o + 8] - x, by = f[o + 9] - y;
    const du = pic.u1 - pic.u0, dv = pic.v1 - pic.v0;
    const S0 = pic.u0 + s0 * du, S1 = pic.u0 + s1 * du, T0 = pic.v0 + t0 * dv, T1 = pic.v0 + t1 * dv;
    const x00 = x + ax * u0 + bx * v0, y00 = y + ay * u0 + by * v0;
    const x10 = x + ax * u1 + bx * v0, y10 = y + ay * u1 + by * v0;
    const x01 = x + ax * u0 + bx * v1, y01 = y + ay * u0 + by * v1;
    const x11 = x + ax * u1 + bx * v1, y11 = y + ay * u1 + by * v1;
    triangles(2);
    vertex(x00, y00, S0, T0); vertex(x10, y10, S1, T0); vertex(x01, y01, S0, T1);
    vertex(x10, y10, S1, T0); vertex(x11, y11, S1, T1); vertex(x01, y01, S0, T1);
  }

  function picture(f, o) {
    const s = sprites[f[o + 1]];
    return s || null;
  }

  function drawSprite(f, o) {
    const pic = picture(f, o) || white;
    const ink = pic.ink === undefined ? [0, 0, 1, 1] : pic.ink;
    if (!ink) return;
    use(pic.page.texture);
    part(f, o, pic, ink[0], ink[1], ink[2], ink[3], ink[0], ink[1], ink[2], ink[3]);
  }

  function drawSliced(f, o) {
    const pic = picture(f, o);
    if (!pic) return drawSprite(f, o);
    use(pic.page.texture);
    const su = [0, pic.bl / pic.w, 1 - pic.br / pic.w, 1];
    const sv = [0, pic.bt / pic.h, 1 - pic.bb / pic.h, 1];
    const qu = [0, f[o + 19], 1 - f[o + 21], 1];
    const qv = [0, f[o + 22], 1 - f[o + 20], 1];
    for (let row = 0; row < 3; ++row) {
      for (let col = 0; col < 3; ++col) {
        if (pic.clearParts & (1 << (row * 3 + col))) continue;
        part(f, o, pic, qu[col], qv[row], qu[col + 1], qv[row + 1], su[col], sv[row], su[col + 1], sv[row + 1]);
      }
    }
  }

  // A fan from the centre: from the top, around through the corners it passes, to where the
  // swept angle meets the edge; mirrored for counter-clockwise.
  function drawFilled(f, o) {
    const a = f[o + 24], method = f[o + 23];
    const pic = picture(f, o) || white;
    use(pic.page.texture);
    const whole = pic === white;
    const piece = function (u0, v0, u1, v1) {
      if (whole) part(f, o, pic, u0, v0, u1, v1, 0, 0, 1, 1);
      else part(f, o, pic, u0, v0, u1, v1, u0, v0, u1, v1);
    };
    if (method === 0) return piece(0, 0, a, 1);
    if (method === 1) return piece(0, 1 - a, 1, 1);
    if (a >= 1) return piece(0, 0, 1, 1);
    if (a <= 0) return;
    const mirror = f[o + 25] !== 0 ? 1 : -1, sweep = a * 360;
    const points = [[0.5, 0]];
    const edge = function (degrees) {
      const rad = degrees / RAD_TO_DEG;
      const dx = Math.sin(rad), dy = -Math.cos(rad);
      const t = 0.5 / Math.max(Math.abs(dx), Math.abs(dy));
      points.push([0.5 + dx * t * mirror, 0.5 + dy * t]);
    };
    for (const corner of [45, 135, 225, 315]) if (corner < sweep) edge(corner);
    edge(sweep);
    const x = f[o + 2], y = f[o + 3];
    const ax = f[o + 4] - x, ay = f[o + 5] - y, bx = f[o + 8] - x, by = f[o + 9] - y;
    const du = pic.u1 - pic.u0, dv = pic.v1 - pic.v0;
    const at = function (p) {
      const s = whole ? 0.5 : p[0], t = whole ? 0.5 : p[1];
      vertex(x + ax * p[0] + bx * p[1], y + ay * p[0] + by * p[1], pic.u0 + s * du, pic.v0 + t * dv);
    };
    triangles(points.length - 1);
    for (let i = 0; i + 1 < points.length; ++i) {
      at([0.5, 0.5]);
      at(points[i]);
      at(points[i + 1]);
    }
  }

  function drawLine(f, o) {
    const fx = f[o + 26], fy = f[o + 27], tx = f[o + 28], ty = f[o + 29];
    const dx = tx - fx, dy = ty - fy, len = Math.hypot(dx, dy);
    if (len < 1e-3) return;
    const nx = -dy / len, ny = dx / len;
    const w0 = f[o + 30], w1 = f[o + 31];
    const h0 = w0 / 2, h1 = w1 / 2;
    use(white.page.texture);
    triangles(2);
    const u = white.u0, v = white.v0;
    // Lines thinner than a pixel fade instead of vanishing, as on the desktop.
    const from = [f[o + 32], f[o + 33], f[o + 34], f[o + 35] * Math.min(1, w0)];
    const to = [f[o + 36], f[o + 37], f[o + 38], f[o + 39] * Math.min(1, w1)];
    const a = function (c, x, y) { paint(c[0], c[1], c[2], c[3]); vertex(x, y, u, v); };
    a(from, fx + nx * h0, fy + ny * h0); a(to, tx + nx * h1, ty + ny * h1); a(to, tx - nx * h1, ty - ny * h1);
    a(from, fx + nx * h0, fy + ny * h0); a(to, tx - nx * h1, ty - ny * h1); a(from, fx - nx * h0, fy - ny * h0);
  }

  // The text's lines drawn white by a 2D context into the text page, once for each size and
  // wrapping; its colour is the vertices'.
  function textBlock(id, txt, px, bold, wrap, align) {
    const key = id + '|' + px + (bold ? 'b' : 'r') + wrap + '|' + align;
    let b = texts.get(key);
    if (b) return b;
    text.font(px, bold);
    const lines = text.lines(id, txt, wrap);
    const lineH = Math.round(px * text.lineHeight);
    let widest = 0;
    for (const l of lines) widest = Math.max(widest, l.w);
    const pad = Math.ceil(px / 4) + 1;
    const w = Math.ceil(widest) + 2 * pad, h = lines.length * lineH + 2 * pad;
    let at = textPage.place(w + 2, h + 2);
    if (!at) {
      // A full page starts afresh; what this frame drew from it so far is drawn first.
      flush();
      textPage.reset();
      texts = new Map();
      at = textPage.place(w + 2, h + 2);
      if (!at) return null;
    }
    if (!scratch) scratch = document.createElement('canvas');
    scratch.width = w + 2;
    scratch.height = h + 2;
    const x = scratch.getContext('2d');
    x.font = (bold ? 'bold ' : '') + px + 'px ' + text.family;
    x.fillStyle = '#fff';
    x.textBaseline = 'alphabetic';
    let y = 1 + pad + px * text.ascent;
    for (const l of lines) {
      const left = align === 0 ? 0 : align === 2 ? widest - l.w : (widest - l.w) / 2;
      x.fillText(l.t, 1 + pad + left, y);
      y += lineH;
    }
    gl.bindTexture(gl.TEXTURE_2D, textPage.texture);
    gl.texSubImage2D(gl.TEXTURE_2D, 0, at.x, at.y, gl.RGBA, gl.UNSIGNED_BYTE, scratch);
    const s = textPage.size;
    b = { u0: (at.x + 1) / s, v0: (at.y + 1) / s, u1: (at.x + 1 + w) / s, v1: (at.y + 1 + h) / s, w: w, h: h,
      pad: pad, widest: widest, rows: lines.length * lineH, page: textPage };
    texts.set(key, b);
    return b;
  }

  function drawText(f, o, txt) {
    const ax = f[o + 4] - f[o + 2], ay = f[o + 5] - f[o + 3];
    const bx = f[o + 8] - f[o + 2], by = f[o + 9] - f[o + 3];
    const rectW = Math.hypot(ax, ay), rectH = Math.hypot(bx, by);
    if (rectW < 1 || rectH < 1) return;
    const bold = (f[o + 42] & 1) !== 0, oneLine = (f[o + 42] & 2) !== 0;
    const id = f[o + 40];
    const px = text.fit(id, txt, Math.min(1024, Math.max(4, Math.round(f[o + 41]))), bold, rectW, rectH, oneLine);
    const key = f[o + 43];
    const b = textBlock(id, txt, px, bold, oneLine ? 0 : Math.floor(rectW), key);
    if (!b) return;
    // Where the block sits in the rectangle, in its own pixels.
    const left = (key === 0 ? 0 : key === 2 ? rectW - b.widest : (rectW - b.widest) / 2) - b.pad;
    const top = (rectH - b.rows) / 2 - b.pad;
    const ex = ax / rectW, ey = ay / rectW, fx = bx / rectH, fy = by / rectH;
    let x = f[o + 2] + ex * left + fx * top, y = f[o + 3] + ey * left + fy * top;
    // Upright and unscaled, the block lands on whole pixels: its glyphs stay as sharp as drawn.
    if (Math.abs(ey) < 1e-4 && Math.abs(fx) < 1e-4 && ex > 0 && fy > 0) {
      x = Math.round(x);
      y = Math.round(y);
    }
    use(b.page.texture);
    triangles(2);
    const x1 = x + ex * b.w, y1 = y + ey * b.w, x2 = x + fx * b.h, y2 = y + fy * b.h;
    const x3 = x1 + fx * b.h, y3 = y1 + fy * b.h;
    vertex(x, y, b.u0, b.v0); vertex(x1, y1, b.u1, b.v0); vertex(x2, y2, b.u0, b.v1);
    vertex(x1, y1, b.u1, b.v0); vertex(x3, y3, b.u1, b.v1); vertex(x2, y2, b.u0, b.v1);
  }

  function setClip(f, o) {
    const on = f[o + 14] !== 0;
    if (!on) {
      clip = null;
      return;
    }
    const x0 = Math.floor(f[o + 15]), y0 = Math.floor(f[o + 16]);
    const x1 = Math.ceil(f[o + 15] + f[o + 17]), y1 = Math.ceil(f[o + 16] + f[o + 18]);
    if (clip && clip[0] === x0 && clip[1] === y0 && clip[2] === x1 && clip[3] === y1) return;
    clip = [x0, y0, x1, y1];
  }

  // Draws what the frame has gathered: one upload of its vertices, a call per range.
  function flush() {
    if (!ops.length) return;
    gl.bindBuffer(gl.ARRAY_BUFFER, buffer);
    gl.bufferData(gl.ARRAY_BUFFER, floats.subarray(0, used * FLOATS), gl.STREAM_DRAW);
    let bound = null;
    for (const area of rects || [null]) {
      let scissor;
      for (const op of ops) {
        if (!op.clear && !op.count) continue;
        // The clip of the commands, within the rectangle drawn again.
        let box = op.clear ? null : op.clip;
        if (area) box = box ? [Math.max(box[0], area[0]), Math.max(box[1], area[1]), Math.min(box[2], area[2]),
          Math.min(box[3], area[3])] : area;
        if (scissor === undefined || box !== scissor) {
          scissor = box;
          if (!box) gl.disable(gl.SCISSOR_TEST);
          else {
            gl.enable(gl.SCISSOR_TEST);
            gl.scissor(box[0], canvas.height - box[3], Math.max(0, box[2] - box[0]), Math.max(0, box[3] - box[1]));
          }
        }
        if (op.clear) {
          gl.clearColor(op.clear[0], op.clear[1], op.clear[2], 1);
          gl.clear(gl.COLOR_BUFFER_BIT);
          continue;
        }
        if (op.texture !== bound) {
          bound = op.texture;
          gl.bindTexture(gl.TEXTURE_2D, bound);
        }
        gl.drawArrays(gl.TRIANGLES, op.first, op.count);
      }
    }
    // Later ranges start after these vertices; the buffer is filled again from the start.
    ops = [];
    used = 0;
  }

  function draw(base, count, stride, textOf, onClear) {
    if (lost) return;
    const f = HEAPF32;
    ops = [];
    used = 0;
    clip = null;
    rects = changes.changed(HEAPU32, HEAPF32, base, count, stride);
    if (rects && !rects.length) return;   // nothing on the canvas would change
    gl.viewport(0, 0, canvas.width, canvas.height);
    gl.uniform2f(sizeAt, canvas.width, canvas.height);
    for (let i = 0; i < count; ++i) {
      const o = base + i * stride;
      const kind = f[o];
      if (kind === 0) {
        clip = null;
        const c = [Math.min(1, Math.max(0, f[o + 10])), Math.min(1, Math.max(0, f[o + 11])), Math.min(1, Math.max(0, f[o + 12]))];
        ops.push({ clear: c });
        onClear(f[o + 10], f[o + 11], f[o + 12]);
        continue;
      }
      const alpha = f[o + 13];
      if (alpha <= 0 && kind !== 4) continue;
      // Outside every rectangle drawn again: nothing of it would show.
      if (rects && !changes.meets(f, o, rects)) continue;
      setClip(f, o);
      paint(f[o + 10], f[o + 11], f[o + 12], alpha);
      if (kind === 1) drawSprite(f, o);
      else if (kind === 2) drawSliced(f, o);
      else if (kind === 3) drawFilled(f, o);
      else if (kind === 4) drawLine(f, o);
      else if (kind === 5) {
        const t = textOf(f[o + 40]);
        if (t !== undefined && t !== '') drawText(f, o, t);
      }
    }
    flush();
  }

  // Texts are measured anew (a late font): the drawn blocks go too.
  function textsChanged() {
    textPage.reset();
    texts = new Map();
    changes.drawWhole();
  }


  const two = typeof WebGL2RenderingContext !== 'undefined' && gl instanceof WebGL2RenderingContext;
  return { kind: two ? 'webgl2' : 'webgl',
    uploadSprite: uploadSprite, draw: draw, textsChanged: textsChanged };
};
