// What a phone adds to the page: the buzz of WebHaptics, and audio unlocked by the end of the
// first touch too, since Safari counts only a finished touch as the player's permission.
Module.tvMobile = (function () {
  'use strict';
  function buzz(ms) {
    if (typeof navigator.vibrate !== 'function') return;
    try { navigator.vibrate(ms); } catch (e) { /* refused (no touch yet, a frame without the right) */ }
  }
  const unlock = function () { Module.tvAudio.unlock(); };
  document.addEventListener('touchend', unlock, { passive: true });
  document.addEventListener('click', unlock, { passive: true });
  return { buzz: buzz };
})();
