// The site's files in the browser's cache storage, served from there first,
// so that the page starts with the network gone. scripts/web-build.sh fills
// in the build's files and a version made from their contents: a new build
// is a new worker, which caches its own files and then drops the old ones.
'use strict';

const kVersion = 'unbuilt';
const kSiteFiles = [];
const kCacheName = 'roundedit-' + kVersion;

// The first 16 hex digits of the SHA-256 of the files one after the other,
// as scripts/web-build.sh makes the version.
async function versionOf(responses) {
  const files = await Promise.all(responses.map((response) => response.clone().blob()));
  const hash = await crypto.subtle.digest('SHA-256', await new Blob(files).arrayBuffer());
  return Array.from(new Uint8Array(hash, 0, 8), (byte) => byte.toString(16).padStart(2, '0')).join('');
}

// The build's files past the browser's HTTP cache, which holds an earlier
// build's for as long as a host that sends Last-Modified alone lets it:
// revalidated first, then fetched anew. Files that are not all of this
// build (a deploy under way, a host that rewrites them) install no worker;
// the next visit tries again.
async function fetchBuild() {
  for (const cache of ['no-cache', 'reload']) {
    const responses = await Promise.all(kSiteFiles.map((name) => fetch(name, { cache })));
    if (responses.every((response) => response.ok) && await versionOf(responses) === kVersion) {
      return responses;
    }
  }
  throw new Error('the site holds files of another build');
}

self.addEventListener('install', (event) => {
  event.waitUntil(fetchBuild().then(async (responses) => {
    const cache = await caches.open(kCacheName);
    await Promise.all(kSiteFiles.map((name, i) => cache.put(name, responses[i])));
  }));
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
