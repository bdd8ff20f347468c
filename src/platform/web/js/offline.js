// Offline play: registers the service worker (sw.js beside the page) once the page has loaded,
// so its first download of the files does not compete with the game's own.
(function () {
  'use strict';
  if (!('serviceWorker' in navigator) || !window.isSecureContext) return;
  // The browser looks for a new version only when a page opens, so a player who keeps the game
  // open would get it one start late, if ever: the page asks too, each time it comes back into
  // view and every hour. A new version found installs beside the game and serves the next start.
  const CHECK_EVERY_MS = 60 * 60 * 1000;
  const register = function () {
    navigator.serviceWorker.register('sw.js', { scope: './' }).then(function (registration) {
      const check = function () { registration.update().catch(function () { /* offline: next time */ }); };
      document.addEventListener('visibilitychange', function () {
        if (document.visibilityState === 'visible') check();
      });
      setInterval(check, CHECK_EVERY_MS);
    }, function (e) {
      console.warn('Tessavoy: no offline play, the service worker did not register: ' + ((e && e.message) || e));
    });
  };
  if (document.readyState === 'complete') register();
  else window.addEventListener('load', register, { once: true });
})();
