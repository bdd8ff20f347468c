// The game as a screen reader reads it: a mirror of the canvas in the page's own elements, laid
// over the canvas where each thing is drawn but invisible and untouchable for a sighted player.
// The board is a grid of 25 cells (the game's cursor is the focused cell; arrows, Space and
// Enter go to the game as ever), the score, coins and level are text, the controls a finger
// could reach now are real buttons that press them, and a polite live region says what happened.
// The game hands over a new mirror only when something in it changed (src/app/web/WebAccess).
Module.tvAccess = (function () {
  'use strict';
  const ROWS = 5, COLS = 5;
  const KEPT_NEWS = 4;   // the last few things said stay readable in the live region

  const access = {};
  let root = null, grid = null, statusBox = null, menuBox = null, menuTexts = null, news = null;
  const rows = [], cells = [];
  const buttons = new Map();   // control name -> its button, kept while the control stays
  let state = null;
  let shownCursor = -1;
  let shownMenu = '';

  function make(tag, attrs, parent) {
    const e = document.createElement(tag);
    for (const name in attrs) e.setAttribute(name, attrs[name]);
    if (parent) parent.appendChild(e);
    return e;
  }

  function place(e, x, y, w, h) {
    e.style.position = 'absolute';
    e.style.left = x + 'px';
    e.style.top = y + 'px';
    e.style.width = w + 'px';
    e.style.height = h + 'px';
  }

  function callWithName(fn, name) {
    const p = stringToNewUTF8(name);
    try { return fn(p); } finally { _free(p); }
  }

  function tap(index) {
    Module._tv_access_tap(Math.floor(index / COLS), index % COLS);
  }

  function insideMirror() {
    const a = document.activeElement;
    return !!(root && a && a !== document.body && root.contains(a));
  }

  // Keys on a cell: Tab leaves the grid as on any page; Space and Enter on the cell of the game's
  // cursor, and the arrows, go to the game; on another cell (a screen reader put the focus
  // there) Space and Enter tap that cell.
  function onCellKey(e) {
    if (e.key === 'Tab') {
      e.stopPropagation();
      return;
    }
    const index = cells.indexOf(e.currentTarget);
    if ((e.key === 'Enter' || e.key === ' ') && state && state.board && index !== state.board.cursor) {
      e.preventDefault();
      e.stopPropagation();
      if (!e.repeat) tap(index);
    }
  }

  function build() {
    root = make('div', { id: 'access' });
    // Over the canvas, where the game draws each thing, yet neither seen nor touched: the
    // canvas stays what a sighted player sees and takes every touch.
    Object.assign(root.style, {
      position: 'fixed', left: '0', top: '0', width: '100%', height: '100%', overflow: 'hidden',
      opacity: '0', pointerEvents: 'none', zIndex: '1', font: '12px sans-serif',
    });
    statusBox = make('div', {}, root);
    menuBox = make('div', { role: 'group' }, root);
    // Above the grid, so that a finger exploring the screen finds a menu's buttons, not the
    // cells beneath them.
    Object.assign(menuBox.style, { position: 'absolute', left: '0', top: '0', width: '100%', height: '100%', zIndex: '2' });
    menuTexts = make('div', {}, menuBox);
    grid = make('div', { role: 'grid', 'aria-rowcount': ROWS, 'aria-colcount': COLS }, root);
    // Rows top to bottom, as they are read; the game counts row 0 from the bottom.
    for (let r = ROWS - 1; r >= 0; --r) {
      const row = make('div', { role: 'row', 'aria-rowindex': ROWS - r }, grid);
      rows.push(row);
      for (let c = 0; c < COLS; ++c) {
        const cell = make('div', { role: 'gridcell', tabindex: '-1', 'aria-colindex': c + 1, 'aria-selected': 'false' }, row);
        cells[r * COLS + c] = cell;
        cell.addEventListener('click', function () { tap(r * COLS + c); });
        cell.addEventListener('keydown', onCellKey);
      }
    }
    news = make('div', { role: 'status', 'aria-live': 'polite', 'aria-atomic': 'false' }, root);
    document.body.appendChild(root);
    const canvas = Module.canvas || document.getElementById('game');
    // The mirror says what the canvas shows; the canvas itself says nothing more.
    if (canvas) canvas.setAttribute('aria-hidden', 'true');
    window.addEventListener('resize', function () { layout(); });
  }

  // Canvas pixels (origin top-left) to page pixels.
  function scale() {
    const canvas = Module.canvas || document.getElementById('game');
    if (!canvas || !canvas.width) return null;
    const r = canvas.getBoundingClientRect();
    return { left: r.left, top: r.top, k: r.width / canvas.width };
  }

  // Lays the mirror over the canvas; `s` is the canvas's place, read before anything in the
  // page changed (a read after a change makes the browser lay the page out at once).
  let placed = '';
  function layout(s) {
    s = s || scale();
    if (!state || !s) return;
    const b = state.board;
    const key = JSON.stringify([s, b && [b.x, b.y, b.side], state.menu.controls.map(function (c) { return [c.name, c.x, c.y, c.w, c.h]; })]);
    if (key === placed) return;
    placed = key;
    if (b && 'side' in b) {
      const side = b.side * s.k;
      place(grid, s.left + b.x * s.k, s.top + b.y * s.k, side * COLS, side * ROWS);
      rows.forEach(function (row, i) { place(row, 0, i * side, side * COLS, side); });
      cells.forEach(function (cell, i) { place(cell, (i % COLS) * side, 0, side, side); });
    }
    for (const c of state.menu.controls) {
      const button = buttons.get(c.name);
      if (button) place(button, s.left + c.x * s.k, s.top + c.y * s.k, c.w * s.k, c.h * s.k);
    }
  }

  function showBoard(b) {
    grid.hidden = !b;
    if (!b) return;
    grid.setAttribute('aria-label', b.label);
    b.cells.forEach(function (cell, i) {
      const e = cells[i];
      if (e.textContent !== cell.label) e.textContent = cell.label;
      e.setAttribute('aria-selected', cell.chain ? 'true' : 'false');
      e.tabIndex = i === Math.max(0, b.cursor) ? 0 : -1;
    });
    // The focus follows the game's cursor while it is on the board.
    const inGrid = grid.contains(document.activeElement);
    if (b.cursor !== shownCursor && b.cursor >= 0 && inGrid) cells[b.cursor].focus();
    shownCursor = b.cursor;
  }

  function showStatus(lines) {
    while (statusBox.childNodes.length > lines.length) statusBox.lastChild.remove();
    lines.forEach(function (line, i) {
      const p = statusBox.childNodes[i] || make('p', {}, statusBox);
      if (p.textContent !== line) p.textContent = line;
    });
  }

  // Moves `e` before `next` (null: to the end) only when it is not there already: moving an
  // element takes the focus off it.
  function keepBefore(parent, e, next) {
    if (e.parentNode === parent && e.nextSibling === next) return;
    parent.insertBefore(e, next);
  }

  function showMenu(menu) {
    const wasInside = insideMirror();
    // A menu over the board is a modal dialog, as it is in the game: the board beneath it
    // takes no touch, so a screen reader leaves it aside until the menu goes.
    menuBox.setAttribute('role', menu.overlay ? 'dialog' : 'group');
    if (menu.overlay) menuBox.setAttribute('aria-modal', 'true');
    else menuBox.removeAttribute('aria-modal');
    if (menu.label) menuBox.setAttribute('aria-label', menu.label);
    else menuBox.removeAttribute('aria-label');
    const texts = Array.from(menuTexts.childNodes, function (p) { return p.textContent; });
    if (texts.join('\n') !== menu.texts.join('\n')) {
      menuTexts.replaceChildren.apply(menuTexts, menu.texts.map(function (t) {
        const p = document.createElement('p');
        p.textContent = t;
        return p;
      }));
    }
    const names = new Set(menu.controls.map(function (c) { return c.name; }));
    let lostFocus = false;
    // (No destructuring here: the toolchain's minifier drops it from a for-of.)
    for (const name of Array.from(buttons.keys())) {
      if (names.has(name)) continue;
      const button = buttons.get(name);
      if (button === document.activeElement) lostFocus = true;
      button.remove();
      buttons.delete(name);
    }
    let main = null, first = null;
    let next = menuTexts.nextSibling;
    for (const c of menu.controls) {
      let button = buttons.get(c.name);
      if (!button) {
        button = make('button', { type: 'button' });
        button.dataset.control = c.name;
        button.addEventListener('click', function () { callWithName(Module._tv_access_press, c.name); });
        buttons.set(c.name, button);
      }
      if (button.textContent !== c.label) button.textContent = c.label;
      keepBefore(menuBox, button, next);   // in the game's reading order
      next = button.nextSibling;
      if (c.focused) main = button;
      if (!first) first = button;
    }
    // With an overlay up it is read first; over the board the board comes first.
    keepBefore(root, menuBox, menu.overlay ? statusBox : news);
    // An overlay coming up takes the focus to its main control, as the game's own focus does;
    // a control that went away hands it to the board.
    const key = menu.overlay ? 'overlay:' + menu.label : '';
    const opened = menu.overlay && key !== shownMenu;
    shownMenu = key;
    if (!wasInside) return;
    if (opened && (main || first)) (main || first).focus();
    else if ((lostFocus || !insideMirror()) && !grid.hidden) cells[Math.max(0, shownCursor)].focus();
    else if (lostFocus && first) first.focus();
  }

  function say(lines) {
    for (const line of lines) {
      if (!line) continue;
      make('p', {}, news).textContent = line;
    }
    while (news.childNodes.length > KEPT_NEWS) news.firstChild.remove();
  }

  // From the game: the mirror as JSON (null when unchanged) and the news, a JSON array.
  access.update = function (stateText, newsText) {
    if (!root) build();
    if (stateText) {
      const where = scale();
      state = JSON.parse(stateText);
      root.lang = state.lang;
      showStatus(state.status);
      showBoard(state.board);
      showMenu(state.menu);
      layout(where);
    }
    say(JSON.parse(newsText));
  };
  return access;
})();
