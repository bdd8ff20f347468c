// Tessavoy's service worker: the page's files kept for play without a network. The build
// stamps VERSION (a hash of the files below), PRECACHE and HASHES (each file's SHA-256); a new
// build installs beside the running one and takes over only when every window of the game has
// closed, so a game in progress never changes its code under the player. An installed version
// is one build: a file that is not the one the worker was built with (a visit in the middle of
// an upload, a proxy's stale copy) fails the install, and the version before keeps serving.
'use strict';
const VERSION = '@VERSION@';
const PRECACHE = @PRECACHE@;
const HASHES = @HASHES@;
const CACHE = 'tessavoy-' + VERSION;
const PREFIX = 'tessavoy-';
// The host's settings may change without a new build: asked for first, the kept copy used
// when the network fails or has not answered within NETWORK_WAIT_MS (a captive portal, a
// network that swallows requests), so the game never waits long to start.
const NETWORK_FIRST = ['settings.json'];
const NETWORK_WAIT_MS = 3000;

const scopeUrl = (path) => new URL(path, self.registration.scope).href;

function hex(buffer) {
  return Array.from(new Uint8Array(buffer), (b) => b.toString(16).padStart(2, '0')).join('');
}

// One file straight from the server ('reload': no HTTP cache), checked against its hash.
async function fetchChecked(path) {
  const response = await fetch(new Request(scopeUrl(path), { cache: 'reload' }));
  if (!response.ok) throw new Error(`${path}: the server answered ${response.status}`);
  const kept = response.clone();
  if (path in HASHES) {
    const digest = hex(await crypto.subtle.digest('SHA-256', await response.arrayBuffer()));
    if (digest !== HASHES[path]) throw new Error(`${path} is not the file of version ${VERSION}`);
  }
  return [path, kept];
}

// Every file is fetched and checked before any is kept: a failed install leaves no half cache.
self.addEventListener('install', (event) => {
  event.waitUntil((async () => {
    const files = await Promise.all(PRECACHE.map(fetchChecked));
    const cache = await caches.open(CACHE);
    await Promise.all(files.map(([path, response]) => cache.put(scopeUrl(path), response)));
  })().catch(async (error) => {
    await caches.delete(CACHE);
    throw error;
  }));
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

// The network's answer when it comes within NETWORK_WAIT_MS, else the kept copy (or the
// network's answer whenever it comes, when nothing is kept). A late answer still refreshes the
// copy for next time.
async function networkFirst(key, request) {
  const cache = await caches.open(CACHE);
  const network = fetch(request).then((response) => {
    if (response.ok) cache.put(key, response.clone()).catch(() => {});
    return response;
  });
  let timer;
  const late = new Promise((resolve) => { timer = setTimeout(() => resolve(null), NETWORK_WAIT_MS); });
  try {
    const answer = await Promise.race([network, late]);
    if (answer) return answer;
  } catch (error) {
    return (await cache.match(key)) || Promise.reject(error);
  } finally {
    clearTimeout(timer);
  }
  network.catch(() => {});
  return (await cache.match(key)) || network;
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
