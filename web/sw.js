// The site's files in the browser's cache storage, served from there first,
// so that the page starts with the network gone. scripts/web-build.sh fills
// in the build's files and a version made from their contents: a new build
// is a new worker, which caches its own files and then drops the old ones.
'use strict';

const kVersion = 'unbuilt';
const kSiteFiles = [];
const kCacheName = 'roundedit-' + kVersion;

self.addEventListener('install', (event) => {
  event.waitUntil(caches.open(kCacheName).then((cache) => cache.addAll(kSiteFiles)));
});

self.addEventListener('activate', (event) => {
  event.waitUntil(caches.keys()
    .then((names) => Promise.all(names.filter((name) => name.startsWith('roundedit-') &&
                                                        name !== kCacheName)
      .map((name) => caches.delete(name))))
    .then(() => self.clients.claim()));
});

// The page sends this once it has everything of its build: only then may a
// new build's files be served to it.
self.addEventListener('message', (event) => {
  if (event.data === 'take over') self.skipWaiting();
});

// A visit to the site's folder or its index.html is the cached page; a
// link's #r=... never reaches the worker.
function cacheKey(request) {
  const url = new URL(request.url);
  if (request.mode === 'navigate' && (url.pathname.endsWith('/') || url.pathname.endsWith('/index.html'))) {
    return new URL('index.html', self.registration.scope).href;
  }
  return request;
}

self.addEventListener('fetch', (event) => {
  const request = event.request;
  if (request.method !== 'GET' || new URL(request.url).origin !== self.location.origin) return;
  event.respondWith(caches.open(kCacheName)
    .then((cache) => cache.match(cacheKey(request), { ignoreSearch: true }))
    .then((cached) => cached || fetch(request)));
});
