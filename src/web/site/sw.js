// Keeps the page's own files, so that the game starts at once on every visit after the first and
// plays with the network gone. Every file is the page's; nothing is fetched from elsewhere.
//
// The kept copy is served first: a phone on a slow network waits for none of it. The cache is
// named after the files' contents when the page is built, so a new version of the page is a new
// version of this script: the browser finds it on a visit, keeps the new files whole, and the
// next visit plays them.
'use strict';
const CACHE = 'pylons-@PYLONS_SITE_VERSION@';
const FILES = ['./', 'index.html', 'pylons.css', 'pylons.js', 'pylons.wasm', 'page.js',
               'manifest.webmanifest', 'icon-32.png', 'icon-192.png', 'icon-512.png',
               'icon-maskable-192.png', 'icon-maskable-512.png', 'apple-touch-icon.png'];

self.addEventListener('install', (event) => {
  event.waitUntil(caches.open(CACHE).then((cache) => cache.addAll(FILES))
                    .then(() => self.skipWaiting()));
});

self.addEventListener('activate', (event) => {
  event.waitUntil(caches.keys()
                    .then((names) => Promise.all(names.filter((name) => name !== CACHE)
                                                      .map((name) => caches.delete(name))))
                    .then(() => self.clients.claim()));
});

self.addEventListener('fetch', (event) => {
  if (event.request.method !== 'GET' ||
      new URL(event.request.url).origin !== self.location.origin) {
    return;
  }
  event.respondWith(caches.open(CACHE)
                      .then((cache) => cache.match(event.request, {ignoreSearch: true}))
                      .then((kept) => kept || fetch(event.request)));
});
