// Tessavoy's service worker: the page's files kept for play without a network. The build
// stamps VERSION (a hash of the files below) and PRECACHE; a new build installs beside the
// running one and takes over only when every window of the game has closed, so a game in
// progress never changes its code under the player.
'use strict';
const VERSION = '@VERSION@';
const PRECACHE = @PRECACHE@;
const CACHE = 'tessavoy-' + VERSION;
const PREFIX = 'tessavoy-';
// The host's settings may change without a new build: asked for first, the kept copy used
// only when the network fails.
const NETWORK_FIRST = ['settings.json'];

const scopeUrl = (path) => new URL(path, self.registration.scope).href;

self.addEventListener('install', (event) => {
  // 'reload': straight from the server, so a new version never keeps an old file.
  event.waitUntil(caches.open(CACHE).then((cache) =>
    cache.addAll(PRECACHE.map((path) => new Request(scopeUrl(path), { cache: 'reload' })))));
});

self.addEventListener('activate', (event) => {
  event.waitUntil(caches.keys()
    .then((keys) => Promise.all(keys.filter((k) => k.startsWith(PREFIX) && k !== CACHE).map((k) => caches.delete(k))))
    .then(() => self.clients.claim()));
});

// The tests ask which version answers.
self.addEventListener('message', (event) => {
  if (event.data === 'version' && event.ports[0]) event.ports[0].postMessage(VERSION);
});

function cacheFirst(key, request) {
  return caches.open(CACHE).then((cache) => cache.match(key).then((hit) => hit || fetch(request)));
}

function networkFirst(key, request) {
  return caches.open(CACHE).then((cache) => fetch(request).then((response) => {
    if (response.ok) cache.put(key, response.clone()).catch(() => {});
    return response;
  }, (error) => cache.match(key).then((hit) => hit || Promise.reject(error))));
}

self.addEventListener('fetch', (event) => {
  const request = event.request;
  // Only the page's own files: the score reports (POSTs to the database) and anything else
  // pass straight to the network and are never kept.
  if (request.method !== 'GET') return;
  const url = new URL(request.url);
  const scope = new URL(self.registration.scope);
  if (url.origin !== scope.origin || !url.pathname.startsWith(scope.pathname)) return;
  const path = url.pathname.slice(scope.pathname.length);
  if (request.mode === 'navigate') {
    // The page under any query (?seed=…) is the one index.html.
    if (path === '' || path === 'index.html') event.respondWith(cacheFirst(scopeUrl('index.html'), request));
    return;
  }
  if (NETWORK_FIRST.includes(path)) {
    event.respondWith(networkFirst(scopeUrl(path), request));
    return;
  }
  if (PRECACHE.includes(path)) event.respondWith(cacheFirst(scopeUrl(path), request));
});
