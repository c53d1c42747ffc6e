// The page's offline copy: every file of this build in a cache named after the build, filled when
// the worker installs and read first from then on; caches of other builds are dropped. Each file
// is fetched past the browser's HTTP cache (a host may keep an older copy there) and checked
// against the size and checksum the build wrote down before it is kept: an install that cannot
// have every file whole fails and leaves the build before it in place.
importScripts('check.js');

const build = '@BUILD@';
const cacheName = 'saladbar-' + build;
const files = @FILES@;

function keep(cache, path) {
  return fetch(path, { cache: 'reload' }).then((response) => {
    if (!response.ok) throw new Error(path + ' answered ' + response.status);
    return response.arrayBuffer().then((body) => {
      const why = damage(new Uint8Array(body), files[path]);
      if (why) throw new Error(path + ' arrived damaged (' + why + ')');
      const type = response.headers.get('Content-Type');
      return cache.put(path, new Response(body, { headers: type ? { 'Content-Type': type } : {} }));
    });
  });
}

self.addEventListener('install', (event) => {
  event.waitUntil(caches.open(cacheName)
    .then((cache) => Promise.all(Object.keys(files).map((path) => keep(cache, path))))
    .catch((error) => caches.delete(cacheName).then(() => { throw error; }))
    .then(() => self.skipWaiting()));
});

self.addEventListener('activate', (event) => {
  event.waitUntil(caches.keys()
    .then((names) => Promise.all(names.filter((n) => n.startsWith('saladbar-') && n !== cacheName)
      .map((n) => caches.delete(n))))
    .then(() => self.clients.claim()));
});

self.addEventListener('fetch', (event) => {
  const url = new URL(event.request.url);
  if (event.request.method !== 'GET' || url.origin !== self.location.origin) return;
  // A file asked for under another build's name belongs to that build: only the network may have it.
  const wanted = url.searchParams.get('build');
  if (wanted && wanted !== build) return;
  event.respondWith(caches.open(cacheName)
    .then((cache) => cache.match(event.request, { ignoreSearch: true }))
    .then((hit) => hit || fetch(event.request)));
});
