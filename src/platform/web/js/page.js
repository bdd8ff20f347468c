// The page around the game: the canvas's size inside the safe areas, pointer and touch input
// (the first finger is button 0), Escape and the browser's back action as the back key, the
// page's visibility as the app's pause, settings.json and the font before start, and the
// read-only hook window.tessavoy that tests use.
Module.tvPage = (function () {
  'use strict';
  const MAX_PIXEL_RATIO = 3;
  const FONT_WAIT_MS = 1000;      // then start with a fallback font and swap when it arrives
  const GUARD = 'tessavoy-back';

  const page = { settingsText: null };
  let canvas = null;
  let attached = false;
  let activePointer = null;
  let resizeQueued = false;
  let firstFrame = false;
  const times = { firstFrameMs: null, firstBoardFrameMs: null };

  function element() { return Module.canvas || document.getElementById('game'); }

  function say(text) {
    const m = document.getElementById('message');
    if (!m) return;
    m.textContent = text;
    m.hidden = !text;
  }

  // A touch screen without a mouse: the game asks a phone turned on its side to be turned back.
  function handheld() {
    return !!(window.matchMedia && window.matchMedia('(pointer: coarse)').matches &&
              !window.matchMedia('(any-pointer: fine)').matches);
  }

  // Sizes the canvas to the whole stage (the screen less its safe areas) and returns the size of
  // its drawing buffer in device pixels. The game lays itself out for any shape: a portrait
  // column in the middle, its background and a menu's dimming reaching the edges.
  page.fitCanvas = function () {
    canvas = element();
    const stage = canvas.parentElement.getBoundingClientRect();
    const w = Math.max(1, Math.floor(stage.width)), h = Math.max(1, Math.floor(stage.height));
    canvas.style.width = w + 'px';
    canvas.style.height = h + 'px';
    const ratio = Math.min(MAX_PIXEL_RATIO, window.devicePixelRatio || 1);
    const pw = Math.round(w * ratio), ph = Math.round(h * ratio);
    if (canvas.width !== pw) canvas.width = pw;
    if (canvas.height !== ph) canvas.height = ph;
    if (!attached) {
      Module.tvCanvas.attach(canvas);
      attached = true;
    }
    return { width: pw, height: ph, ratio: ratio, handheld: handheld() };
  };

  // Canvas pixels with the origin bottom-left, as the engine reads the pointer.
  function pointerAt(e) {
    const r = canvas.getBoundingClientRect();
    const x = (e.clientX - r.left) * canvas.width / r.width;
    const y = (e.clientY - r.top) * canvas.height / r.height;
    return [x, canvas.height - y];
  }

  function pointer(kind, e) {
    const p = pointerAt(e);
    Module._tv_pointer(kind, p[0], p[1]);
  }

  function onPointerDown(e) {
    Module.tvAudio.unlock();
    e.preventDefault();
    if (activePointer !== null) return;
    if (e.pointerType === 'mouse' && e.button !== 0) return;
    activePointer = e.pointerId;
    try { canvas.setPointerCapture(e.pointerId); } catch (err) { /* capture is a nicety */ }
    pointer(0, e);
  }

  function onPointerMove(e) {
    if (e.pointerId === activePointer || (activePointer === null && e.pointerType === 'mouse')) pointer(1, e);
  }

  function onPointerEnd(e) {
    if (e.pointerId !== activePointer) return;
    activePointer = null;
    pointer(2, e);
  }

  function guardBack() {
    try { history.pushState({ tessavoy: GUARD }, ''); } catch (err) { /* history is a nicety */ }
  }

  function onPopState(e) {
    if (e.state && e.state.tessavoy === GUARD) return;
    Module._tv_back();
    guardBack();
  }

  // The engine's navigation keys (NavKey): 1-4 up, down, left, right; 5 confirm; 6, 7 next and
  // previous; 8 pause; 9-11 the items. Arrows walk on while held; the others press once.
  const NAV_KEYS = {
    ArrowUp: 1, w: 1, W: 1, ArrowDown: 2, s: 2, S: 2, ArrowLeft: 3, a: 3, A: 3, ArrowRight: 4, d: 4, D: 4,
    ' ': 5, Enter: 5, p: 8, P: 8, '1': 9, '2': 10, '3': 11,
  };

  function onKeyDown(e) {
    Module.tvAudio.unlock();
    if (e.altKey || e.ctrlKey || e.metaKey) return;
    if (e.key === 'Escape') {
      if (e.repeat) return;
      e.preventDefault();
      Module._tv_back();
      return;
    }
    // Keys on the page's own controls (such as "Play here") stay theirs.
    if (e.target && e.target.closest && e.target.closest('button, input, a')) return;
    let key = e.key === 'Tab' ? (e.shiftKey ? 7 : 6) : NAV_KEYS[e.key];
    if (!key) return;
    e.preventDefault();
    if (e.repeat && key > 4) return;
    Module._tv_key(key);
  }

  function followReducedMotion() {
    if (!window.matchMedia) return;
    const query = window.matchMedia('(prefers-reduced-motion: reduce)');
    const tell = function () { Module._tv_reduced_motion(query.matches ? 1 : 0); };
    tell();
    if (query.addEventListener) query.addEventListener('change', tell);
    else if (query.addListener) query.addListener(tell);
  }

  function queueResize() {
    if (resizeQueued) return;
    resizeQueued = true;
    requestAnimationFrame(function () {
      resizeQueued = false;
      Module._tv_resized();
    });
  }

  function hidden(value) { Module._tv_hidden(value ? 1 : 0); }

  page.start = function () {
    canvas.addEventListener('pointerdown', onPointerDown);
    canvas.addEventListener('pointermove', onPointerMove);
    canvas.addEventListener('pointerup', onPointerEnd);
    canvas.addEventListener('pointercancel', onPointerEnd);
    canvas.addEventListener('lostpointercapture', onPointerEnd);
    canvas.addEventListener('contextmenu', function (e) { e.preventDefault(); });
    // Browsers that pan or zoom despite touch-action.
    const stop = function (e) { e.preventDefault(); };
    document.addEventListener('touchmove', stop, { passive: false });
    document.addEventListener('gesturestart', stop);
    document.addEventListener('dblclick', stop);
    window.addEventListener('keydown', onKeyDown);
    followReducedMotion();
    window.addEventListener('popstate', onPopState);
    if (!(history.state && history.state.tessavoy === GUARD)) guardBack();
    // Closing or reloading the tab: the unfinished game is written first, and nothing after
    // that may take it back until the page is shown again.
    let leaving = false;
    document.addEventListener('visibilitychange', function () {
      if (!leaving) hidden(document.visibilityState === 'hidden');
    });
    window.addEventListener('pagehide', function () {
      leaving = true;
      hidden(true);
    });
    window.addEventListener('pageshow', function (e) {
      leaving = false;
      if (e.persisted && document.visibilityState === 'visible') hidden(false);
    });
    window.addEventListener('resize', queueResize);
    if (typeof ResizeObserver === 'function') new ResizeObserver(queueResize).observe(canvas.parentElement);
  };

  page.frameDrawn = function (showsBoard) {
    if (!firstFrame) {
      firstFrame = true;
      times.firstFrameMs = performance.now();
      say('');
    }
    if (showsBoard) times.firstBoardFrameMs = performance.now();
  };

  page.openUrl = function (url) {
    try { window.open(url, '_blank', 'noopener'); } catch (err) { /* a blocked pop-up is no error of the game */ }
  };

  // A link to someone else: 1 when the phone's share sheet took it, 0 when it went to the
  // clipboard, 2 when neither could (a dismissed sheet is no failure, but nothing was shared).
  page.share = async function (url) {
    if (navigator.share) {
      try {
        await navigator.share({ url: url });
        return 1;
      } catch (err) {
        if (err && err.name === 'AbortError') return 3;
      }
    }
    try {
      await navigator.clipboard.writeText(url);
      return 0;
    } catch (err) {
      return 2;
    }
  };

  // --- before start: settings.json and the font, fetched while the game's code loads ---
  // A network that never answers (a captive portal) must not hold the start: the service
  // worker serves its kept copy after 3 s; without one the game starts with the defaults.
  const SETTINGS_WAIT_MS = 4000;
  const settings = new Promise(function (done) {
    const abort = typeof AbortController === 'function' ? new AbortController() : null;
    let waited = false;
    const timer = setTimeout(function () {
      waited = true;
      if (abort) abort.abort();
      done();
    }, SETTINGS_WAIT_MS);
    fetch('settings.json', { cache: 'no-cache', signal: abort ? abort.signal : undefined }).then(function (r) {
      return r.ok ? r.text() : null;
    }).then(function (text) { if (!waited) page.settingsText = text; }, function () {}).then(function () {
      clearTimeout(timer);
      done();
    });
  });

  let fontsLate = false, started = false;
  const fonts = document.fonts && document.fonts.load
    ? Promise.all([document.fonts.load('bold 100px "Tessavoy Sans"'), document.fonts.load('100px "Tessavoy Sans"')])
    : Promise.resolve();
  fonts.then(function () {
    if (!fontsLate || !started) return;
    Module.tvCanvas.fontsChanged();
    Module._tv_fonts_arrived();
  }, function () {});

  function waitFor(name, promise, limitMs) {
    addRunDependency(name);
    let done = false;
    const finish = function () {
      if (done) return;
      done = true;
      removeRunDependency(name);
    };
    promise.then(finish, finish);
    if (limitMs) setTimeout(function () { if (!done) fontsLate = true; finish(); }, limitMs);
  }

  Module.preRun = [].concat(Module.preRun || [], function () {
    waitFor('tessavoy-settings', settings, 0);
    waitFor('tessavoy-fonts', fonts, FONT_WAIT_MS);
  });
  Module.onRuntimeInitialized = function () { started = true; };
  Module.onAbort = function (what) { say('The game stopped: ' + what + '. Reload the page to play again.'); };

  // --- the tests' read-only hook ---
  function ask(fn, arg1, arg2) {
    if (!started) return null;
    const p = typeof arg1 === 'string' ? withCString(arg1, fn) : fn(arg1, arg2);
    return JSON.parse(UTF8ToString(p));
  }

  function withCString(text, fn) {
    const size = lengthBytesUTF8(text) + 1;
    const p = _malloc(size);
    stringToUTF8(text, p, size);
    try { return fn(p); } finally { _free(p); }
  }

  // Canvas pixels (top-left origin) to the page's CSS pixels, where a finger would touch.
  function onPage(p) {
    if (!p) return p;
    const r = canvas.getBoundingClientRect();
    const out = { x: r.left + p.x * r.width / canvas.width, y: r.top + p.y * r.height / canvas.height };
    if ('active' in p) out.active = p.active;
    if ('text' in p) out.text = p.text;
    return out;
  }

  const hook = {
    // performance.now() when the first frame, and the first frame of the board, were drawn.
    get firstFrameMs() { return times.firstFrameMs; },
    get firstBoardFrameMs() { return times.firstBoardFrameMs; },
    board: function () { return ask(Module._tv_hook_board); },
    cell: function (row, col) { return onPage(ask(Module._tv_hook_cell, row, col)); },
    element: function (name) { return onPage(ask(Module._tv_hook_element, name)); },
    // What the named elements draw and where the board is, in canvas pixels (top-left origin).
    layout: function (names) { return ask(Module._tv_hook_layout, names.join(',')); },
    frames: function (reset) { return ask(Module._tv_hook_frames, reset ? 1 : 0); },
    log: function () { return ask(Module._tv_hook_log); },
    // What --verify prints for a replay code: {"valid", "score", "moves", "biggestBlock", "rules", "boardHash"}.
    verify: function (code) { return ask(Module._tv_hook_verify, code); },
  };
  Object.defineProperty(window, 'tessavoy', { value: Object.freeze(hook), configurable: false, writable: false });
  return page;
})();
