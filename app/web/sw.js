// SPDX-License-Identifier: MIT
// Keeps every file of the first visit, so the game starts without a network.
// The build writes the version (a hash of the files) and the list of what the
// page needs; anything else of the site (the icons a browser installing the
// game asks for) is kept once it has been fetched. A new build is a new cache. A new build installs beside the running one and waits
// until the page says the moment is right (never in the middle of a run);
// then it takes over and the old cache goes. The very first install has
// nothing to wait for.
const CACHE = 'popquiz-@VERSION@';
const FILES = @FILES@;

// Each file is asked for again, but as the browser's cache has it: what the
// page fetched on this very visit comes back as "not modified", in a few
// hundred bytes, instead of in full a second time; anything that changed on
// the server (a new build) comes in full.
self.addEventListener('install', (event) => {
  event.waitUntil(
    caches.open(CACHE)
      .then((cache) => cache.addAll(FILES.map((f) => new Request(f, { cache: 'no-cache' }))))
      .then(() => (self.registration.active ? undefined : self.skipWaiting())));
});

self.addEventListener('message', (event) => {
  if (event.data === 'take-over') self.skipWaiting();
});

self.addEventListener('activate', (event) => {
  event.waitUntil(
    caches.keys()
      .then((keys) => Promise.all(keys.filter((k) => k.startsWith('popquiz-') && k !== CACHE).map((k) => caches.delete(k))))
      .then(() => self.clients.claim()));
});

self.addEventListener('fetch', (event) => {
  const request = event.request;
  // The page's own look for a new build goes to the network, untouched.
  if (request.method !== 'GET' || request.cache === 'no-store' || new URL(request.url).origin !== self.location.origin) return;
  event.respondWith(
    caches.open(CACHE).then(async (cache) => {
      const hit = await cache.match(request, { ignoreSearch: true });
      if (hit) return hit;
      try {
        const response = await fetch(request);
        if (response.ok) cache.put(request, response.clone());
        return response;
      } catch (e) {
        // Offline: any page of the game's is the game's one page.
        const page = request.mode === 'navigate' && (await cache.match('./'));
        if (page) return page;
        throw e;
      }
    }));
});
