// Orrery's service worker: keeps the page and every file of the app, so that a second visit
// starts without the network. The page and its loader are asked of the network first (a new
// build is seen at once) and kept as they come; the app's files carry their build in the query
// (?v=BUILD) and are taken from the cache when there, else fetched and kept, and older builds'
// copies of the same file are dropped then.
'use strict';

var CACHE = 'orrery';
var SHELL = ['./', 'index.html', 'loader.js'];

self.addEventListener('install', function (event) {
  event.waitUntil(
    caches.open(CACHE).then(function (cache) { return cache.addAll(SHELL); })
      .then(function () { return self.skipWaiting(); }));
});

self.addEventListener('activate', function (event) {
  event.waitUntil(self.clients.claim());
});

function keep(cache, request, response) {
  if (!response || !response.ok || response.type !== 'basic') return Promise.resolve();
  var url = new URL(request.url);
  return cache.put(request, response).then(function () {
    if (!url.searchParams.has('v')) return;
    return cache.keys().then(function (keys) {
      return Promise.all(keys.map(function (key) {
        var old = new URL(key.url);
        if (old.pathname === url.pathname && old.searchParams.has('v') &&
            old.search !== url.search) {
          return cache.delete(key);
        }
      }));
    });
  });
}

self.addEventListener('fetch', function (event) {
  var request = event.request;
  if (request.method !== 'GET') return;
  var url = new URL(request.url);
  if (url.origin !== self.location.origin) return;

  if (url.searchParams.has('v')) {
    event.respondWith(caches.open(CACHE).then(function (cache) {
      return cache.match(request).then(function (hit) {
        if (hit) return hit;
        return fetch(request).then(function (response) {
          // Kept while the page reads the original, so its download progress stays smooth.
          event.waitUntil(keep(cache, request, response.clone()).catch(function () {}));
          return response;
        });
      });
    }));
    return;
  }

  event.respondWith(caches.open(CACHE).then(function (cache) {
    return fetch(request).then(function (response) {
      event.waitUntil(keep(cache, request, response.clone()).catch(function () {}));
      return response;
    }, function () {
      return cache.match(request, { ignoreSearch: true }).then(function (hit) {
        if (hit) return hit;
        if (request.mode === 'navigate') return cache.match('index.html');
        return Response.error();
      });
    });
  }));
});
