// The game as a screen reader gets it, read from Chromium's own accessibility tree: the board as
// a grid that follows the moves and the game's cursor, the menus as buttons that press the
// game's controls, a polite live region that says what happened, all in the player's language,
// and nothing of it touched while the board rests.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { startServer } from './support/server.mjs';
import { launch, waitForBoard, longestChain, frames, waitForRest } from './support/browser.mjs';
import { axTree, readGrid, find, findAll, textOf } from './support/axtree.mjs';

let server, browser;
before(async () => {
  server = await startServer();
  browser = await launch();
});
after(async () => {
  await browser?.close();
  await server?.stop();
});

async function phone(locale = 'en-US') {
  const context = await browser.newContext({ viewport: { width: 390, height: 844 }, isMobile: true, hasTouch: true, locale });
  await context.addInitScript(() => localStorage.setItem('tessavoy:Setting_KeyPlayCount', '5'));
  const page = await context.newPage();
  const problems = [];
  page.on('pageerror', (e) => problems.push(e.message));
  return { context, page, problems };
}

const board = (page) => page.evaluate(() => window.tessavoy.board());

// The grid's cell names as numbers ("8, with a coin" is 8, "Empty" 0), top row first, turned
// into the hook's order (row 0 at the bottom).
const gridValues = (grid) => grid.names.map((row) => row.map((n) => parseInt(n, 10) || 0)).reverse();

// Polls the accessibility tree until `check(tree)` gives something truthy; returns it.
async function untilTree(page, check, what, timeout = 10000) {
  const deadline = Date.now() + timeout;
  let tree = null;
  while (Date.now() < deadline) {
    tree = await axTree(page);
    const got = check(tree);
    if (got) return got;
    await frames(page, 5);
  }
  assert.fail(`never in the accessibility tree: ${what}`);
}

const liveText = (tree) => {
  const live = find(tree, (n) => n.role === 'status' && n.live === 'polite');
  return live ? textOf(live) : '';
};

const focusedNode = (tree) => find(tree, (n) => n.focused && n.role !== 'RootWebArea');

// Waits until the move has settled: input again, or no move left.
async function settled(page, scoreBefore) {
  await page.waitForFunction((s) => {
    const b = window.tessavoy.board();
    return (b.state === 'WaittingInput' && b.score > s) || b.state === 'GameOver';
  }, scoreBefore, { timeout: 15000 });
}

// The mirror's cell of board cell (row, col) in the page; rows are laid out top first.
const cellElement = (page, r, c) => page.locator('#access [role=gridcell]').nth((4 - r) * 5 + c);

test('the board reads as a grid that follows the cursor, the chain and the move, and the merge is said', async () => {
  const { context, page, problems } = await phone();
  await page.goto(`${server.url}?seed=1`);
  const before = await waitForBoard(page);
  const grid = await untilTree(page, (t) => readGrid(t), 'the board grid');
  assert.equal(grid.name, 'Board');
  assert.deepEqual(grid.names.map((r) => r.length), [5, 5, 5, 5, 5]);
  assert.deepEqual(gridValues(grid), before.cells);

  // The focus in the grid is the game's cursor: Tab into it, then the keys walk the cursor.
  const chain = longestChain(before.cells).slice(0, 2);
  await page.locator('#access [role=gridcell][tabindex="0"]').focus();
  let cursor = [2, 2];
  const walkTo = async ([r, c]) => {
    while (cursor[0] !== r) { await page.keyboard.press(cursor[0] < r ? 'ArrowUp' : 'ArrowDown'); cursor[0] += cursor[0] < r ? 1 : -1; }
    while (cursor[1] !== c) { await page.keyboard.press(cursor[1] < c ? 'ArrowRight' : 'ArrowLeft'); cursor[1] += cursor[1] < c ? 1 : -1; }
    await frames(page, 2);
  };
  await page.keyboard.press('ArrowDown');   // the first key shows the cursor where it is
  await walkTo(chain[0]);
  await untilTree(page, (t) => {
    const f = focusedNode(t);
    return f && f.role === 'gridcell' && readGrid(t).names[4 - chain[0][0]][chain[0][1]] === f.name &&
      findAll(find(t, (n) => n.role === 'grid'), (n) => n.role === 'gridcell').indexOf(f) === (4 - chain[0][0]) * 5 + chain[0][1];
  }, `the focus on the cursor's cell ${chain[0]}`);

  await page.keyboard.press('Space');
  await walkTo(chain[1]);
  const selected = await untilTree(page, (t) => {
    const g = readGrid(t);
    const marked = [];
    g.selected.forEach((row, i) => row.forEach((s, c) => { if (s) marked.push([4 - i, c]); }));
    return marked.length === 2 && marked;
  }, 'two cells of the chain selected');
  assert.deepEqual(selected.map(String).sort(), chain.map(String).sort());
  const value = before.cells[chain[0][0]][chain[0][1]];
  await untilTree(page, (t) => liveText(t).includes(`Chain of 2, makes ${value * 2}`), 'the chain said');

  await page.keyboard.press('Enter');
  await settled(page, before.score);
  const after = await board(page);
  const afterGrid = await untilTree(page, (t) => {
    const g = readGrid(t);
    return JSON.stringify(gridValues(g)) === JSON.stringify(after.cells) && g;
  }, `the board after the move: ${JSON.stringify(after.cells)}`);
  assert.ok(afterGrid.selected.flat().every((s) => !s), 'no chain left');
  const tree = await untilTree(page, (t) => liveText(t).includes('Merged') && t, 'the merge said');
  assert.match(liveText(tree), new RegExp(`Merged 2 blocks of ${value} into ${value * 2}\\. Score ${after.score}`));
  assert.ok(find(tree, (n) => n.role === 'StaticText' && n.name === `Score ${after.score}`), 'the score as text');
  assert.deepEqual(problems, []);
  await context.close();
});

test('menus are buttons: the HUD\'s, then the pause menu\'s with the game\'s captions, each pressing its control', async () => {
  const { context, page, problems } = await phone();
  await page.goto(`${server.url}?seed=1`);
  await waitForBoard(page);
  const buttons = (t) => findAll(t, (n) => n.role === 'button').map((n) => n.name);
  const hud = await untilTree(page, (t) => buttons(t).includes('Pause') && buttons(t), 'the HUD\'s buttons');
  assert.deepEqual(hud, ['Pause', 'Shop', 'x2 a block, 25 coins', 'Remove one, 25 coins', 'Undo a move, 25 coins']);

  await page.getByRole('button', { name: 'Pause', exact: true }).press('Enter');
  await page.waitForFunction(() => window.tessavoy.element('ResumeButton').active, null, { timeout: 5000 });
  const dialog = await untilTree(page, (t) => find(t, (n) => n.role === 'dialog' && buttons(n).includes('RESUME')), 'the pause dialog');
  assert.equal(dialog.name, 'PAUSED');
  const captions = await page.evaluate(() => ['ResumeButton', 'PauseRestartButton', 'TutorialButton', 'ReduceMotionButton']
    .map((n) => window.tessavoy.element(n).text));
  for (const caption of captions) assert.ok(buttons(dialog).includes(caption), `${caption} in ${buttons(dialog)}`);
  assert.ok(buttons(dialog).includes('Sound: on') && buttons(dialog).includes('Statistics'), buttons(dialog).join(', '));
  // What the dim covers cannot be pressed, so it is not offered either.
  assert.ok(!buttons(await axTree(page)).includes('Pause'));
  // The focus went with the menu, to its main control.
  await untilTree(page, (t) => focusedNode(t)?.name === 'RESUME', 'the focus on RESUME');

  // The sound switch says its new state once pressed.
  await page.getByRole('button', { name: 'Sound: on' }).dispatchEvent('click');
  await untilTree(page, (t) => buttons(t).includes('Sound: off'), 'the sound switched off');

  await page.keyboard.press('Enter');   // RESUME, which has the focus
  await page.waitForFunction(() => !window.tessavoy.element('ResumeButton').active, null, { timeout: 5000 });
  const back = await untilTree(page, (t) => !find(t, (n) => n.role === 'dialog') && buttons(t).includes('Pause') && t, 'the HUD again');
  // The pressed control went away: the focus lands on the board rather than nowhere.
  assert.equal(focusedNode(back)?.role, 'gridcell');
  assert.deepEqual(problems, []);
  await context.close();
});

test('an item through the mirror: its button, then a cell; the change is said and the price goes up', async () => {
  const { context, page, problems } = await phone();
  await context.addInitScript(() => localStorage.setItem('tessavoy:Setting_KeyCoin', '100'));
  await page.goto(`${server.url}?seed=1`);
  const before = await waitForBoard(page);
  await untilTree(page, (t) => find(t, (n) => n.role === 'StaticText' && n.name === 'Coins 100'), 'the coins');
  await page.getByRole('button', { name: 'x2 a block, 25 coins' }).dispatchEvent('click');
  await page.waitForFunction(() => window.tessavoy.board().state === 'UsingItem', null, { timeout: 5000 });
  // The HUD's guide is read with the status.
  await untilTree(page, (t) => find(t, (n) => n.role === 'StaticText' && n.name === 'Tap a block to x2 its value'), 'the guide');
  const [r, c] = [3, 1];
  const value = before.cells[r][c];
  await cellElement(page, r, c).dispatchEvent('click');
  await page.waitForFunction(() => window.tessavoy.board().state === 'WaittingInput', null, { timeout: 10000 });
  const after = await board(page);
  assert.equal(after.cells[r][c], value * 2);
  const tree = await untilTree(page, (t) => liveText(t).includes('Doubled') && t, 'the double said');
  assert.match(liveText(tree), new RegExp(`Doubled ${value} into ${value * 2}`));
  await untilTree(page, (t) => JSON.stringify(gridValues(readGrid(t))) === JSON.stringify(after.cells), 'the doubled board');
  await untilTree(page, (t) => find(t, (n) => n.role === 'button' && n.name === 'Undo a move, 50 coins') &&
    find(t, (n) => n.role === 'StaticText' && n.name === 'Coins 75'), 'the new price and balance');
  assert.deepEqual(problems, []);
  await context.close();
});

test('a whole game played through the mirror alone ends with its score said', async () => {
  const { context, page, problems } = await phone();
  // Everything the live region said, as it was said (it keeps only the last few).
  await context.addInitScript(() => {
    window.said = [];
    new MutationObserver(() => {
      const live = document.querySelector('#access [aria-live=polite]');
      if (!live || live.dataset.watched) return;
      live.dataset.watched = '1';
      new MutationObserver((list) => {
        for (const m of list) for (const n of m.addedNodes) window.said.push(n.textContent);
      }).observe(live, { childList: true });
    }).observe(document, { childList: true, subtree: true });
  });
  // A few points short of level 2, so the game reaches it on the way.
  await context.addInitScript(() => localStorage.setItem('tessavoy:Setting_KeyCurLvExp', '290'));
  await page.goto(`${server.url}?seed=3&ads-fill-rate=0`);
  await waitForBoard(page);
  const level = (t) => Number(/^Level (\d+)$/.exec(find(t, (n) => n.role === 'StaticText' && /^Level \d+$/.test(n.name))?.name)?.[1]);
  const firstLevel = level(await untilTree(page, (t) => level(t) && t, 'the level'));
  let moves = 0;
  for (let b = await board(page); b.state !== 'GameOver'; b = await board(page)) {
    // The move is read from the mirror's grid, and played by activating its cells, as a screen
    // reader's double tap does: tap each block of the chain, then the last one again.
    let tree = await axTree(page);
    // The congratulations on a level close with their OK, pressed through the mirror too.
    if (find(tree, (n) => n.role === 'dialog')) {
      assert.ok(find(tree, (n) => n.role === 'dialog' && /LEVEL UP/.test(textOf(n))), textOf(tree));
      await page.getByRole('button', { name: 'OK', exact: true }).dispatchEvent('click');
      tree = await untilTree(page, (t) => !find(t, (n) => n.role === 'dialog') && t, 'the congratulations closed');
    }
    const values = gridValues(readGrid(tree));
    assert.deepEqual(values, b.cells);
    const chain = longestChain(values);
    for (const [r, c] of [...chain, chain[chain.length - 1]]) {
      await cellElement(page, r, c).dispatchEvent('click');
      await frames(page, 3);
    }
    await settled(page, b.score);
    ++moves;
    assert.ok(moves < 400, 'the game ends');
  }
  await untilTree(page, (t) => liveText(t).includes('No moves left'), 'no moves left said');
  // No video to be had: the offer's No thanks, through its button, ends the game.
  await untilTree(page, (t) => find(t, (n) => n.role === 'button' && n.name === 'No thanks'), 'the continue offer', 15000);
  await page.getByRole('button', { name: 'No thanks' }).dispatchEvent('click');
  const { score } = await board(page);
  const tree = await untilTree(page, (t) => liveText(t).includes('Game over') && t, 'game over said', 15000);
  assert.match(liveText(tree), new RegExp(`Game over, score ${score}\\b`));
  await untilTree(page, (t) => find(t, (n) => n.role === 'dialog' && findAll(n, (b) => b.role === 'button' && b.name === 'PLAY AGAIN').length),
    'the game-over menu\'s buttons');
  assert.ok(moves > 3, `${moves} moves`);
  const said = await page.evaluate(() => window.said);
  assert.equal(said.filter((l) => l.startsWith('Merged ')).length, moves, said.join('\n'));
  // Each level reached on the way is said once, with its move or just after it.
  const lastLevel = level(tree);
  assert.ok(lastLevel > firstLevel, `levels ${firstLevel} to ${lastLevel}`);
  for (let n = firstLevel + 1; n <= lastLevel; ++n) {
    const times = said.filter((l) => l === `Level ${n}` || l.endsWith(`. Level ${n}`)).length;
    assert.equal(times, 1, `Level ${n} in\n${said.join('\n')}`);
  }
  assert.deepEqual(problems, []);
  await context.close();
});

// The catalogue's translation of a text, straight from po/LANG.po.
const poDir = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '../../po');
function translated(lang, msgid) {
  const text = readFileSync(path.join(poDir, `${lang}.po`), 'utf8');
  const m = new RegExp(`\\nmsgid "${msgid.replace(/[{}]/g, '\\$&')}"\\nmsgstr "([^"]*)"`).exec(text);
  assert.ok(m && m[1], `${lang}.po translates "${msgid}"`);
  return m[1];
}

const languages = readFileSync(path.join(poDir, 'LINGUAS'), 'utf8').split('\n').filter((l) => l && !l.startsWith('#'));
test('the mirror speaks the player\'s language', async (t) => {
  const { context, page, problems } = await phone();
  for (const lang of languages) {
    await t.test(lang, async () => {
      await page.goto(`${server.url}?seed=1&lang=${lang}`);
      await waitForBoard(page);
      const tree = await untilTree(page, (tr) => readGrid(tr) && find(tr, (n) => n.role === 'button') && tr, 'the mirror');
      assert.equal(readGrid(tree).name, translated(lang, 'Board'));
      assert.ok(find(tree, (n) => n.role === 'button' && n.name === translated(lang, 'Pause')), `${lang}: the Pause button`);
      assert.ok(find(tree, (n) => n.role === 'StaticText' && n.name === translated(lang, 'Level {level}').replace('{level}', '1')),
        `${lang}: the level`);
      assert.equal(await page.evaluate(() => document.getElementById('access').lang), lang.replace('_', '-'));
    });
  }
  assert.deepEqual(problems, []);
  await context.close();
});

test('a board at rest leaves the mirror untouched', async () => {
  const { context, page, problems } = await phone();
  await page.goto(`${server.url}?seed=1`);
  await waitForBoard(page);
  await untilTree(page, (t) => readGrid(t), 'the board grid');
  await waitForRest(page);
  const changes = await page.evaluate(() => new Promise((done) => {
    let n = 0;
    const watch = new MutationObserver((list) => { n += list.length; });
    watch.observe(document.getElementById('access'), { subtree: true, childList: true, attributes: true, characterData: true });
    setTimeout(() => { watch.disconnect(); done(n); }, 1000);
  }));
  assert.equal(changes, 0);
  assert.deepEqual(problems, []);
  await context.close();
});
