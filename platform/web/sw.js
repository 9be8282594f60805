// The page's service worker: keeps this build's files in a cache of its own on
// the first visit, so that later visits load from it, network or not.
// A new build is a new worker with a new cache. It waits until no page of the
// old build is open (no skipWaiting, no claiming pages): a game under way keeps
// the files it started with, and the next visit starts with the new ones.
'use strict';
const BUILD = '@MATCH3_BUILD@';
const CACHE = 'match3-' + BUILD;
const FILES = [
  './', 'match3.js?v=' + BUILD, 'match3.wasm?v=' + BUILD, 'match3.data?v=' + BUILD,
  'manifest.webmanifest', 'icon-32.png?v=' + BUILD, 'icon-192.png?v=' + BUILD,
  'icon-512.png?v=' + BUILD
];

self.addEventListener('install', (event) => {
  // The page itself afresh: the browser's copy may be of an older build.
  event.waitUntil(caches.open(CACHE).then(
      (cache) => cache.addAll(
          FILES.map((f) => new Request(f, {cache: f.includes('?v=') ? 'default' : 'no-cache'})))));
});

self.addEventListener('activate', (event) => {
  event.waitUntil(caches.keys().then(
      (names) => Promise.all(names.filter((n) => n.startsWith('match3-') && n !== CACHE)
                                 .map((n) => caches.delete(n)))));
});

self.addEventListener('fetch', (event) => {
  const request = event.request;
  if (request.method !== 'GET' || new URL(request.url).origin !== self.location.origin) return;
  // Every address of the game's page (?level=1, ?seed=7...) is the same
  // page; the level editor's page beside it is another.
  const gamePage = request.mode === 'navigate' && /\/(index\.html)?$/.test(new URL(request.url).pathname);
  event.respondWith(caches.open(CACHE).then(
      (cache) => cache.match(gamePage ? './' : request).then((hit) => hit || fetch(request))));
});
