// The site in headless Chromium, as a reader meets it (scripts/web-test.sh runs this).
//
// Serves SITE on 127.0.0.1, opens it with software GL, and checks what a reader must see: the
// menu drawn with its title, Explore opening the explore panel, the planets screen reached by
// clicks with its list of planets, the Escape key and the browser's back gesture returning to
// the menu, no error in the console, and a second visit starting with the server gone. The
// interface's rectangles come from the page's Module.layout().layout, the driver's `layout`.
// Prints the download sizes, the time to the first frame and the model view's frame times.
'use strict';

const fs = require('fs');
const path = require('path');
const zlib = require('zlib');
const support = require('./web-test-support');
const { SITE, OUT, serve, keepLocal, waitFor, firstFrame, inScene, shown } = support;

const WIDTH = 1280;
const HEIGHT = 720;
const tally = support.tally();
const { check } = tally;

// ---- screenshots: PNG decoding and what a region holds ----

function decodePng(buf) {
  let at = 8;
  let width = 0, height = 0, type = 0;
  const idat = [];
  while (at < buf.length) {
    const len = buf.readUInt32BE(at);
    const kind = buf.toString('ascii', at + 4, at + 8);
    const body = buf.subarray(at + 8, at + 8 + len);
    if (kind === 'IHDR') {
      width = body.readUInt32BE(0);
      height = body.readUInt32BE(4);
      if (body[8] !== 8 || body[12] !== 0) throw new Error('screenshot: not an 8-bit plain PNG');
      type = body[9];
    } else if (kind === 'IDAT') {
      idat.push(body);
    }
    at += 12 + len;
  }
  const channels = type === 6 ? 4 : type === 2 ? 3 : 0;
  if (!channels) throw new Error('screenshot: PNG colour type ' + type);
  const raw = zlib.inflateSync(Buffer.concat(idat));
  const stride = width * channels;
  const px = Buffer.alloc(width * height * 3);
  const prev = Buffer.alloc(stride);
  const line = Buffer.alloc(stride);
  for (let y = 0; y < height; y++) {
    const filter = raw[y * (stride + 1)];
    const src = raw.subarray(y * (stride + 1) + 1, (y + 1) * (stride + 1));
    for (let i = 0; i < stride; i++) {
      const a = i >= channels ? line[i - channels] : 0;
      const b = prev[i];
      const c = i >= channels ? prev[i - channels] : 0;
      let v = src[i];
      if (filter === 1) v += a;
      else if (filter === 2) v += b;
      else if (filter === 3) v += (a + b) >> 1;
      else if (filter === 4) {
        const p = a + b - c;
        const pa = Math.abs(p - a), pb = Math.abs(p - b), pc = Math.abs(p - c);
        v += pa <= pb && pa <= pc ? a : pb <= pc ? b : c;
      }
      line[i] = v & 255;
    }
    for (let x = 0; x < width; x++) {
      px[(y * width + x) * 3] = line[x * channels];
      px[(y * width + x) * 3 + 1] = line[x * channels + 1];
      px[(y * width + x) * 3 + 2] = line[x * channels + 2];
    }
    line.copy(prev);
  }
  return { width, height, px };
}

function luma(img, x, y) {
  const i = (y * img.width + x) * 3;
  return 0.2126 * img.px[i] + 0.7152 * img.px[i + 1] + 0.0722 * img.px[i + 2];
}

// A rectangle of the layout (pixels from the bottom-left) in the screenshot's pixels.
function region(img, rect) {
  const [x, y, w, h] = rect;
  const x0 = Math.max(0, Math.floor(x)), x1 = Math.min(img.width, Math.ceil(x + w));
  const y0 = Math.max(0, Math.floor(img.height - y - h)), y1 = Math.min(img.height, Math.ceil(img.height - y));
  return { x0, x1, y0, y1 };
}

function stats(img, rect) {
  const r = rect ? region(img, rect) : { x0: 0, x1: img.width, y0: 0, y1: img.height };
  let n = 0, sum = 0, sq = 0, light = 0;
  const values = [];
  for (let y = r.y0; y < r.y1; y++) {
    for (let x = r.x0; x < r.x1; x++) {
      const l = luma(img, x, y);
      n++;
      sum += l;
      sq += l * l;
      if (l > 170) light++;
      if ((x + y) % 7 === 0) values.push(l);
    }
  }
  values.sort((a, b) => a - b);
  const mean = n ? sum / n : 0;
  return {
    n,
    mean,
    spread: n ? Math.sqrt(Math.max(0, sq / n - mean * mean)) : 0,
    light: n ? light / n : 0,
    median: values.length ? values[values.length >> 1] : 0,
  };
}

// How far two screenshots differ inside a rectangle, as a mean per channel.
function difference(a, b, rect) {
  const r = region(a, rect);
  let sum = 0, n = 0;
  for (let y = r.y0; y < r.y1; y++) {
    for (let x = r.x0; x < r.x1; x++) {
      const i = (y * a.width + x) * 3;
      sum += Math.abs(a.px[i] - b.px[i]) + Math.abs(a.px[i + 1] - b.px[i + 1]) +
        Math.abs(a.px[i + 2] - b.px[i + 2]);
      n += 3;
    }
  }
  return n ? sum / n : 0;
}

// ---- the page ----

async function scene(page) {
  return page.evaluate(() => Module.drive('scene')[0].scene);
}

async function layout(page) {
  return page.evaluate(() => Module.layout().layout);
}

function entry(list, p) {
  return list.find((e) => e.path === p);
}

async function shot(page, name) {
  const buf = await page.screenshot();
  fs.writeFileSync(path.join(OUT, name + '.png'), buf);
  return decodePng(buf);
}

async function click(page, list, p) {
  const e = entry(list, p);
  if (!e) throw new Error('no control ' + p + ' in the layout');
  const [x, y, w, h] = e.rect;
  await page.mouse.click(x + w / 2, page.viewportSize().height - (y + h / 2));
}

function settle(page, ms) {
  return page.waitForTimeout(ms);
}

// A dark panel with light text on it: what a reader reads.
function readable(s) {
  return s.median < 110 && s.light > 0.004;
}

// Whether the packed data holds files under this folder (the package's listing says).
function packed(folder) {
  return fs.readdirSync(SITE).filter((f) => /^orrery-.*\.js$/.test(f))
    .some((f) => fs.readFileSync(path.join(SITE, f), 'utf8').includes('"filename": "' + folder) ||
      fs.readFileSync(path.join(SITE, f), 'utf8').includes('"filename":"' + folder));
}

function sizes() {
  const files = fs.readdirSync(SITE).filter((f) => fs.statSync(path.join(SITE, f)).isFile());
  let raw = 0, gz = 0, rawMaps = 0, gzMaps = 0;
  const rows = [];
  for (const f of files.sort()) {
    const data = fs.readFileSync(path.join(SITE, f));
    const z = zlib.gzipSync(data, { level: 9 }).length;
    rows.push('  ' + f.padEnd(20) + String(data.length).padStart(12) + String(z).padStart(12));
    if (/maps/.test(f)) {
      rawMaps += data.length;
      gzMaps += z;
    } else {
      raw += data.length;
      gz += z;
    }
  }
  const mb = (n) => (n / 1048576).toFixed(2) + ' MB';
  console.log('download sizes (bytes, raw and gzip -9):');
  console.log(rows.join('\n'));
  console.log('download without the maps: ' + mb(gz) + ' gzip (' + mb(raw) + ' raw)');
  console.log('download with the maps:    ' + mb(gz + gzMaps) + ' gzip (' + mb(raw + rawMaps) + ' raw)');
}

async function main() {
  fs.mkdirSync(OUT, { recursive: true });
  const server = await serve();
  const browser = await support.launch();
  const context = await browser.newContext({
    viewport: { width: WIDTH, height: HEIGHT }, deviceScaleFactor: 1, serviceWorkers: 'allow',
  });
  await keepLocal(context);
  const errors = [];
  const watch = (page) => support.watchConsole(page, errors);

  await tally.steps('the browser test', async () => {
    // ---- first visit ----
    const page = await context.newPage();
    watch(page);
    // The house cards come at their own times; the screens are checked without them. The app's
    // address takes the place of the new page's own first entry, as in a tab opened on a link:
    // leaving it at the end then stays on the page's closing word (scripts/web-test-back.js
    // leaves for a page before it).
    await page.evaluate((u) => location.replace(u), server.url + '?ads=off');
    await page.waitForURL(server.url + '?ads=off');
    const started = await firstFrame(page);
    if (!check('the app starts and draws its first frame', started)) {
      const text = await page.evaluate(() => document.getElementById('status').textContent);
      console.log('  the page says: ' + text);
      throw new Error('the app did not start');
    }
    const firstAt = await page.evaluate(() => Module.firstFrameAt);
    console.log('time from navigation to the menu\'s first frame: ' + firstAt.toFixed(0) + ' ms');
    await settle(page, 1500);

    // The menu: drawn, with its title where the layout puts it.
    check('the menu scene is loaded', (await scene(page)) === 'MainMenuFinal');
    let list = await layout(page);
    const menu = await shot(page, 'menu');
    const whole = stats(menu);
    check('the menu is drawn (not a blank screen)', whole.spread > 8, 'spread ' + whole.spread.toFixed(1));
    const title = entry(list, '/Canvas/Title');
    if (check('the layout has the menu title', !!title)) {
      const s = stats(menu, title.rect);
      check('the title area shows light text', s.light > 0.02, (s.light * 100).toFixed(1) + '% light');
    }
    const loading = await page.evaluate(() => getComputedStyle(document.getElementById('loading')).opacity);
    check('the loading screen is gone', Number(loading) < 0.05, 'opacity ' + loading);

    // Explore: the explore panel appears with its topic tiles.
    await click(page, list, '/Canvas/exploreMainButton');
    const opened = await shown(page, '/Canvas/explorePanel/Planets');
    check('a click on Explore opens the explore panel', opened);
    await settle(page, 400);
    list = await layout(page);
    const explore = await shot(page, 'explore');
    const tile = entry(list, '/Canvas/explorePanel/Planets');
    if (tile) {
      const s = stats(explore, tile.rect);
      check('the Planets tile is drawn where the layout puts it', s.light > 0.01 && difference(menu, explore, tile.rect) > 4,
        (s.light * 100).toFixed(1) + '% light, changed by ' + difference(menu, explore, tile.rect).toFixed(1));
    }

    // Planets by its tile: the planets screen with its list of planets.
    await click(page, list, '/Canvas/explorePanel/Planets');
    check('the Planets tile leads to the planets screen', await inScene(page, 'PlanetsFull'));
    await shown(page, '/Canvas/planetPanel');
    await settle(page, 1000);
    list = await layout(page);
    const planets = await shot(page, 'planets');
    check('the planets screen is drawn (not a blank screen)', stats(planets).spread > 8);
    const panel = entry(list, '/Canvas/planetPanel');
    if (check('the layout has the list of planets', !!panel)) {
      const s = stats(planets, panel.rect);
      check('the list of planets reads as light text on a dark panel', readable(s),
        'median ' + s.median.toFixed(0) + ', ' + (s.light * 100).toFixed(1) + '% light');
    }
    const earth = entry(list, '/Canvas/planetPanel/Earth');
    if (earth) {
      const s = stats(planets, earth.rect);
      check('the Earth card shows its name', s.light > 0.01, (s.light * 100).toFixed(1) + '% light');
    }
    // The models: the part of the screen the panel leaves free is not empty space.
    if (panel) {
      const free = [panel.rect[0] + panel.rect[2], 0, WIDTH - panel.rect[0] - panel.rect[2], HEIGHT];
      const s = stats(planets, free);
      check('the planets are drawn beside the list', s.spread > 6, 'spread ' + s.spread.toFixed(1));
    }

    // The Escape key: back to the menu.
    await page.keyboard.press('Escape');
    check('the Escape key returns to the menu', await inScene(page, 'MainMenuFinal'));
    await settle(page, 800);
    const again = await shot(page, 'menu-again');
    const t2 = entry(await layout(page), '/Canvas/Title');
    check('the menu is drawn again with its title', !!t2 && stats(again, t2.rect).light > 0.02);

    // Planets once more, then the browser's back gesture.
    list = await layout(page);
    await click(page, list, '/Canvas/exploreMainButton');
    await shown(page, '/Canvas/explorePanel/Planets');
    await settle(page, 300);
    await click(page, await layout(page), '/Canvas/explorePanel/Planets');
    await inScene(page, 'PlanetsFull');
    await shown(page, '/Canvas/threeDView');
    await settle(page, 300);

    // The model view, and its frame times.
    await click(page, await layout(page), '/Canvas/threeDView');
    check('the 3D model control opens the model view', await shown(page, '/Canvas/picThreDBack'));
    await settle(page, 1000);
    const model = await shot(page, 'model-view');
    check('the model view is drawn (not a blank screen)', stats(model).spread > 6);
    const intervals = (await support.intervals(page, 240)).t;
    const times = await page.evaluate(() => Module.frameTimes());
    intervals.sort((a, b) => a - b);
    const mean = intervals.reduce((a, b) => a + b, 0) / intervals.length;
    console.log('model view frame interval (requestAnimationFrame, 240 frames): mean ' +
      mean.toFixed(2) + ' ms, median ' + intervals[120].toFixed(2) + ' ms, 95th ' +
      intervals[228].toFixed(2) + ' ms');
    console.log('model view time in the app per frame (last 180 frames): mean ' +
      times.workMs.toFixed(2) + ' ms, worst ' + times.worstWorkMs.toFixed(2) + ' ms');

    await click(page, await layout(page), '/Canvas/picThreDBack');
    await shown(page, '/Canvas/planetPanel');
    await page.evaluate(() => history.back());
    check('the browser\'s back gesture returns to the menu', await inScene(page, 'MainMenuFinal'));

    // Reading: a long text reads light on dark, and the wheel and Page Down scroll it.
    await click(page, await layout(page), '/Canvas/exploreMainButton');
    await shown(page, '/Canvas/explorePanel/Planets');
    await settle(page, 300);
    await click(page, await layout(page), '/Canvas/explorePanel/Planets');
    await shown(page, '/Canvas/planetPanel/Earth');
    await settle(page, 300);
    await click(page, await layout(page), '/Canvas/planetPanel/Earth');
    await shown(page, '/Canvas/Earth/earthPanel/InDepth');
    await settle(page, 300);
    await click(page, await layout(page), '/Canvas/Earth/earthPanel/InDepth');
    const textPath = '/Canvas/Earth/earthInDepthPanel/Text';
    if (check('In depth opens Earth\'s reading panel', await shown(page, textPath))) {
      await settle(page, 500);
      const reading = await shot(page, 'reading');
      const text = entry(await layout(page), textPath);
      const s = stats(reading, text.rect);
      check('the reading panel reads as light text on a dark panel', readable(s),
        'median ' + s.median.toFixed(0) + ', ' + (s.light * 100).toFixed(1) + '% light');
      const offset = async () => entry(await layout(page), textPath).scroll[0];
      const [x, y, w, h] = text.rect;
      await page.mouse.move(x + w / 2, HEIGHT - (y + h / 2));
      await page.mouse.wheel(0, 300);
      await settle(page, 400);
      const wheeled = await offset();
      check('the wheel scrolls the text', wheeled > 0, 'offset ' + wheeled.toFixed(0));
      await page.keyboard.press('PageDown');
      await settle(page, 400);
      const paged = await offset();
      check('Page Down scrolls it further', paged > wheeled, 'offset ' + paged.toFixed(0));
    }
    await page.keyboard.press('Escape');
    await inScene(page, 'MainMenuFinal');
    await settle(page, 800);

    // The settings: the music plays through Web Audio once the reader has clicked, the music
    // toggle mutes it, and the browser's storage keeps that for the next visit.
    await click(page, await layout(page), '/Canvas/settingButton');
    check('the settings button opens the settings', await shown(page, '/Canvas/settingPanel/MusicToggle'));
    await settle(page, 300);
    const music = await page.evaluate(() => {
      const a = Module.audio;
      return { state: a.ctx ? a.ctx.state : 'none', playing: a.playing, volume: a.volume };
    });
    if (packed('/assets/music/')) {
      check('the music plays through Web Audio after the first click',
        music.state === 'running' && music.playing > 0 && music.volume === 1, JSON.stringify(music));
    } else {
      console.log('skip: the build packs no music (' + JSON.stringify(music) + ')');
    }
    await click(page, await layout(page), '/Canvas/settingPanel/MusicToggle');
    await settle(page, 300);
    const muted = await page.evaluate(() => ({
      volume: Module.audio.volume,
      gain: Module.audio.gain ? Module.audio.gain.gain.value : null,
      stored: localStorage.getItem('orrery.Muted'),
    }));
    check('the music toggle mutes the music', muted.volume === 0 && muted.gain !== 1, JSON.stringify(muted));
    check('the muted setting is kept in the browser\'s storage', muted.stored === '1');
    await click(page, await layout(page), '/Canvas/settingPanel/Close');
    await settle(page, 600);

    // Sharing: a browser without a share sheet puts the store link on the clipboard.
    await context.grantPermissions(['clipboard-read', 'clipboard-write'], { origin: server.url });
    await page.evaluate(() => navigator.clipboard.writeText(''));
    await click(page, await layout(page), '/Canvas/ShareButton');
    await settle(page, 500);
    const shared = await page.evaluate(() => navigator.clipboard.readText());
    check('Share puts the store link on the clipboard', /^https:\/\/[^/]+\/store\/apps\/details\?id=[\w.]+$/.test(shared), shared);

    // Rating: the store's page in a new tab (the request stops at this machine's edge).
    const opened2 = context.waitForEvent('request', {
      predicate: (r) => r.url().includes('/store/apps/details?id='), timeout: 10000,
    }).then((r) => r.url(), () => '');
    await click(page, await layout(page), '/Canvas/RateButton');
    const rated = await opened2;
    check('Rate opens the store\'s page in a new tab', rated.startsWith('https://'), rated);
    for (const other of context.pages()) if (other !== page) await other.close();
    await page.bringToFront(); // a hidden tab draws no frames

    // A portrait window: the canvas follows the page, and the menu lays itself out anew.
    await page.setViewportSize({ width: HEIGHT, height: WIDTH });
    const turned = await waitFor(page, 'the portrait layout', (w) => {
      const t = Module.layout().layout.find((e) => e.path === '/Canvas/Title');
      return t && Math.abs(t.rect[0] + t.rect[2] / 2 - w / 2) < 40;
    }, HEIGHT);
    check('in a portrait window the menu\'s title is centred at the top', turned);
    await settle(page, 500);
    const portrait = await shot(page, 'menu-portrait');
    const pt = entry(await layout(page), '/Canvas/Title');
    check('the portrait menu fills the window, title drawn',
      portrait.width === HEIGHT && portrait.height === WIDTH && !!pt && stats(portrait, pt.rect).light > 0.02);
    await page.setViewportSize({ width: WIDTH, height: HEIGHT });

    // The next visit: the setting holds (the settings panel shows it on opening).
    await page.reload();
    await firstFrame(page, 60000, 'the first frame again');
    await settle(page, 500);
    await click(page, await layout(page), '/Canvas/settingButton');
    await shown(page, '/Canvas/settingPanel/MusicToggle');
    await settle(page, 300);
    check('the muted setting holds on the next visit', await page.evaluate(() => Module.audio.volume) === 0);

    // A touch screen: a tap on Explore opens the explore panel, the finger acting as the pointer.
    const touch = await browser.newContext({
      viewport: { width: HEIGHT, height: WIDTH }, deviceScaleFactor: 2, hasTouch: true,
    });
    await keepLocal(touch);
    const phone = await touch.newPage();
    watch(phone);
    await phone.goto(server.url + '?ads=off');
    await firstFrame(phone, 60000, 'the first frame on the phone');
    await settle(phone, 800);
    const drawable = await phone.evaluate(() => [Module.canvas.width, Module.canvas.height]);
    check('the canvas has the device\'s pixels', drawable[0] === 2 * HEIGHT && drawable[1] === 2 * WIDTH,
      drawable.join('x'));
    const button = entry(await layout(phone), '/Canvas/exploreMainButton');
    if (button) {
      const [x, y, w, h] = button.rect.map((v) => v / 2);
      await phone.touchscreen.tap(x + w / 2, WIDTH - (y + h / 2));
    }
    check('a tap on Explore opens the explore panel', await shown(phone, '/Canvas/explorePanel/Planets'));
    await touch.close();

    // The house cards read their texts from the content (content/cards/TOPIC.md), as the window's
    // do: a card shown after two moves between screens says its topic's own words.
    const cards = await context.newPage();
    watch(cards);
    await cards.goto(server.url);
    await firstFrame(cards, 60000, 'the first frame with the house cards on');
    const card = await cards.evaluate(() => {
      for (const line of ['click /Canvas/exploreMainButton', 'click /Canvas/explorePanel/Planets', 'wait 2',
        'click /Canvas/sceneChangeBtn', 'click /Canvas/sceneChangerPanel/Moons', 'wait 0.5']) {
        const out = Module.drive(line);
        if (out.length && out[0].error) return { error: line + ': ' + out[0].error };
      }
      return Module.drive('house-card')[0].houseCard;
    });
    if (check('a house card shows after two moves between screens', card && card.topic && !card.error,
      JSON.stringify(card))) {
      const file = path.join(__dirname, '..', 'content', 'cards', card.topic + '.md');
      const words = fs.readFileSync(file, 'utf8').replace(/[\n ]+$/, '');
      check('the house card says the words of ' + path.relative(path.join(__dirname, '..'), file),
        card.text === words, JSON.stringify(card.text.slice(0, 60)));
    }
    await cards.close();
    await page.bringToFront();

    // Every file is kept for the next visit.
    const kept = await waitFor(page, 'the offline copy', () => caches.keys()
      .then((names) => caches.open(names.find((n) => n === 'orrery-' + Module.build) || 'none'))
      .then((c) => c.keys()).then((k) => {
        const names = k.map((r) => new URL(r.url).pathname.split('/').pop());
        window.__kept = names;
        return ['orrery.js', 'orrery.wasm', 'orrery-core.data', 'loader.js']
          .every((n) => names.includes(n));
      }), undefined, 30000);
    check('the service worker keeps the page, the app and its data', kept);

    // Leaving: the back key on the menu asks, and "Yes, leave" ends the app with a word.
    await page.keyboard.press('Escape');
    if (check('the back key on the menu asks before leaving', await shown(page, '/Canvas/QuitPanel/Yes'))) {
      // Nothing moves under the question: the page asks the browser for no frames, until the
      // pointer comes over a control, whose light is drawn.
      await settle(page, 500);
      const frames = () => page.evaluate(() => Module.frameTimes().frames);
      const resting = await frames();
      await settle(page, 2000);
      const rested = await frames();
      check('a still screen asks the browser for no frames', rested === resting,
        'frames ' + resting + ' then ' + rested + ' 2 s later');
      const yes = entry(await layout(page), '/Canvas/QuitPanel/Yes');
      const [x, y, w, h] = yes.rect;
      const running = await frames();
      await page.mouse.move(x + w / 2, page.viewportSize().height - (y + h / 2));
      await settle(page, 300);
      const still = await frames();
      await click(page, await layout(page), '/Canvas/QuitPanel/Yes');
      const closed = await waitFor(page, 'the closing word',
        () => /closed/.test(document.getElementById('status').textContent), undefined, 5000);
      const a = await frames();
      await settle(page, 300);
      const b = await frames();
      check('leaving stops the app and the page says so', still > running && closed && a === b,
        'frames ' + running + ', ' + still + ', then ' + a + ' and ' + b);
    }
    await page.close();

    // ---- second visit, with the server gone ----
    await server.close();
    const offline = await context.newPage();
    watch(offline);
    let second = false;
    try {
      await offline.goto(server.url + '?ads=off');
      second = await firstFrame(offline, 60000, 'the first frame offline');
    } catch (e) {
      console.log('  ' + e.message.split('\n')[0]);
    }
    if (check('a second visit starts with the server gone', second)) {
      const t = await offline.evaluate(() => Module.firstFrameAt);
      console.log('time to the first frame on a second visit (offline): ' + t.toFixed(0) + ' ms');
      check('the menu is there offline', (await scene(offline)) === 'MainMenuFinal');
    }
    await offline.close();

    // A browser without WebGL 2: a clear message, and nothing large fetched for nothing.
    const bare = await browser.newContext({ viewport: { width: WIDTH, height: HEIGHT } });
    await bare.addInitScript(() => {
      const get = HTMLCanvasElement.prototype.getContext;
      HTMLCanvasElement.prototype.getContext = function (kind, ...rest) {
        return kind === 'webgl2' ? null : get.call(this, kind, ...rest);
      };
    });
    const server2 = await serve();
    const fetched = [];
    const nogl = await bare.newPage();
    watch(nogl);
    nogl.on('request', (r) => fetched.push(new URL(r.url()).pathname));
    await nogl.goto(server2.url);
    await settle(nogl, 1000);
    const said = await nogl.evaluate(() => document.getElementById('status').textContent);
    check('without WebGL 2 the page says so', /WebGL 2/.test(said), said.slice(0, 60) + '…');
    check('without WebGL 2 the app and its data are not fetched',
      !fetched.some((f) => /orrery(-\w+)?\.(js|wasm|data)$/.test(f)), fetched.join(' '));
    await bare.close();
    await server2.close();
  }, {
    browser, server,
    last: () => check('no error in the browser console', errors.length === 0, errors.slice(0, 5).join(' | ')),
  });
  sizes();
  tally.finish('counts', 'browser');
}

support.run(main);
