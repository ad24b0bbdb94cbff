// The browser's side of the web host (linked with --js-library): Web Audio for the music,
// localStorage for the settings, new tabs for links, the share sheet or the clipboard for the
// shared link, the history entry that turns the browser's back gesture into the back key, and
// the page's loading screen. Every call is guarded: a browser that refuses one (no storage in a
// private window, no audio device, a blocked pop-up) leaves the app running without it.

mergeInto(LibraryManager.library, {
  $OrreryAudio: {
    ctx: null,
    gain: null,
    source: null,
    bytes: null, // the encoded track waiting for the first gesture, or for decoding
    loop: true,
    volume: 1.0,
    generation: 0, // a newer track replaces one still being decoded
    playing: 0, // the length in seconds of the track playing
    // Browsers start audio only from a gesture of the reader: the context is made and resumed
    // in the first one, and the waiting track starts then.
    unlock: function () {
      try {
        if (!OrreryAudio.ctx) {
          var AC = window.AudioContext || window.webkitAudioContext;
          if (!AC) return;
          OrreryAudio.ctx = new AC();
          OrreryAudio.gain = OrreryAudio.ctx.createGain();
          OrreryAudio.gain.gain.value = OrreryAudio.volume;
          OrreryAudio.gain.connect(OrreryAudio.ctx.destination);
        }
        if (OrreryAudio.ctx.state === 'suspended') OrreryAudio.ctx.resume().catch(function () {});
        if (OrreryAudio.bytes) OrreryAudio.start();
      } catch (e) {
        console.warn('orrery: no audio: ' + e);
      }
    },
    start: function () {
      var bytes = OrreryAudio.bytes;
      var loop = OrreryAudio.loop;
      var generation = ++OrreryAudio.generation;
      OrreryAudio.bytes = null;
      OrreryAudio.ctx.decodeAudioData(bytes).then(function (buffer) {
        if (generation !== OrreryAudio.generation) return;
        if (OrreryAudio.source) {
          try { OrreryAudio.source.stop(); } catch (e) {}
        }
        var source = OrreryAudio.ctx.createBufferSource();
        source.buffer = buffer;
        source.loop = loop;
        source.connect(OrreryAudio.gain);
        source.start();
        OrreryAudio.source = source;
        OrreryAudio.playing = buffer.duration;
      }, function (e) {
        console.warn('orrery: cannot decode the music: ' + e);
      });
    },
  },

  orrery_audio_init__deps: ['$OrreryAudio'],
  orrery_audio_init: function () {
    Module['audio'] = OrreryAudio; // for a look from the page: the context, the gain, the track
    var events = ['pointerdown', 'keydown', 'touchend', 'mousedown'];
    var once = function () {
      OrreryAudio.unlock();
      if (OrreryAudio.ctx && OrreryAudio.ctx.state === 'running') {
        events.forEach(function (e) { window.removeEventListener(e, once, true); });
      }
    };
    events.forEach(function (e) { window.addEventListener(e, once, true); });
    // A hidden page draws no frames; its music pauses with it, as an app's does in the background.
    document.addEventListener('visibilitychange', function () {
      var ctx = OrreryAudio.ctx;
      if (!ctx) return;
      if (document.hidden) ctx.suspend().catch(function () {});
      else ctx.resume().catch(function () {});
    });
  },

  orrery_audio_play__deps: ['$OrreryAudio'],
  orrery_audio_play: function (data, size, loop) {
    // A copy: decoding takes the buffer over, and the heap may grow meanwhile.
    OrreryAudio.bytes = HEAPU8.slice(data, data + size).buffer;
    OrreryAudio.loop = !!loop;
    if (OrreryAudio.ctx) OrreryAudio.start();
  },

  orrery_audio_set_volume__deps: ['$OrreryAudio'],
  orrery_audio_set_volume: function (volume) {
    OrreryAudio.volume = volume;
    if (OrreryAudio.gain) OrreryAudio.gain.gain.value = volume;
  },

  // The value stored under KEY into a buffer of `size` bytes: its length, or -1 when there is
  // none (or the browser keeps no storage), or -2 when it does not fit.
  orrery_storage_get: function (key, out, size) {
    var value = null;
    try {
      value = window.localStorage.getItem('orrery.' + UTF8ToString(key));
    } catch (e) {
      return -1;
    }
    if (value === null) return -1;
    if (lengthBytesUTF8(value) + 1 > size) return -2;
    return stringToUTF8(value, out, size);
  },

  // 1 when stored, 0 when the browser refuses (storage disabled or full).
  orrery_storage_set: function (key, value) {
    try {
      window.localStorage.setItem('orrery.' + UTF8ToString(key), String(value));
      return 1;
    } catch (e) {
      return 0;
    }
  },

  // A link in a new tab that cannot reach back into the app's page.
  orrery_open_url: function (url) {
    try {
      window.open(UTF8ToString(url), '_blank', 'noopener,noreferrer');
    } catch (e) {
      console.warn('orrery: cannot open a link: ' + e);
    }
  },

  // Older browsers' clipboard: a selected, hidden text area and the copy command.
  $OrreryCopy: function (text) {
    try {
      var area = document.createElement('textarea');
      area.value = text;
      area.setAttribute('readonly', '');
      area.style.position = 'fixed';
      area.style.opacity = '0';
      document.body.appendChild(area);
      area.select();
      var ok = document.execCommand('copy');
      document.body.removeChild(area);
      return ok;
    } catch (e) {
      return false;
    }
  },

  // The browser's share sheet where it has one (returns 1); otherwise the text goes to the
  // clipboard and the app is told once it is there (returns 0); -1 when neither can be tried.
  orrery_share__deps: ['$OrreryCopy'],
  orrery_share: function (subject, text) {
    var s = UTF8ToString(subject);
    var t = UTF8ToString(text);
    var copied = function () { Module['_orrery_web_copied'](); };
    if (navigator.share) {
      navigator.share({ title: s, text: t }).catch(function () {});
      return 1;
    }
    if (navigator.clipboard && navigator.clipboard.writeText) {
      navigator.clipboard.writeText(t).then(copied, function () {
        if (OrreryCopy(t)) copied();
      });
      return 0;
    }
    return OrreryCopy(t) ? (copied(), 0) : -1;
  },

  // The browser's back gesture (and Android's) as the app's back key: an entry of the app's own
  // lies over the page's, and each Back that takes it is given back while the app runs. Once the
  // app has closed, Back is the browser's again, and leaving goes back past both entries to
  // where the reader came from; a page opened fresh has nowhere to go back to, so an installed
  // app's own window closes, and a tab stays on the page's closing word.
  $OrreryHistory: {
    closed: false,
    // Marks the page's entry and lays the app's over it; a reload finds the app's entry current
    // and lays no second one. Each says whether anything lies before the page's.
    init: function () {
      var state = history.state;
      if (!state || state.orrery !== 'over') {
        // A page started again over its own entry knows already.
        var fresh = state && state.orrery === 'page' ? !!state.fresh : history.length <= 1;
        history.replaceState({ orrery: 'page', fresh: fresh }, '');
        history.pushState({ orrery: 'over', fresh: fresh }, '');
      }
      window.addEventListener('popstate', function (e) {
        if (OrreryHistory.closed) return;
        if (e.state && e.state.orrery === 'over') return; // forward onto the app's entry again
        Module['_orrery_web_back']();
        history.pushState({ orrery: 'over', fresh: !!(e.state && e.state.fresh) }, '');
      });
    },
    leave: function () {
      if (OrreryHistory.closed) return;
      OrreryHistory.closed = true;
      var state = history.state || {};
      var over = state.orrery === 'over' ? 1 : 0;
      var standalone = false;
      try {
        standalone = window.matchMedia('(display-mode: standalone)').matches ||
          window.navigator.standalone === true;
      } catch (e) {}
      if (!state.fresh) {
        history.go(-(over + 1));
      } else if (standalone) {
        window.close();
      } else if (over) {
        history.back(); // onto the page's entry, so that the next Back leaves
      }
    },
  },

  orrery_history_init__deps: ['$OrreryHistory'],
  orrery_history_init: function () {
    try {
      OrreryHistory.init();
    } catch (e) {
      console.warn('orrery: no back gesture: ' + e);
    }
  },

  // The page's address may turn the house cards off (?ads=off), as --no-ads does on a desktop.
  orrery_page_ads: function () {
    try {
      return new URLSearchParams(location.search).get('ads') === 'off' ? 0 : 1;
    } catch (e) {
      return 1;
    }
  },

  // The page's loading screen and messages (web/loader.js).
  orrery_page_ready: function () {
    if (Module['onFirstFrame']) Module['onFirstFrame']();
  },
  orrery_page_fail: function (message) {
    if (Module['onFail']) Module['onFail'](UTF8ToString(message));
  },
  orrery_page_quit__deps: ['$OrreryHistory'],
  orrery_page_quit: function () {
    if (Module['onQuit']) Module['onQuit']();
    try {
      OrreryHistory.leave();
    } catch (e) {
      console.warn('orrery: cannot leave the page: ' + e);
    }
  },
});
