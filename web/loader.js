// Starts Orrery in the page: checks for WebGL 2 before anything large is fetched, shows the
// download's progress, then loads the packed content and assets and the app itself. The build
// fills in its identity and its packages; every file it names carries the build in its query,
// so the service worker never mixes two builds' files.
(function () {
  'use strict';
  var BUILD = '@ORRERY_BUILD@';
  var PACKAGES = '@ORRERY_PACKAGES@'.split(',').filter(Boolean);

  var loading = document.getElementById('loading');
  var status = document.getElementById('status');
  var bar = document.getElementById('bar');
  var fill = document.getElementById('fill');
  var failed = false;

  function versioned(path) {
    return path + '?v=' + BUILD;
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
    // The packages report "Downloading data... (done/total)" while their bytes arrive.
    setStatus: function (text) {
      var m = /\((\d+(?:\.\d+)?)\/(\d+(?:\.\d+)?)\)/.exec(text || '');
      if (m && Number(m[2]) > 0) {
        progress(Number(m[1]) / Number(m[2]));
        var mb = function (bytes) { return (Number(bytes) / 1048576).toFixed(1); };
        say('Loading the solar system… ' + mb(m[1]) + ' of ' + mb(m[2]) + ' MB');
      } else if (/^Running/.test(text || '')) {
        progress(1);
        say('Starting…');
      }
    },
    onFirstFrame: function () {
      Module.firstFrameAt = performance.now();
      loading.classList.add('gone');
      canvas.focus();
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
  window.Module = Module;
  window.addEventListener('error', function (e) {
    if (!Module.firstFrameAt) fail('Orrery could not start: ' + e.message);
  });

  function start() {
    PACKAGES.concat(['orrery.js']).forEach(function (name) {
      var script = document.createElement('script');
      script.src = versioned(name);
      script.async = false; // in order: the packages before the app
      script.onerror = function () {
        fail('Orrery could not be downloaded. Check the connection and try again.');
      };
      document.body.appendChild(script);
    });
  }

  // The service worker keeps every file for the next visit, offline too. On a first visit the
  // page waits briefly for it to take over, so that the files fetched now are the ones kept.
  if ('serviceWorker' in navigator && window.isSecureContext) {
    var begun = false;
    var go = function () {
      if (!begun) {
        begun = true;
        start();
      }
    };
    // Whatever the worker does (a browser may hold its registration back), the app starts.
    setTimeout(go, 3000);
    navigator.serviceWorker.register('sw.js').then(function () {
      if (navigator.serviceWorker.controller) return go();
      navigator.serviceWorker.addEventListener('controllerchange', go);
    }, function (e) {
      console.warn('orrery: no offline copy: ' + e);
      go();
    });
  } else {
    start();
  }
})();
