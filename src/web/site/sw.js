// Keeps the page's own files, so that once opened the game plays with the network gone. Every
// file is the page's; nothing is fetched from elsewhere.
'use strict';
const CACHE = 'pylons-1.0-4';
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

// The network first, so that a new version shows when it is there; the kept copy without it.
self.addEventListener('fetch', (event) => {
  if (event.request.method !== 'GET') {
    return;
  }
  event.respondWith(fetch(event.request)
                      .then((response) => {
                        if (response.ok && new URL(event.request.url).origin === self.location.origin) {
                          const copy = response.clone();
                          caches.open(CACHE).then((cache) => cache.put(event.request, copy));
                        }
                        return response;
                      })
                      .catch(() => caches.match(event.request, {ignoreSearch: true})));
});
