// What the page costs in headless Chromium while the reader only looks: `bench/web-idle`
// serves build-web/site on 127.0.0.1, opens it, and for the menu and for screens under which
// nothing moves says the frames the page drew a second (Module.frameTimes()) and the CPU of the
// page's renderer and GPU processes (pidstat) over SECONDS. Run it under `taskset -c 0,1`.
'use strict';
const fs = require('fs');
const http = require('http');
const path = require('path');
const { execFileSync } = require('child_process');
const { chromium } = require(path.join(process.env.TOOLS, 'node_modules', 'playwright-core'));

const SITE = path.resolve(process.env.SITE);
const SECONDS = Number(process.env.SECONDS_EACH || 30);
const TYPES = { '.html': 'text/html', '.js': 'text/javascript', '.wasm': 'application/wasm' };

function serve() {
  const server = http.createServer((req, res) => {
    let name = decodeURIComponent(new URL(req.url, 'http://x').pathname);
    if (name.endsWith('/')) name += 'index.html';
    const file = path.join(SITE, path.normalize(name));
    if (!file.startsWith(SITE + path.sep) || !fs.existsSync(file)) {
      res.writeHead(404);
      res.end();
      return;
    }
    res.writeHead(200, { 'Content-Type': TYPES[path.extname(file)] || 'application/octet-stream' });
    fs.createReadStream(file).pipe(res);
  });
  return new Promise((r) => server.listen(0, '127.0.0.1', () => r(server)));
}

// The browser's processes of one kind (renderer, gpu-process), below the browser's own.
function processes(root, type) {
  const out = execFileSync('ps', ['-e', '-o', 'pid=,ppid=,args=']).toString().trim().split('\n');
  const rows = out.map((l) => l.trim().match(/^(\d+)\s+(\d+)\s+(.*)$/)).filter(Boolean);
  const below = new Set([String(root)]);
  for (let grew = true; grew;) {
    grew = false;
    for (const [, pid, ppid] of rows) {
      if (below.has(ppid) && !below.has(pid)) {
        below.add(pid);
        grew = true;
      }
    }
  }
  return rows.filter(([, pid, , args]) => below.has(pid) && args.includes('--type=' + type))
    .map(([, pid]) => pid);
}

function cpu(pids, seconds) {
  const out = execFileSync('pidstat', ['-p', pids.join(','), String(seconds), '1'],
    { env: { ...process.env, LC_ALL: 'C' } }).toString();
  let sum = 0;
  for (const l of out.split('\n')) {
    if (l.startsWith('Average') && /\d/.test(l.split(/\s+/)[2])) sum += Number(l.split(/\s+/)[7]);
  }
  return sum;
}

(async () => {
  const server = await serve();
  const browser = await chromium.launch({
    executablePath: process.env.CHROMIUM, headless: true, chromiumSandbox: false,
    args: ['--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--disable-gpu-sandbox',
      '--no-first-run', '--disable-background-networking', '--disable-component-update'],
  });
  const page = await browser.newPage({ viewport: { width: 1280, height: 720 } });
  await page.goto('http://127.0.0.1:' + server.address().port + '/?ads=off');
  await page.waitForFunction(() => window.Module && Module.firstFrameAt, undefined,
    { timeout: 60000 });
  const screens = [
    ['the menu (Earth spins)', []],
    ['the solar system\'s picture view', ['start SolarSystem', 'frame',
      'click /Canvas/ViewControls/pictures', 'frame 60']],
    ['the solar system\'s "Ten things" panel', ['start SolarSystem', 'frame',
      'click /Canvas/mainSolarPanel/Topics/TenThings', 'frame 60']],
  ];
  const root = process.pid;  // the browser runs below this process
  for (const [name, lines] of screens) {
    for (const l of lines) await page.evaluate((x) => Module.drive(x), l);
    await page.waitForTimeout(3000);
    const pids = root ? processes(root, 'renderer').concat(processes(root, 'gpu-process')) : [];
    const before = await page.evaluate(() => Module.frameTimes().frames);
    const load = pids.length ? cpu(pids, SECONDS) : NaN;
    if (!pids.length) await page.waitForTimeout(SECONDS * 1000);
    const after = await page.evaluate(() => Module.frameTimes().frames);
    console.log(name + ': ' + ((after - before) / SECONDS).toFixed(1) + ' frames a second, ' +
      'renderer and GPU processes ' + load.toFixed(1) + ' % of one core');
  }
  await browser.close();
  server.close();
})().catch((e) => {
  console.error('web-idle: ' + e.message);
  process.exit(1);
});
