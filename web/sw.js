// Orrery's service worker: keeps one build of the app whole, so that a second visit starts
// without the network and a new build is taken at a start, never mixed into a running one.
//
// Each build's worker (its identity is written in below) keeps its files in a cache of its own.
// The page, its loader and manifest are served from that cache first: the page a worker serves
// is always its own build's, and asks for its own build's files, whose queries carry their
// digests (?v=...). Those are taken from the cache, else fetched and kept. A request of
// another build's file is passed to the network and not kept.
//
// A new build's worker installs beside the running one: it fetches the new page and the core
// of the app (the maps two builds share are copied from the older caches), then waits. The page
// tells it to take over at its next start (web/loader.js); at activation the older caches go.
'use strict';

var BUILD = '@ORRERY_BUILD@';
var VERSIONS = { @ORRERY_VERSIONS@ };
var CACHE = 'orrery-' + BUILD;
// What a first visit's worker fetches before the app may start: as little as can be.
var SHELL = ['./', 'index.html', 'loader.js', 'manifest.webmanifest'];
var CORE = ['orrery.js', 'orrery.wasm', 'orrery-core.js', 'orrery-core.data'];

function versioned(name) {
  return name + '?v=' + VERSIONS[name];
}

function older() {
  return caches.keys().then(function (names) {
    return names.filter(function (n) { return /^orrery(-|$)/.test(n) && n !== CACHE; });
  });
}

self.addEventListener('install', function (event) {
  event.waitUntil(caches.open(CACHE).then(function (cache) {
    return cache.addAll(SHELL.map(function (u) { return new Request(u, { cache: 'reload' }); }))
      .then(older)
      .then(function (names) {
        // A first install keeps the app's files as the page fetches them, which it is doing
        // now; a new build's fetches its core before it may take over, so that the next start
        // has all of it, offline too.
        if (!names.length) return self.skipWaiting();
        return cache.addAll(CORE.map(versioned)).then(function () {
          // The maps that did not change are copied from the build before rather than fetched.
          return Promise.all(Object.keys(VERSIONS).map(function (name) {
            if (CORE.indexOf(name) >= 0) return null;
            return caches.match(versioned(name)).then(function (hit) {
              return hit ? cache.put(versioned(name), hit) : null;
            });
          }));
        });
      });
  }));
});

self.addEventListener('message', function (event) {
  if (event.data === 'take-over') self.skipWaiting();
});

self.addEventListener('activate', function (event) {
  event.waitUntil(older().then(function (names) {
    return Promise.all(names.map(function (n) { return caches.delete(n); }));
  }).then(function () { return self.clients.claim(); }));
});

// This build's file of that request, when it is one: its name, or null.
function ownFile(url) {
  var name = url.pathname.split('/').pop();
  var v = url.searchParams.get('v');
  return v && VERSIONS[name] === v ? name : null;
}

// Kept in this build's cache while there is one: once a newer build has taken over (and
// dropped it), a page of this one still running keeps nothing.
function keep(request, response) {
  if (!response || !response.ok || response.type !== 'basic') return Promise.resolve();
  return caches.has(CACHE).then(function (has) {
    if (!has) return null;
    return caches.open(CACHE).then(function (cache) { return cache.put(request, response); });
  });
}

self.addEventListener('fetch', function (event) {
  var request = event.request;
  if (request.method !== 'GET') return;
  var url = new URL(request.url);
  if (url.origin !== self.location.origin) return;

  // The page asks whether the network is there.
  if (url.searchParams.has('online')) {
    event.respondWith(fetch(new Request(url.pathname, { method: 'HEAD', cache: 'no-store' }))
      .then(function () { return new Response('yes'); }, function () { return new Response('no'); }));
    return;
  }

  // Looked up without opening the cache, which would make it anew once dropped.
  var mine = { cacheName: CACHE };
  if (url.searchParams.has('v')) {
    if (!ownFile(url)) return; // another build's: the network's, not kept
    event.respondWith(caches.match(request, mine).then(function (hit) {
      if (hit) return hit;
      return fetch(request).then(function (response) {
        // Kept while the page reads the original, so its download's progress stays smooth.
        event.waitUntil(keep(request, response.clone()).catch(function () {}));
        return response;
      });
    }));
    return;
  }

  // The page and its own files: this build's copy, else the network's (kept), else the page.
  event.respondWith(caches.match(request, { cacheName: CACHE, ignoreSearch: true })
    .then(function (hit) {
      if (hit) return hit;
      return fetch(request).then(function (response) {
        event.waitUntil(keep(request, response.clone()).catch(function () {}));
        return response;
      }, function () {
        if (request.mode === 'navigate') return caches.match('index.html', mine);
        return Response.error();
      });
    }));
});
