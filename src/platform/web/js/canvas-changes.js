// What a frame of WebCanvas's draw list changes on a canvas that keeps its picture: the
// rectangles where its commands differ from the last frame's (each command's words hashed,
// then compared with the last frame's of the same hash, in order), merged where they touch,
// or null when so much changed that the whole canvas is drawn again. Commands are laid out as
// WebCanvas::Pack writes them; `canvas` gives the size.
Module.tvFrameChanges = function (canvas) {
  'use strict';
  const MAX_RECTS = 4, MERGE_GAP = 16, WHOLE_SHARE = 0.6;
  // The last frame drawn: its commands' words and a hash of each.
  let last = null, lastHashes = null, lastCount = 0, lastW = 0, lastH = 0;
  let whole = true;                     // the next frame draws in full

  function hashOf(u, o, stride) {
    let h = 2166136261;
    for (let k = 0; k < stride; ++k) h = Math.imul(h ^ u[o + k], 16777619);
    return h >>> 0;
  }

  function same(a, ao, b, bo, stride) {
    for (let k = 0; k < stride; ++k) if (a[ao + k] !== b[bo + k]) return false;
    return true;
  }

  // Pixels a command may touch: its corners (a line's ends and width), with room for a text's
  // overhang and a filter's reach.
  function bounds(f, o) {
    const kind = f[o];
    if (kind === 0) return [0, 0, canvas.width, canvas.height];
    let x0, y0, x1, y1, m = 2;
    if (kind === 4) {
      m += Math.max(f[o + 30], f[o + 31]) / 2;
      x0 = Math.min(f[o + 26], f[o + 28]); x1 = Math.max(f[o + 26], f[o + 28]);
      y0 = Math.min(f[o + 27], f[o + 29]); y1 = Math.max(f[o + 27], f[o + 29]);
    } else {
      x0 = x1 = f[o + 2]; y0 = y1 = f[o + 3];
      for (let c = 1; c < 4; ++c) {
        const x = f[o + 2 + c * 2], y = f[o + 3 + c * 2];
        if (x < x0) x0 = x;
        if (x > x1) x1 = x;
        if (y < y0) y0 = y;
        if (y > y1) y1 = y;
      }
      if (kind === 5) m += f[o + 41];
    }
    return [x0 - m, y0 - m, x1 + m, y1 + m];
  }

  function meets(b, list) {
    for (const r of list) if (b[0] < r[2] && r[0] < b[2] && b[1] < r[3] && r[1] < b[3]) return true;
    return false;
  }

  function area(r) { return Math.max(0, r[2] - r[0]) * Math.max(0, r[3] - r[1]); }

  function add(list, r) {
    r = [Math.max(0, Math.floor(r[0])), Math.max(0, Math.floor(r[1])), Math.min(canvas.width, Math.ceil(r[2])),
      Math.min(canvas.height, Math.ceil(r[3]))];
    if (r[2] <= r[0] || r[3] <= r[1]) return;
    // Rectangles that touch or nearly do become one, until none does.
    for (let i = 0; i < list.length; ++i) {
      const q = list[i];
      if (r[0] <= q[2] + MERGE_GAP && q[0] <= r[2] + MERGE_GAP && r[1] <= q[3] + MERGE_GAP && q[1] <= r[3] + MERGE_GAP) {
        list.splice(i, 1);
        return add(list, [Math.min(r[0], q[0]), Math.min(r[1], q[1]), Math.max(r[2], q[2]), Math.max(r[3], q[3])]);
      }
    }
    list.push(r);
  }

  // The rectangles this frame must draw again (null: the whole canvas), and the frame kept as
  // the next one's last.
  function changed(u, f, base, count, stride) {
    const hashes = new Uint32Array(count);
    for (let i = 0; i < count; ++i) hashes[i] = hashOf(u, base + i * stride, stride);
    let found = null;
    if (!whole && last && lastW === canvas.width && lastH === canvas.height) {
      found = [];
      const byHash = new Map();
      for (let j = 0; j < lastCount; ++j) {
        const list = byHash.get(lastHashes[j]);
        if (list) list.push(j);
        else byHash.set(lastHashes[j], [j]);
      }
      const matched = new Uint8Array(lastCount);
      let order = -1;
      for (let i = 0; i < count; ++i) {
        const o = base + i * stride;
        const list = byHash.get(hashes[i]);
        let j = -1;
        if (list) {
          for (const k of list) {
            if (!matched[k] && same(u, o, last, k * stride, stride)) {
              j = k;
              break;
            }
          }
        }
        if (j >= 0) matched[j] = 1;
        // New, or drawn in another order than before: what it covers changes.
        if (j < 0 || j < order) add(found, bounds(f, o));
        else order = j;
      }
      const old = new Float32Array(last.buffer, last.byteOffset, last.length);
      for (let j = 0; j < lastCount; ++j) if (!matched[j]) add(found, bounds(old, j * stride));
      let total = 0;
      for (const r of found) total += area(r);
      if (found.length > MAX_RECTS || total > WHOLE_SHARE * canvas.width * canvas.height) found = null;
    }
    last = u.slice(base, base + count * stride);
    lastHashes = hashes;
    lastCount = count;
    lastW = canvas.width;
    lastH = canvas.height;
    whole = false;
    return found;
  }

  return {
    changed: changed,
    // Whether command `o` of `f` may touch any of the rectangles.
    meets: function (f, o, list) { return meets(bounds(f, o), list); },
    // The next frame is drawn in full (its pictures or texts changed under the same commands).
    drawWhole: function () { whole = true; },
  };
};
