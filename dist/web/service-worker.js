// Keeps the game's files so that after one visit it starts with no network, and brings each new
// build whole. Every build has its own cache (the version is drawn from the files' contents).
// A new build's files are fetched past the browser's HTTP cache, which may still hold the old
// build's files as fresh; if any one fails the new cache is dropped and the old build plays on.
// The new worker then waits: the page offers it ("A new version is ready") and asks it to take
// over, or it takes over by itself once no tab runs the old build (the next start). A page is
// answered only from the cache of the worker that controls it, so it never mixes two builds.
const CACHE = 'ring-breaker-@PAGE_VERSION@';
const FILES = [
@PAGE_FILES@];

async function fetchFresh(cache, file) {
  const response = await fetch(new Request(file, { cache: 'reload' }));
  if (!response.ok) throw new Error(`${file}: ${response.status} ${response.statusText}`);
  await cache.put(file, response);
}

self.addEventListener('install', (event) => {
  event.waitUntil((async () => {
    const cache = await caches.open(CACHE);
    try {
      await Promise.all(FILES.map((file) => fetchFresh(cache, file)));
    } catch (error) {
      await caches.delete(CACHE);
      throw error;
    }
    // The first build a browser meets has no page to keep whole: it takes over at once.
    if (!self.registration.active) await self.skipWaiting();
  })());
});

self.addEventListener('message', (event) => {
  if (event.data === 'take-over') self.skipWaiting();
});

self.addEventListener('activate', (event) => {
  event.waitUntil(
    caches.keys()
      .then((names) => Promise.all(names.filter((n) => n.startsWith('ring-breaker-') && n !== CACHE).map((n) => caches.delete(n))))
      .then(() => self.clients.claim()));
});

self.addEventListener('fetch', (event) => {
  if (event.request.method !== 'GET') return;
  // The page's own address, with or without a query, is the page.
  const request = event.request.mode === 'navigate' ? './index.html' : event.request;
  event.respondWith(
    caches.open(CACHE)
      .then((cache) => cache.match(request, { ignoreSearch: true }))
      .then((cached) => cached || fetch(event.request)));
});
