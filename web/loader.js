// Starts Orrery in the page: checks for WebGL 2 before anything large is fetched, fetches the
// app and its core package (the content, the fonts, small copies of the menu's maps) showing
// how much has come, starts the app, and once its first frame is drawn brings the maps, package
// by package, into its file system, telling the app as each arrives. The build fills in its
// files: each is fetched with a digest of its bytes in the query, so that the service worker
// never takes one build's file for another's.
(function () {
  'use strict';
  var BUILD = '@ORRERY_BUILD@';
  var VERSIONS = { @ORRERY_VERSIONS@ };
  var SIZES = { @ORRERY_SIZES@ };
  var MAPS = [ @ORRERY_MAPS@ ];

  var loading = document.getElementById('loading');
  var status = document.getElementById('status');
  var bar = document.getElementById('bar');
  var fill = document.getElementById('fill');
  var failed = false;

  function versioned(path) {
    return path + '?v=' + (VERSIONS[path] || BUILD);
  }

  function progress(fraction) {
    var percent = Math.round(Math.max(0, Math.min(1, fraction)) * 100);
    fill.style.width = percent + '%';
    bar.setAttribute('aria-valuenow', String(percent));
  }

  function say(text, problem, action) {
    status.textContent = text;
    status.className = problem ? 'problem' : '';
    if (action) {
      var button = document.createElement('button');
      button.textContent = action;
      button.onclick = function () { location.reload(); };
      status.appendChild(document.createElement('br'));
      status.appendChild(button);
    }
  }

  function fail(text) {
    if (failed) return;
    failed = true;
    bar.style.display = 'none';
    loading.classList.remove('gone');
    say(text, true, 'Try again');
  }

  var probe = document.createElement('canvas');
  var gl = null;
  try {
    gl = probe.getContext('webgl2');
  } catch (e) {
    gl = null;
  }
  if (!gl) {
    failed = true;
    bar.style.display = 'none';
    say('Orrery draws the solar system with WebGL 2, which this browser does not offer here. ' +
        'A recent Chrome, Edge, Firefox or Safari shows it; so may turning on hardware ' +
        'acceleration in the browser\'s settings.', true);
    return;
  }
  gl = null;
  probe = null;

  var canvas = document.getElementById('canvas');
  canvas.addEventListener('contextmenu', function (e) { e.preventDefault(); });

  var Module = {
    canvas: canvas,
    print: function (text) { console.log(text); },
    printErr: function (text) { console.warn(text); },
    locateFile: function (path) { return versioned(path); },
    // The app's own messages while it starts; the download's progress is the loader's.
    setStatus: function (text) {
      if (/^Running/.test(text || '')) {
        progress(1);
        say('Starting…');
      }
    },
    onFirstFrame: function () {
      Module.firstFrameAt = performance.now();
      loading.classList.add('gone');
      canvas.focus();
      streamMaps();
      // A page the worker started: is the network there? (The worker asks it, so that no
      // failed request of the page's own is logged when it is not.) Without it, the page is
      // one used offline.
      if (navigator.serviceWorker && navigator.serviceWorker.controller) {
        fetch('manifest.webmanifest?online').then(function (r) { return r.text(); })
          .then(function (t) { if (t === 'no') keepStorage('offline'); }, function () {});
      }
    },
    onFail: function (text) { fail(text); },
    onQuit: function () {
      loading.classList.remove('gone');
      bar.style.display = 'none';
      say('Orrery has closed.', false, 'Start again');
    },
    onAbort: function (what) { fail('Orrery stopped: ' + what); },
    // The driver's commands against the live page: one JSON object per printed line.
    drive: function (line) {
      var out = Module.ccall('orrery_web_command', 'string', ['string'], [line]);
      return out.split('\n').filter(function (l) { return l; }).map(JSON.parse);
    },
    // The interface as laid out now: {"layout":[...]}, as the driver's `layout` prints it.
    layout: function () {
      var out = Module.drive('layout')[0];
      if (!out || !out.layout) throw new Error(out && out.error ? out.error : 'no layout');
      return out;
    },
    frameTimes: function () {
      return JSON.parse(Module.ccall('orrery_web_frame_times', 'string', [], []));
    },
  };
  Module.build = BUILD;
  window.Module = Module;
  window.addEventListener('error', function (e) {
    if (!Module.firstFrameAt) fail('Orrery could not start: ' + e.message);
  });

  // ---- the download ----

  // A file's bytes as they come, `received` told of each piece. What is counted is what the
  // page is given, the bytes as decoded: a server's compression does not change the count, and
  // the total is the files' own sizes, which the build knows.
  function download(name, received) {
    return fetch(versioned(name)).then(function (response) {
      if (!response.ok) throw new Error(name + ': ' + response.status);
      if (!response.body || !response.body.getReader) {
        return response.arrayBuffer().then(function (buffer) {
          received(buffer.byteLength);
          return buffer;
        });
      }
      var reader = response.body.getReader();
      var data = new Uint8Array(SIZES[name] || 0);
      var at = 0;
      var pump = function () {
        return reader.read().then(function (piece) {
          if (piece.done) return at === data.length ? data.buffer : data.buffer.slice(0, at);
          var bytes = piece.value;
          if (at + bytes.length > data.length) {
            var grown = new Uint8Array(Math.max(at + bytes.length, data.length * 2));
            grown.set(data.subarray(0, at));
            data = grown;
          }
          data.set(bytes, at);
          at += bytes.length;
          received(bytes.length);
          return pump();
        });
      };
      return pump();
    });
  }

  function megabytes(bytes) {
    return (bytes / 1048576).toFixed(1);
  }

  function start() {
    var first = ['orrery.wasm', 'orrery-core.data'];
    var total = first.reduce(function (sum, name) { return sum + (SIZES[name] || 0); }, 0);
    var got = 0;
    var received = function (bytes) {
      got = Math.min(total, got + bytes);
      progress(total ? got / total : 0);
      say('Loading the solar system… ' + megabytes(got) + ' of ' + megabytes(total) + ' MB');
    };
    Promise.all(first.map(function (name) { return download(name, received); })).then(
      function (files) {
        Module.wasmBinary = files[0];
        var core = files[1];
        // The core package's script takes its data from here rather than fetching it again.
        Module.getPreloadedPackage = function (name) {
          if (!core || name.indexOf('orrery-core.data') < 0) return null;
          var data = core;
          core = null;
          return data;
        };
        ['orrery-core.js', 'orrery.js'].forEach(function (name) {
          var script = document.createElement('script');
          script.src = versioned(name);
          script.async = false; // in order: the package before the app
          script.onerror = function () {
            fail('Orrery could not be downloaded. Check the connection and try again.');
          };
          document.body.appendChild(script);
        });
      },
      function () {
        fail('Orrery could not be downloaded. Check the connection and try again.');
      });
  }

  // ---- the maps, after the first frame ----

  // One package after another, so that each comes as soon as it can: its files are put into
  // the file system and the app told, which draws them from its next frames on. A package that
  // cannot be fetched leaves its maps' stand-ins; the app hears of the last one either way.
  var maps = { packages: MAPS.length, arrived: 0, failed: 0, files: 0, done: false, at: [] };
  Module.maps = maps;
  function mount(listing, data) {
    listing.files.forEach(function (file) {
      var cut = file.name.lastIndexOf('/');
      var folder = file.name.slice(0, cut);
      Module.FS_createPath('/', folder.slice(1), true, true);
      var bytes = new Uint8Array(data, file.start, file.end - file.start);
      Module.FS_createDataFile(folder, file.name.slice(cut + 1), bytes, true, true, true);
      maps.files++;
    });
  }
  function streamMaps() {
    if (streamMaps.begun) return;
    streamMaps.begun = true;
    var next = function (i) {
      if (i >= MAPS.length) {
        maps.done = true;
        Module._orrery_web_files_arrived(1);
        return;
      }
      var name = MAPS[i];
      Promise.all([
        fetch(versioned(name + '.json')).then(function (r) {
          if (!r.ok) throw new Error(name + '.json: ' + r.status);
          return r.json();
        }),
        download(name + '.data', function () {}),
      ]).then(function (got) {
        mount(got[0], got[1]);
        maps.arrived++;
        maps.at.push(performance.now());
        if (i + 1 < MAPS.length) Module._orrery_web_files_arrived(0);
      }, function (e) {
        maps.failed++;
        console.info('orrery: maps not fetched, drawn as stand-ins: ' + e.message);
      }).then(function () { next(i + 1); });
    };
    next(0);
  }

  // ---- an installed app, or one used offline, keeps its files ----

  // Asked once, when the browser runs the page as an installed app or the page is used without
  // a network: a browser may evict a site's storage, not an app's it was asked to keep.
  var persistAsked = false;
  function keepStorage(why) {
    if (persistAsked || !navigator.storage || !navigator.storage.persist) return;
    persistAsked = true;
    Module.persist = { asked: why };
    navigator.storage.persist().then(function (kept) {
      Module.persist.kept = kept;
    }, function () {});
  }
  var standalone = window.matchMedia && window.matchMedia('(display-mode: standalone)');
  if ((standalone && standalone.matches) || navigator.standalone) keepStorage('installed');
  if (navigator.onLine === false) keepStorage('offline');
  window.addEventListener('appinstalled', function () { keepStorage('installed'); });
  window.addEventListener('offline', function () { keepStorage('offline'); });

  // The service worker keeps every file for the next visit, offline too. On a first visit the
  // page waits briefly for it to take over, so that the files fetched now are the ones kept. A
  // new build's worker, installed while an earlier page ran, waits; at the next start, before
  // the app has fetched anything, it takes over and the page starts again, all of the new build.
  if ('serviceWorker' in navigator && window.isSecureContext) {
    var begun = false;
    var replacing = false;
    var go = function () {
      if (!begun && !replacing) {
        begun = true;
        start();
      }
    };
    // Whatever the worker does (a browser may hold its registration back), the app starts.
    setTimeout(go, 3000);
    navigator.serviceWorker.register('sw.js').then(function (registration) {
      var worker = navigator.serviceWorker;
      // A newer worker waiting, or taking over this very moment (the last page of the older
      // build has just closed): this page, served by the older one, starts again under it.
      var newer = registration.waiting ||
        (registration.active && worker.controller && registration.active !== worker.controller);
      if (newer && worker.controller) {
        replacing = true;
        worker.addEventListener('controllerchange', function () { location.reload(); });
        if (registration.waiting) registration.waiting.postMessage('take-over');
        setTimeout(function () {
          replacing = false;
          go();
        }, 5000);
        return;
      }
      if (worker.controller) return go();
      worker.addEventListener('controllerchange', go);
    }, function (e) {
      console.warn('orrery: no offline copy: ' + e);
      go();
    });
  } else {
    start();
  }
})();
