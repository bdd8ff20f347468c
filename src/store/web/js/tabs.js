// One tab plays. The tab holding the Web Lock "tessavoy-game" writes the store; a tab opened
// while another plays writes nothing, says the game is open elsewhere and offers to play here,
// which takes the lock: the first tab then stops writing and says so. A write by another tab
// (seen as a storage event) also stops this one, so a tab never writes over newer values.
Module.tvTabs = (function () {
  'use strict';
  const LockName = 'tessavoy-game';
  const PlayHereFlag = 'tessavoy-play-here';
  const Prefix = 'tessavoy:';
  const WaitForLockMs = 500;
  // 'waiting' for the lock, 'playing', 'elsewhere' (another tab plays), 'stopped' (taken over).
  let state = 'waiting';
  let queued = [];

  function showNotice(text) {
    let box = document.getElementById('tessavoy-tab-notice');
    if (!box) {
      box = document.createElement('div');
      box.id = 'tessavoy-tab-notice';
      box.style.cssText = 'position:fixed;inset:0;z-index:10;display:flex;flex-direction:column;' +
        'align-items:center;justify-content:center;gap:24px;padding:32px;text-align:center;' +
        'background:rgba(20,24,36,0.92);color:#fff;font:20px sans-serif';
      document.body.appendChild(box);
    }
    box.textContent = '';
    const message = document.createElement('p');
    message.textContent = text;
    const button = document.createElement('button');
    button.id = 'tessavoy-play-here';
    button.textContent = 'Play here';
    button.style.cssText = 'font:20px sans-serif;padding:12px 28px;border-radius:12px;border:0';
    button.addEventListener('click', () => {
      try { sessionStorage.setItem(PlayHereFlag, '1'); } catch (e) { /* the lock is taken anyway */ }
      location.reload();
    });
    box.append(message, button);
  }

  function stop(newState, text) {
    state = newState;
    queued = [];
    showNotice(text);
  }

  function play() {
    state = 'playing';
    for (const write of queued) write();
    queued = [];
  }

  function start() {
    window.addEventListener('storage', (e) => {
      if (state === 'playing' && e.key !== null && e.key.startsWith(Prefix)) {
        stop('stopped', 'Tessavoy was played in another tab: this one no longer saves.');
      }
    });
    if (!navigator.locks) {
      play();   // no Web Locks: storage events are the only guard
      return;
    }
    let steal = false;
    try {
      steal = sessionStorage.getItem(PlayHereFlag) === '1';
      sessionStorage.removeItem(PlayHereFlag);
    } catch (e) { /* no session storage: ask politely */ }
    // A reload's old page may hold the lock for a moment yet: wait a little before telling
    // the player the game is open elsewhere, and keep asking after that.
    const giveUp = setTimeout(() => {
      if (state === 'waiting') stop('elsewhere', 'Tessavoy is open in another tab.');
    }, WaitForLockMs);
    navigator.locks.request(LockName, steal ? { steal: true } : {}, () => {
      clearTimeout(giveUp);
      // Granted after the other tab closed: what this page read at its start may be older
      // than what that tab stored since, so start again from the store.
      if (state === 'elsewhere') location.reload();
      else play();
      return new Promise(() => {});   // held until the tab closes or another takes it
    }).catch(() => {
      if (state === 'playing') stop('stopped', 'Tessavoy is now played in another tab: this one no longer saves.');
    });
  }

  // Runs a write now, later (the lock is not answered yet) or never (another tab plays).
  function write(run) {
    if (state === 'playing') return run();
    if (state === 'waiting') queued.push(run);
    return '';
  }

  start();
  return { write: write, state: () => state };
})();
