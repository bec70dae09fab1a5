// The page's service worker: it keeps the page's files, so that the page
// loads and converts offline after a first visit. Online, every file comes
// from the server as usual (the server answers "not modified" for a file
// that is kept already) and the kept copy follows it; offline, the kept copy
// answers.
'use strict';

const CacheName = 'rotavix';
const PageFiles = [
  './', 'index.html', 'rotavix.css', 'rotavix-sans.woff2', 'core.js', 'rotavix-core.js', 'rotavix-core.wasm',
  'form-layout.js', 'dialogs.js', 'form.js', 'batch-run.js', 'batch.js', 'batch-worker.js', 'main.js',
  'manifest.webmanifest', 'rotavix.svg', 'rotavix-32.png', 'rotavix-128.png', 'rotavix-256.png',
];

self.addEventListener('install', (event) => {
  event.waitUntil(caches.open(CacheName).then((cache) => cache.addAll(PageFiles)).then(() => self.skipWaiting()));
});

self.addEventListener('activate', (event) => event.waitUntil(self.clients.claim()));

self.addEventListener('fetch', (event) => {
  const request = event.request;
  if (request.method !== 'GET' || new URL(request.url).origin !== location.origin) return;
  event.respondWith((async () => {
    const cache = await caches.open(CacheName);
    try {
      const response = await fetch(request);
      if (response.ok) await cache.put(request, response.clone());
      return response;
    } catch (error) {
      const kept = await cache.match(request, { ignoreSearch: true });
      if (kept) return kept;
      throw error;
    }
  })());
});
