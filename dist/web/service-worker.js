// Keeps the game's files so that after one visit it starts with no network. Every build has its
// own cache (the version is drawn from the files' contents): a new build is fetched whole once,
// then the old cache is dropped. Requests are answered from the cache first.
const CACHE = 'ring-breaker-@PAGE_VERSION@';
const FILES = [
@PAGE_FILES@];

self.addEventListener('install', (event) => {
  event.waitUntil(caches.open(CACHE).then((cache) => cache.addAll(FILES)).then(() => self.skipWaiting()));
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
