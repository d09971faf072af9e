// The page's service worker: it keeps the page's files in a cache of this
// build's own (its name changes with their bytes), so that after one visit the
// game starts without the network. The board's answers (/api/, /healthz) are
// never kept: without the network they fail, and the page says it is offline.
// The build writes the list and the version in (cmake/page_files.cmake).
const CACHE = "kembrik-@PAGE_VERSION@";
const FILES = [@PAGE_FILES@];

self.addEventListener("install", (event) => {
  event.waitUntil(caches.open(CACHE).then((cache) => cache.addAll(FILES)).then(() => self.skipWaiting()));
});

self.addEventListener("activate", (event) => {
  // The caches of earlier builds go; their files would not fit this page.
  event.waitUntil(
    caches.keys()
      .then((names) => Promise.all(names.filter((n) => n.startsWith("kembrik-") && n !== CACHE).map((n) => caches.delete(n))))
      .then(() => self.clients.claim()));
});

self.addEventListener("fetch", (event) => {
  const request = event.request;
  if (request.method !== "GET") return;
  const url = new URL(request.url);
  if (url.origin !== location.origin) return;
  const scope = new URL(self.registration.scope);
  const path = url.pathname.startsWith(scope.pathname) ? url.pathname.slice(scope.pathname.length) : null;
  if (path === null || path.startsWith("api/") || path === "healthz") return;
  // The page itself whatever its query (?watch=...), the other files as named.
  const kept = request.mode === "navigate" ? caches.match("./", { cacheName: CACHE })
                                           : caches.match(request, { cacheName: CACHE, ignoreSearch: true });
  event.respondWith(kept.then((hit) => hit || fetch(request)));
});
