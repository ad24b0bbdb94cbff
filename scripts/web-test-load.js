// How the site loads and installs, in headless Chromium (scripts/web-test.sh runs this after
// scripts/web-test.js).
//
// Over a link paced on this machine (10 Mbit/s with 40 ms of latency, the server compressing
// what compresses), the menu's first frame comes within 4 s, the progress text never counts
// past its total, and the maps all arrive after the first frame, each drawn in place of its
// stand-in; the page is installable (Chromium's installability errors are none) and its
// manifest's icons load at their sizes, the maskable one covering its corners; a new build is
// taken whole at the next start, never mixed with the one running; a page used offline asks to
// keep its storage; and the console says no warning and no error on the way.
//
// With MEASURE=1 it only measures: the first frame at 10 and at 1.6 Mbit/s (RATES to change),
// for the site in SITE, printed on one line each.
'use strict';

const crypto = require('crypto');
const fs = require('fs');
const os = require('os');
const path = require('path');
const support = require('./web-test-support');
const { SITE, OUT, BROWSER, launch, keepLocal } = support;

const MEASURE = process.env.MEASURE === '1';
const LATENCY_MS = 40;
const tally = support.tally();
const { check } = tally;

// The site over a slow link: one link shared by every connection, its bytes leaving at
// `bitsPerSecond`, each response beginning `LATENCY_MS` after its request, what compresses sent
// gzipped. bitsPerSecond 0: as fast as the machine goes. `root()` may change between requests
// (a new build deployed).
function serve(root, bitsPerSecond) {
  return support.serve({ root, bitsPerSecond, latencyMs: LATENCY_MS, compress: true });
}

// A profile of its own, as a reader's browser has: Chromium installs no app from an incognito
// window, which a plain context is.
async function launchProfile() {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'orrery-profile-'));
  const context = await support.chromium.launchPersistentContext(dir, Object.assign({
    viewport: { width: 1280, height: 720 }, deviceScaleFactor: 1, serviceWorkers: 'allow',
  }, BROWSER));
  await keepLocal(context);
  const close = context.close.bind(context);
  context.close = async () => {
    await close();
    fs.rmSync(dir, { recursive: true, force: true });
  };
  return context;
}

async function newContext(browser) {
  const context = await browser.newContext({
    viewport: { width: 1280, height: 720 }, deviceScaleFactor: 1, serviceWorkers: 'allow',
  });
  await keepLocal(context);
  return context;
}

// Every warning and error a page says, with what said it.
const said = [];
// The software rasteriser's own notes on its performance ("GL Driver Message (OpenGL,
// Performance, ...)") are the browser's about this machine, not the page's: counted apart.
const driverNotes = [];
function watch(page, where) {
  support.watchConsole(page, said, {
    warnings: true, where, expected: /GL Driver Message \(OpenGL, Performance/, aside: driverNotes,
  });
}

// Polled twice as often as the other tests' pages.
const waitFor = (page, what, fn, arg, timeout) => support.waitFor(page, what, fn, arg, timeout, 50);
const firstFrame = (page, timeout) => support.firstFrame(page, timeout, 'the first frame', 50);

// The mean difference per channel of two screenshots (PNG) inside a rectangle of CSS pixels
// from the top-left, over the pixels lit in either, worked out by the page itself.
async function differ(page, a, b, rect) {
  return page.evaluate(async ([a, b, rect]) => {
    const read = (b64) => new Promise((resolve, reject) => {
      const img = new Image();
      img.onload = () => resolve(img);
      img.onerror = reject;
      img.src = 'data:image/png;base64,' + b64;
    });
    const pixels = (img) => {
      const c = document.createElement('canvas');
      c.width = rect[2];
      c.height = rect[3];
      const g = c.getContext('2d', { willReadFrequently: true });
      g.drawImage(img, -rect[0], -rect[1]);
      return g.getImageData(0, 0, rect[2], rect[3]).data;
    };
    const [pa, pb] = [pixels(await read(a)), pixels(await read(b))];
    // Over the pixels lit in either (the bodies, not the sky between them).
    let sum = 0, n = 0;
    for (let i = 0; i < pa.length; i += 4) {
      if (Math.max(pa[i], pa[i + 1], pa[i + 2], pb[i], pb[i + 1], pb[i + 2]) < 48) continue;
      sum += Math.abs(pa[i] - pb[i]) + Math.abs(pa[i + 1] - pb[i + 1]) + Math.abs(pa[i + 2] - pb[i + 2]);
      n += 3;
    }
    return n ? sum / n : 0;
  }, [a.toString('base64'), b.toString('base64'), rect]);
}

// ---- the first frame over a slow link ----

// A first visit (nothing cached) at `mbit` Mbit/s: the first frame's time from navigation, and
// the progress texts the page showed on its way.
async function firstVisit(browser, mbit, more) {
  const server = await serve(() => SITE, mbit * 1e6);
  const context = await newContext(browser);
  const page = await context.newPage();
  watch(page, mbit + ' Mbit/s');
  const texts = [];
  await page.exposeFunction('__orreryStatus', (t) => texts.push(t));
  await page.addInitScript(() => {
    new MutationObserver(() => {
      const s = document.getElementById('status');
      if (s) window.__orreryStatus(s.textContent);
    }).observe(document, { subtree: true, childList: true, characterData: true });
  });
  await page.goto(server.url + '?ads=off');
  const started = await firstFrame(page, 240000);
  const at = started ? await page.evaluate(() => Module.firstFrameAt) : Infinity;
  const result = { at, texts, started };
  if (more) await more(page, result);
  await context.close();
  await server.close();
  return result;
}

async function measure() {
  const browser = await launch();
  try {
    for (const mbit of (process.env.RATES || '10,1.6').split(',').map(Number)) {
      const r = await firstVisit(browser, mbit);
      console.log('first frame at ' + mbit + ' Mbit/s, ' + LATENCY_MS + ' ms: ' +
        (r.started ? (r.at / 1000).toFixed(1) + ' s' : 'none within 240 s') + ' (' + SITE + ')');
    }
  } finally {
    await browser.close();
  }
}

// ---- a new build of the site, for the service worker ----

// A copy of the site as the next build would be: the app's script changed, and the loader and
// the worker told so, its digest and the build's identity new. The maps are the same.
function nextBuild() {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'orrery-next-build-'));
  for (const f of fs.readdirSync(SITE)) {
    if (fs.statSync(path.join(SITE, f)).isFile()) fs.copyFileSync(path.join(SITE, f), path.join(dir, f));
  }
  const app = path.join(dir, 'orrery.js');
  fs.appendFileSync(app, '\n// the next build\n');
  const digest = crypto.createHash('md5').update(fs.readFileSync(app)).digest('hex').slice(0, 12);
  const loader = fs.readFileSync(path.join(dir, 'loader.js'), 'utf8');
  const build = /var BUILD = '([0-9a-f]+)'/.exec(loader)[1];
  const old = /"orrery\.js": "([0-9a-f]+)"/.exec(loader)[1];
  const next = crypto.createHash('md5').update(build + digest).digest('hex').slice(0, 12);
  for (const f of ['loader.js', 'sw.js']) {
    const text = fs.readFileSync(path.join(dir, f), 'utf8').split(build).join(next)
      .replace('"orrery.js": "' + old + '"', '"orrery.js": "' + digest + '"');
    fs.writeFileSync(path.join(dir, f), text);
  }
  return { dir, build: next, was: build, app: digest, oldApp: old };
}

// ---- the checks ----

async function main() {
  fs.mkdirSync(OUT, { recursive: true });
  const browser = await launch();
  await tally.steps('the load test', async () => {
    // A first visit at 10 Mbit/s: the menu first, then the maps, drawn as they come.
    const rawMb = (n) => n / 1048576;
    const loader = fs.readFileSync(path.join(SITE, 'loader.js'), 'utf8');
    const sizes = JSON.parse('{' + /var SIZES = \{([^}]*)\}/.exec(loader)[1] + '}');
    const coreMb = rawMb(sizes['orrery-core.data'] + sizes['orrery.wasm']);
    const visit = await firstVisit(browser, 10, async (page, r) => {
      if (!r.started) return;
      const before = await page.evaluate(() => ({
        maps: Module.maps.arrived, refreshed: Module.frameTimes().modelsRefreshed,
      }));
      r.mapsAtFirstFrame = before.maps;
      // Straight to the planets, while their maps are on their way: stand-ins, not a blank.
      await page.evaluate(() => {
        for (const line of ['click /Canvas/exploreMainButton', 'wait 1',
          'click /Canvas/explorePanel/Planets', 'wait 1.5']) Module.drive(line);
      });
      await page.waitForTimeout(800);
      const box = await page.evaluate(() => {
        const panel = Module.layout().layout.find((e) => e.path === '/Canvas/planetPanel');
        return panel ? panel.rect : null;
      });
      const free = box ? [Math.ceil(box[0] + box[2]), 0, Math.floor(1280 - box[0] - box[2]), 720]
        : [640, 0, 640, 720];
      r.scene = await page.evaluate(() => Module.drive('scene')[0].scene);
      r.earlyMaps = await page.evaluate(() => Module.maps.arrived);
      const early = await page.screenshot();
      fs.writeFileSync(path.join(OUT, 'load-stand-ins.png'), early);
      r.earlySpread = await page.evaluate(async ([b64, rect]) => {
        const img = new Image();
        img.src = 'data:image/png;base64,' + b64;
        await img.decode();
        const c = document.createElement('canvas');
        c.width = rect[2];
        c.height = rect[3];
        const g = c.getContext('2d', { willReadFrequently: true });
        g.drawImage(img, -rect[0], -rect[1]);
        const d = g.getImageData(0, 0, rect[2], rect[3]).data;
        let n = 0, s = 0, q = 0;
        for (let i = 0; i < d.length; i += 4) {
          const l = 0.2126 * d[i] + 0.7152 * d[i + 1] + 0.0722 * d[i + 2];
          n++;
          s += l;
          q += l * l;
        }
        return Math.sqrt(Math.max(0, q / n - (s / n) * (s / n)));
      }, [early.toString('base64'), free]);
      r.mapsDone = await waitFor(page, 'the maps', () => Module.maps.done, undefined, 120000);
      r.maps = await page.evaluate(() => Module.maps);
      const framesAtLast = await page.evaluate(() => Module.frameTimes().frames);
      await page.waitForTimeout(1500);
      const after = await page.evaluate(() => Module.frameTimes());
      r.refreshed = after.modelsRefreshed - before.refreshed;
      r.framesAfter = after.frames - framesAtLast;
      const late = await page.screenshot();
      fs.writeFileSync(path.join(OUT, 'load-maps.png'), late);
      r.changed = await differ(page, early, late, free);
      r.free = free;
    });
    console.log('first frame at 10 Mbit/s, ' + LATENCY_MS + ' ms: ' + (visit.at / 1000).toFixed(2) + ' s');
    check('over 10 Mbit/s with 40 ms of latency the menu\'s first frame comes within 4 s',
      visit.started && visit.at < 4000, (visit.at / 1000).toFixed(2) + ' s');
    const counted = visit.texts.map((t) => /([\d.]+) of ([\d.]+) MB/.exec(t)).filter(Boolean);
    const over = counted.filter((m) => Number(m[1]) > Number(m[2]) ||
      Math.abs(Number(m[2]) - coreMb) > 0.06);
    check('the progress text counts up to the download\'s own size, never past it',
      counted.length > 1 && over.length === 0,
      counted.length + ' texts, last "' + (visit.texts.filter((t) => /MB/.test(t)).pop() || '') +
      '", ' + coreMb.toFixed(1) + ' MB to come' + (over.length ? ', wrong: ' + over[0][0] : ''));
    if (visit.started) {
      check('no map has arrived at the first frame', visit.mapsAtFirstFrame === 0,
        visit.mapsAtFirstFrame + ' packages');
      check('a scene shown before its maps draws its stand-ins, not a blank',
        visit.scene === 'PlanetsFull' && visit.earlyMaps < visit.maps.packages && visit.earlySpread > 6,
        visit.scene + ', ' + visit.earlyMaps + ' of ' + visit.maps.packages + ' packages, spread ' +
        (visit.earlySpread || 0).toFixed(1));
      const times = visit.maps.at || [];
      check('every map package arrives after the first frame', visit.mapsDone &&
        visit.maps.arrived === visit.maps.packages && visit.maps.failed === 0 &&
        times.every((t) => t > visit.at),
        visit.maps.arrived + ' of ' + visit.maps.packages + ' packages, ' + visit.maps.files +
        ' files, the last ' + ((times[times.length - 1] || 0) / 1000).toFixed(1) + ' s');
      check('the screen is drawn again with the maps in place of the stand-ins',
        visit.refreshed > 0 && visit.framesAfter > 0 && visit.changed > 2,
        visit.refreshed + ' models took their maps, ' + visit.framesAfter + ' frames after, the ' +
        'bodies changed by ' + (visit.changed || 0).toFixed(1) + ' a channel');
    }

    // Installable: Chromium's own verdict, the manifest's icons, the favicon.
    const server = await serve(() => SITE, 0);
    const context = await launchProfile();
    const page = await context.newPage();
    watch(page, 'install');
    await page.goto(server.url + '?ads=off');
    await firstFrame(page, 60000);
    await waitFor(page, 'the service worker', () => navigator.serviceWorker.controller, undefined, 10000);
    const cdp = await context.newCDPSession(page);
    let errors = null;
    try {
      errors = (await cdp.send('Page.getInstallabilityErrors')).installabilityErrors;
    } catch (e) {
      errors = [{ errorId: 'not asked: ' + e.message.split('\n')[0] }];
    }
    check('Chromium finds the page installable (no installability errors)', errors && errors.length === 0,
      errors ? errors.map((e) => e.errorId).join(', ') : '');
    const icons = await page.evaluate(async () => {
      const link = document.querySelector('link[rel="manifest"]');
      const manifest = await (await fetch(link.href)).json();
      const out = { manifest, icons: [] };
      for (const icon of manifest.icons) {
        const url = new URL(icon.src, link.href).href;
        const response = await fetch(url);
        const row = { src: icon.src, status: response.status, type: response.headers.get('content-type') };
        try {
          const img = new Image();
          img.src = url;
          await img.decode();
          row.size = img.naturalWidth + 'x' + img.naturalHeight;
          const c = document.createElement('canvas');
          c.width = c.height = 64;
          const g = c.getContext('2d', { willReadFrequently: true });
          g.drawImage(img, 0, 0, 64, 64);
          row.corner = g.getImageData(0, 0, 1, 1).data[3];
          row.middle = g.getImageData(32, 32, 1, 1).data[3];
        } catch (e) {
          row.error = String(e);
        }
        out.icons.push(row);
      }
      const favicon = document.querySelector('link[rel="icon"]');
      out.favicon = favicon ? (await fetch(favicon.href)).status : 0;
      return out;
    });
    const m = icons.manifest;
    check('the manifest names the app, its start, scope, standalone display and colours',
      m.name && m.short_name && m.start_url && m.scope && m.display === 'standalone' &&
      /^#070B1A$/i.test(m.theme_color) && /^#070B1A$/i.test(m.background_color),
      [m.short_name, m.start_url, m.scope, m.display, m.theme_color, m.background_color].join(' '));
    const declared = (i) => m.icons.find((x) => x.src === i.src).sizes;
    const bad = icons.icons.filter((i) => i.status !== 200 || i.error || !i.middle ||
      (declared(i) !== 'any' && declared(i) !== i.size));
    const sized = (s) => m.icons.some((i) => i.sizes === s && /png/.test(i.type));
    const maskable = icons.icons.find((i) => m.icons.find((x) => x.src === i.src).purpose === 'maskable');
    check('every icon of the manifest loads, at the size it says', bad.length === 0 &&
      sized('192x192') && sized('512x512'),
      icons.icons.map((i) => i.src + ' ' + i.status + ' ' + (i.size || i.error)).join(', '));
    check('the maskable icon covers its corners, the others leave them clear',
      maskable && maskable.corner === 255 &&
      icons.icons.filter((i) => i !== maskable && /png/.test(i.type || '')).every((i) => i.corner < 255),
      icons.icons.map((i) => i.src + ' corner ' + i.corner).join(', '));
    check('the favicon loads', icons.favicon === 200, 'status ' + icons.favicon);

    // Used offline: the page starts from its worker's cache and asks to keep its storage.
    await waitFor(page, 'the maps kept', () => Module.maps.done, undefined, 60000);
    await page.waitForTimeout(500);
    await server.close();
    await context.setOffline(true);
    await page.reload();
    const offline = await firstFrame(page, 60000);
    if (offline) await waitFor(page, 'the storage asked for', () => Module.persist, undefined, 5000);
    const persist = offline ? await page.evaluate(() => Module.persist || null) : null;
    check('offline, the page starts and asks the browser to keep its storage',
      offline && persist && persist.asked === 'offline', JSON.stringify(persist));
    await context.setOffline(false);
    await page.close();

    // A new build: found while a page runs, taken whole at the next start.
    const next = nextBuild();
    let root = SITE;
    const server2 = await serve(() => root, 0);
    const running = await context.newPage();
    watch(running, 'update');
    await running.goto(server2.url + '?ads=off');
    await firstFrame(running, 60000);
    await waitFor(running, 'the service worker', () => navigator.serviceWorker.controller, undefined, 10000);
    await waitFor(running, 'the maps kept', () => Module.maps.done, undefined, 60000);
    await running.waitForTimeout(500);
    root = next.dir;
    const from = server2.log.length;
    const waiting = await running.evaluate(async () => {
      const r = await navigator.serviceWorker.getRegistration();
      await r.update();
      const w = r.installing || r.waiting;
      if (w && w.state !== 'installed') {
        await new Promise((done) => {
          w.addEventListener('statechange', () => { if (w.state !== 'installing') done(); });
        });
      }
      return { waiting: !!r.waiting, build: Module.build };
    });
    const stillOld = await running.evaluate(() => Module.drive('scene')[0].scene);
    check('a new build installs beside the running one, which goes on as it was',
      waiting.waiting && waiting.build === next.was && stillOld === 'MainMenuFinal',
      JSON.stringify(waiting) + ', ' + stillOld);
    await running.close();
    const fresh = await context.newPage();
    watch(fresh, 'next start');
    const seen = [];
    fresh.on('request', (r) => seen.push(new URL(r.url()).pathname.split('/').pop() + new URL(r.url()).search));
    await fresh.goto(server2.url + '?ads=off');
    await firstFrame(fresh, 60000);
    await fresh.waitForTimeout(500);
    const now = await fresh.evaluate(async () => ({ build: Module.build, caches: await caches.keys() }));
    const mixed = seen.filter((s) => s.startsWith('orrery.js?v=') && !s.endsWith(next.app));
    check('the next start runs the new build whole, its cache alone kept',
      now.build === next.build && mixed.length === 0 && now.caches.length === 1 &&
      now.caches[0] === 'orrery-' + next.build,
      now.build + ', caches ' + now.caches.join(' ') + (mixed.length ? ', also ' + mixed.join(' ') : ''));
    const fetchedAgain = server2.log.slice(from).filter((l) => /orrery-maps-\d+\.data/.test(l));
    check('the maps the new build shares with the old are not fetched again',
      fetchedAgain.length === 0, fetchedAgain.join(' ') || 'none fetched');
    await fresh.close();
    await context.close();
    await server2.close();
    fs.rmSync(next.dir, { recursive: true, force: true });
  }, {
    browser,
    last: () => check('no warning and no error in the browser console', said.length === 0,
      said.length + ' said' + (said.length ? ': ' + said.slice(0, 5).join(' | ') : '') +
      (driverNotes.length ? '; the GL driver\'s performance notes apart: ' + driverNotes.length : '')),
  });
  tally.finish('counts-load', 'load');
}

support.run(MEASURE ? measure : main);
