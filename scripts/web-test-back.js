// The site's way out and its own buttons, in headless Chromium (scripts/web-test.sh runs this
// after scripts/web-test.js, with the same TOOLS, CHROMIUM, SITE and OUT).
//
// On a phone's screen (390x844 CSS pixels at a pixel ratio of 3, with touch): the browser's
// Back from a topic screen returns to the menu, from the menu it asks the app's own question,
// and after "Yes, leave" the page is left for the one the reader came from. In a tab opened
// fresh, once the app has closed or lost its graphics context, Tab reaches the page's own
// button and Enter presses it. The canvas's backing store is capped at twice the CSS size, and
// the planets model view's frame interval and the scene's scale are printed. Console warnings
// count as faults, as errors do.
'use strict';

const fs = require('fs');
const path = require('path');
const support = require('./web-test-support');
const { OUT, serve, keepLocal, waitFor, inScene, shown, drive, intervals } = support;

const PHONE = { width: 390, height: 844 };
const tally = support.tally();
const { check } = tally;

function started(page) {
  return support.firstFrame(page);
}

// A tap or a click in the middle of a control, from the layout's drawable pixels (from the
// bottom-left) to the page's CSS pixels.
async function press(page, p, touch) {
  const at = await page.evaluate((q) => {
    const e = Module.layout().layout.find((x) => x.path === q);
    if (!e) return null;
    const k = Module.canvas.width / Module.canvas.clientWidth;
    const [x, y, w, h] = e.rect;
    return [(x + w / 2) / k, Module.canvas.clientHeight - (y + h / 2) / k];
  }, p);
  if (!at) throw new Error('no control ' + p + ' in the layout');
  if (touch) await page.touchscreen.tap(at[0], at[1]);
  else await page.mouse.click(at[0], at[1]);
}

function status(page) {
  return page.evaluate(() => document.getElementById('status').textContent);
}

function summary(t) {
  const s = t.slice().sort((a, b) => a - b);
  const mean = s.reduce((a, b) => a + b, 0) / s.length;
  return 'mean ' + mean.toFixed(1) + ' ms, median ' + s[s.length >> 1].toFixed(1) + ' ms, 95th ' +
    s[Math.floor(s.length * 0.95)].toFixed(1) + ' ms';
}

async function main() {
  fs.mkdirSync(OUT, { recursive: true });
  const server = await serve();
  const browser = await support.launch();
  const problems = [];
  const watch = (page, expected) => support.watchConsole(page, problems, { warnings: true, typed: true, expected });
  const phone = await browser.newContext({
    viewport: PHONE, deviceScaleFactor: 3, hasTouch: true, isMobile: true,
  });
  const desk = await browser.newContext({ viewport: { width: 1280, height: 720 } });
  for (const c of [phone, desk]) await keepLocal(c);

  await tally.steps('the back and keyboard test', async () => {
    // ---- the back gesture, on a phone, from the page the reader came from ----
    const page = await phone.newPage();
    watch(page);
    await page.goto('about:blank');
    await page.goto(server.url + '?ads=off');
    if (!check('the app starts on the phone', await started(page))) throw new Error('no first frame');
    const size = await page.evaluate(() => [Module.canvas.width, Module.canvas.height,
      Module.canvas.clientWidth, Module.canvas.clientHeight]);
    check('at a pixel ratio of 3 the canvas holds twice its CSS size', size[0] === 2 * size[2] &&
      size[1] === 2 * size[3] && size[2] === PHONE.width, size.join(' '));

    // The planets model view: its frames at the start, then once the scene's scale has settled.
    await drive(page, ['click /Canvas/exploreMainButton', 'click /Canvas/explorePanel/Planets']);
    await inScene(page, 'PlanetsFull');
    await shown(page, '/Canvas/threeDView');
    await drive(page, ['click /Canvas/threeDView']);
    if (await shown(page, '/Canvas/picThreDBack')) {
      const early = await intervals(page, 60);
      console.log('planets model view at 390x844, ratio 3, first 60 frames: ' + summary(early.t) +
        ', scene scale ' + early.scale);
      let settled = early.scale;
      let after = 0;
      for (let i = 0; i < 20; i++) {
        const r = await intervals(page, 60);
        after += 60;
        if (r.scale === settled && i > 2) break;
        settled = r.scale;
      }
      const late = await intervals(page, 240);
      console.log('planets model view at 390x844, ratio 3, after ' + (after + 60) + ' frames: ' +
        summary(late.t) + ', scene scale ' + late.scale);
      fs.writeFileSync(path.join(OUT, 'model-view-phone.png'), await page.screenshot());
      const scale = parseFloat(late.scale);
      check('the scene scale stays within its bounds', scale >= 0.5 && scale <= 1, String(late.scale));
      await drive(page, ['click /Canvas/picThreDBack']);
      await shown(page, '/Canvas/planetPanel');
    }

    // Back from the topic screen: the menu. Back on the menu: the app's own question.
    await page.goBack({ timeout: 5000 }).catch(() => {});
    check('Back on a topic screen returns to the menu', await inScene(page, 'MainMenuFinal'));
    await page.waitForTimeout(500);
    await page.goBack({ timeout: 5000 }).catch(() => {});
    check('Back on the menu asks before leaving', await shown(page, '/Canvas/QuitPanel/Yes'));
    check('the page is still the app\'s while it asks', page.url().startsWith(server.url), page.url());
    await page.waitForTimeout(300);
    await press(page, '/Canvas/QuitPanel/Yes', true);
    const left = await page.waitForURL('about:blank', { timeout: 10000 }).then(() => true, () => false);
    check('"Yes, leave" leaves the page for the one the reader came from', left, page.url());
    await page.close();

    // ---- in a tab opened fresh: the page's buttons by keyboard after quitting ----
    // A new page begins with an entry of its own (about:blank): the app's address takes its place,
    // as a link opened in a new tab or an installed app's window has nothing before it.
    const tab = await desk.newPage();
    watch(tab);
    await tab.evaluate((u) => location.replace(u), server.url + '?ads=off');
    await tab.waitForURL(server.url + '?ads=off');
    await started(tab);
    await tab.waitForTimeout(800);
    await tab.keyboard.press('Escape');
    await shown(tab, '/Canvas/QuitPanel/Yes');
    await tab.waitForTimeout(300);
    await press(tab, '/Canvas/QuitPanel/Yes', false);
    const closed = await waitFor(tab, 'the closing word', () => /closed/.test(document.getElementById('status').textContent),
      undefined, 5000);
    check('in a tab opened fresh, leaving stays on the page\'s closing word', closed &&
      tab.url().startsWith(server.url), tab.url() + ': ' + (await status(tab)));
    await tab.keyboard.press('Tab');
    const focused = await tab.evaluate(() => document.activeElement && document.activeElement.textContent);
    check('Tab reaches "Start again" after quitting', focused === 'Start again', String(focused));
    const first = await tab.evaluate(() => Module.firstFrameAt);
    await tab.keyboard.press('Enter');
    const again = await waitFor(tab, 'the app again', (t) => window.Module && Module.firstFrameAt &&
      Module.firstFrameAt !== t && Module.drive('scene')[0].scene === 'MainMenuFinal', first, 60000);
    check('Enter on it starts the app again', again);
    // Back in a tab the app was left in once: the app's entry again, the app's back key.
    await tab.waitForTimeout(500);
    await tab.goBack({ timeout: 5000 }).catch(() => {});
    check('after starting again Back is the app\'s back key', await shown(tab, '/Canvas/QuitPanel/Yes'));
    await tab.close();

    // ---- a lost graphics context: "Try again" by keyboard ----
    const lost = await desk.newPage();
    // Chromium says itself that the test took the context away.
    watch(lost, /CONTEXT_LOST_WEBGL|loseContext/);
    await lost.goto(server.url + '?ads=off');
    await started(lost);
    await lost.waitForTimeout(500);
    await lost.evaluate(() => Module.canvas.getContext('webgl2').getExtension('WEBGL_lose_context').loseContext());
    const said = await waitFor(lost, 'the lost context\'s word', () => /lost/.test(document.getElementById('status').textContent),
      undefined, 5000);
    check('a lost context says so', said, await status(lost));
    await lost.keyboard.press('Tab');
    const button = await lost.evaluate(() => document.activeElement && document.activeElement.textContent);
    check('Tab reaches "Try again" after a lost context', button === 'Try again', String(button));
    const was = await lost.evaluate(() => Module.firstFrameAt);
    await lost.keyboard.press('Enter');
    check('Enter on it starts the app again', await waitFor(lost, 'the app again', (t) => window.Module &&
      Module.firstFrameAt && Module.firstFrameAt !== t, was, 60000));
    await lost.close();
  }, {
    browser, server,
    last: () => check('no warning nor error in the browser console', problems.length === 0,
      problems.slice(0, 5).join(' | ')),
  });
  tally.finish('counts-back', 'back and keys');
}

support.run(main);
