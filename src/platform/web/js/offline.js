// Offline play: registers the service worker (sw.js beside the page) once the page has loaded,
// so its first download of the files does not compete with the game's own.
(function () {
  'use strict';
  if (!('serviceWorker' in navigator) || !window.isSecureContext) return;
  const register = function () {
    navigator.serviceWorker.register('sw.js', { scope: './' }).catch(function (e) {
      console.warn('Tessavoy: no offline play, the service worker did not register: ' + ((e && e.message) || e));
    });
  };
  if (document.readyState === 'complete') register();
  else window.addEventListener('load', register, { once: true });
})();
