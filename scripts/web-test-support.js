// What the browser tests share (scripts/web-test.js, web-test-back.js, web-test-phone.js and
// web-test-load.js): their tally of checks, the site's server on this machine, Chromium with
// software GL, waiting on the page, the driver's commands and the console's faults. Each test
// keeps its own checks and its own words; scripts/web-test.sh gives them TOOLS, CHROMIUM, SITE
// and OUT.
'use strict';

const fs = require('fs');
const http = require('http');
const path = require('path');
const zlib = require('zlib');
const { chromium } = require(path.join(process.env.TOOLS, 'node_modules', 'playwright-core'));

const SITE = process.env.SITE;
const OUT = process.env.OUT;

// ---- the tally: one line a check, the counts for scripts/web-test.sh ----

function tally() {
  const t = {
    passed: 0,
    failed: 0,
    check(name, ok, detail) {
      if (ok) {
        t.passed++;
        console.log('ok: ' + name + (detail ? ' (' + detail + ')' : ''));
      } else {
        t.failed++;
        console.log('FAIL: ' + name + (detail ? ': ' + detail : ''));
      }
      return ok;
    },
    // A test's steps in order: one that throws fails "WHAT ran to its end" and ends them. Then,
    // whatever happened, `last` (its check of the console) and the browser and server closed.
    async steps(what, body, { last, browser, server }) {
      try {
        await body();
      } catch (e) {
        t.check(what + ' ran to its end', false, e.message.split('\n')[0]);
      } finally {
        last();
        await browser.close();
        if (server) await server.close().catch(() => {});
      }
    },
    // OUT/FILE holds "PASSED FAILED", which scripts/web-test.sh adds to its total.
    save(file) {
      fs.writeFileSync(path.join(OUT, file), t.passed + ' ' + t.failed + '\n');
    },
    // The counts saved, the test's last line, and its exit status.
    finish(file, what) {
      t.save(file);
      console.log(what + ': ' + t.passed + ' passed, ' + t.failed + ' failed');
      process.exit(t.failed ? 1 : 0);
    },
  };
  return t;
}

// A test's main, whose throw is a fault of its own.
function run(main) {
  main().catch((e) => {
    console.log('FAIL: ' + e.stack);
    process.exit(1);
  });
}

// ---- the site's server, on this machine only ----

const TYPES = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript; charset=utf-8',
  '.json': 'application/json',
  '.webmanifest': 'application/manifest+json',
  '.wasm': 'application/wasm',
  '.data': 'application/octet-stream',
  '.png': 'image/png',
  '.svg': 'image/svg+xml',
};
const COMPRESSED = new Set(['.html', '.js', '.json', '.webmanifest', '.wasm', '.data', '.svg']);

// Serves a folder (SITE unless `root` says, a function where it may change between requests, as
// a new build deployed) on 127.0.0.1. By default files go as they are, as fast as the machine
// goes. `compress`: what compresses goes gzipped to a browser that takes it. `bitsPerSecond`:
// one link shared by every connection, its bytes leaving at that rate, each response beginning
// `latencyMs` after its request. The server's `log` lists the paths asked for.
function serve(options = {}) {
  const root = typeof options.root === 'function' ? options.root : () => options.root || SITE;
  const bitsPerSecond = options.bitsPerSecond || 0;
  const latencyMs = bitsPerSecond ? options.latencyMs || 0 : 0;
  const compress = !!options.compress;
  const paced = compress || bitsPerSecond > 0;
  const sockets = new Set();
  const gzipped = new Map();
  let linkFreeAt = 0;
  const log = [];
  const send = (res, body) => {
    const chunk = 16384;
    let at = 0;
    const next = () => {
      if (at >= body.length) {
        res.end();
        return;
      }
      const piece = body.subarray(at, at + chunk);
      at += piece.length;
      if (!bitsPerSecond) {
        res.write(piece);
        setImmediate(next);
        return;
      }
      const now = Date.now();
      linkFreeAt = Math.max(now, linkFreeAt) + (piece.length * 8 * 1000) / bitsPerSecond;
      setTimeout(() => {
        if (res.destroyed) return;
        res.write(piece);
        next();
      }, Math.max(0, linkFreeAt - now));
    };
    next();
  };
  const server = http.createServer((req, res) => {
    const url = new URL(req.url, 'http://x');
    let name = decodeURIComponent(url.pathname);
    if (name.endsWith('/')) name += 'index.html';
    const dir = root();
    const file = path.join(dir, path.normalize(name));
    log.push(url.pathname + url.search);
    const answer = () => {
      if (!file.startsWith(dir + path.sep) || !fs.existsSync(file) || !fs.statSync(file).isFile()) {
        res.writeHead(404);
        res.end();
        return;
      }
      const ext = path.extname(file);
      const headers = {
        'Content-Type': TYPES[ext] || 'application/octet-stream',
        'Cache-Control': 'no-cache',
      };
      if (!paced) {
        headers['Content-Length'] = fs.statSync(file).size;
        res.writeHead(200, headers);
        fs.createReadStream(file).pipe(res);
        return;
      }
      let body = fs.readFileSync(file);
      if (compress && COMPRESSED.has(ext) && /\bgzip\b/.test(req.headers['accept-encoding'] || '')) {
        const key = file + ':' + fs.statSync(file).mtimeMs + ':' + body.length;
        if (!gzipped.has(key)) gzipped.set(key, zlib.gzipSync(body, { level: 6 }));
        body = gzipped.get(key);
        headers['Content-Encoding'] = 'gzip';
      }
      headers['Content-Length'] = body.length;
      res.writeHead(200, headers);
      send(res, body);
    };
    if (paced) setTimeout(answer, latencyMs);
    else answer();
  });
  server.on('connection', (s) => {
    sockets.add(s);
    s.on('close', () => sockets.delete(s));
  });
  return new Promise((resolve) => {
    server.listen(0, '127.0.0.1', () => {
      resolve({
        url: 'http://127.0.0.1:' + server.address().port + '/',
        log,
        close: () => new Promise((done) => {
          for (const s of sockets) s.destroy();
          server.close(() => done());
        }),
      });
    });
  });
}

// ---- the browser ----

// Debian's Chromium drawing WebGL in software, quiet on the network; the sandbox needs a user
// other than root.
const BROWSER = {
  executablePath: process.env.CHROMIUM,
  headless: true,
  chromiumSandbox: !(process.getuid && process.getuid() === 0),
  args: ['--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--disable-gpu-sandbox',
    '--no-first-run', '--disable-background-networking', '--disable-component-update',
    '--disable-sync', '--autoplay-policy=user-gesture-required'],
};

function launch() {
  return chromium.launch(BROWSER);
}

// Nothing leaves this machine: links the app opens stop at its edge.
function keepLocal(context) {
  return context.route((url) => url.protocol !== 'about:' && url.hostname !== '127.0.0.1',
    (route) => route.abort());
}

// Collects into `into` what a page says that counts as a fault: its uncaught errors and console
// errors, and its warnings too with `warnings`. A text `expected` matches is no fault (it goes
// to `aside` if given). `where` and `typed` put the page's name and the message's type before
// the text.
function watchConsole(page, into, options = {}) {
  const { warnings = false, expected = null, aside = null, where = '', typed = false } = options;
  const before = where ? where + ': ' : '';
  page.on('console', (m) => {
    if (m.type() !== 'error' && !(warnings && m.type() === 'warning')) return;
    if (expected && expected.test(m.text())) {
      if (aside) aside.push(m.text());
      return;
    }
    into.push(before + (typed ? m.type() + ': ' : '') + m.text());
  });
  page.on('pageerror', (e) => into.push(before + String(e)));
}

// ---- the page ----

// Until `fn` holds in the page; a timeout says what it waited for and gives false.
async function waitFor(page, what, fn, arg, timeout = 20000, polling = 100) {
  try {
    await page.waitForFunction(fn, arg, { timeout, polling });
    return true;
  } catch (e) {
    console.log('  (timed out waiting for ' + what + ')');
    return false;
  }
}

function firstFrame(page, timeout = 120000, what = 'the first frame', polling = 100) {
  return waitFor(page, what, () => window.Module && Module.firstFrameAt, undefined, timeout, polling);
}

function inScene(page, name) {
  return waitFor(page, 'scene ' + name, (n) => Module.drive('scene')[0].scene === n, name);
}

// Until the interface shows this object fully (panels fade in).
function shown(page, p) {
  return waitFor(page, p, (q) => Module.layout().layout.some((e) => e.path === q && e.opacity > 0.99), p);
}

// Driver lines against the live page, stopping at the first it refuses.
async function drive(page, lines) {
  const refused = await page.evaluate((all) => {
    for (const line of all) {
      const out = Module.drive(line);
      if (out.length && out[0].error) return line + ': ' + out[0].error;
    }
    return '';
  }, lines);
  if (refused) throw new Error(refused);
}

// requestAnimationFrame intervals over `frames` frames, with the scene's scale at the end.
function intervals(page, frames) {
  return page.evaluate((n) => new Promise((resolve) => {
    const t = [];
    let last = 0;
    const step = (now) => {
      if (last) t.push(now - last);
      last = now;
      if (t.length < n) requestAnimationFrame(step);
      else {
        const f = Module.frameTimes();
        resolve({ t, scale: f.sceneScale + (f.sceneSamples === false ? ' without multisampling' : '') });
      }
    };
    requestAnimationFrame(step);
  }), frames);
}

module.exports = {
  SITE, OUT, chromium, tally, run, serve, BROWSER, launch, keepLocal, watchConsole, waitFor, firstFrame,
  inScene, shown, drive, intervals,
};
