// The site on phones, in headless Chromium with touch (scripts/web-test.sh runs this).
//
// At 360x640, 390x844 and 430x932 CSS pixels (device pixel ratio 3) and at 844x390, the page is
// taken through the menu, the explore card, the settings, a topic screen, a reading panel and a
// model view by the driver's commands (Module.drive), and in each from the driver's `layout`
// (pixels of the canvas): every shown text is at least 16 CSS pixels (14 for a caption, a label,
// a hint or a picture's caption), every control's touch area at least 48x48, no child stands
// outside its panel's rectangle (across only, in a panel that scrolls) and no control off the
// screen. Writes one screenshot of each state into OUT/phone and its counts into
// OUT/counts-phone.
'use strict';

const fs = require('fs');
const path = require('path');
const support = require('./web-test-support');
const { OUT, serve, keepLocal } = support;

const SHAPES = [[360, 640], [390, 844], [430, 932], [844, 390]];
const RATIO = 3;
const BODY = 16;
const SECONDARY = 14;
const TOUCH = 48;
const SLOP = 1;  // pixels a rectangle may stand over an edge by rounding
const SECONDARY_STYLES = new Set(['caption', 'label', 'hint', 'figure']);
const PANEL_STYLES = new Set(['panel', 'sheet', 'card', 'reading']);

// What a reader goes through, each a list of driver commands from a fresh menu; the last
// screen of each is judged.
const STATES = [
  ['menu', []],
  ['explore', ['click /Canvas/exploreMainButton']],
  ['settings', ['click /Canvas/settingButton']],
  ['topic', ['click /Canvas/exploreMainButton', 'wait 0.5', 'click /Canvas/explorePanel/SolarSystem']],
  ['reading', ['click /Canvas/exploreMainButton', 'wait 0.5', 'click /Canvas/explorePanel/SolarSystem',
    'wait 0.5', 'click /Canvas/mainSolarPanel/Topics/InDepth']],
  ['planets', ['click /Canvas/exploreMainButton', 'wait 0.5', 'click /Canvas/explorePanel/Planets']],
  ['model', ['click /Canvas/exploreMainButton', 'wait 0.5', 'click /Canvas/explorePanel/Planets',
    'wait 0.5', 'click /Canvas/threeDView']],
];

const tally = support.tally();
const { check } = tally;

const inside = (outer, r) => r[0] >= outer[0] - SLOP && r[0] + r[2] <= outer[0] + outer[2] + SLOP &&
  r[1] >= outer[1] - SLOP && r[1] + r[3] <= outer[1] + outer[3] + SLOP;
const across = (outer, r) => r[0] >= outer[0] - SLOP && r[0] + r[2] <= outer[0] + outer[2] + SLOP;
const parentPath = (p) => p.slice(0, p.lastIndexOf('/'));

// What is wrong with one layout: lines naming the object and the figure. `ratio` is the canvas's
// pixels per CSS pixel, `screen` its size in pixels.
function faults(layout, ratio, screen) {
  const out = [];
  const byPath = new Map(layout.map((e) => [e.path, e]));
  let smallestText = Infinity;
  let smallestTouch = Infinity;
  const whole = [0, 0, screen[0], screen[1]];
  for (const e of layout) {
    if (e.opacity < 0.5 || e.clip[2] <= 0 || e.clip[3] <= 0) continue;
    if (e.textSize !== undefined) {
      const css = e.textSize / ratio;
      const least = SECONDARY_STYLES.has(e.style) ? SECONDARY : BODY;
      smallestText = Math.min(smallestText, css);
      if (css < least - 0.01) out.push(`${e.path}: text at ${css.toFixed(1)} px, under ${least}`);
    }
    // The panel around it, and whether it or something between them scrolls.
    let scrolls = false;
    let panel = null;
    for (let p = parentPath(e.path); p; p = parentPath(p)) {
      const a = byPath.get(p);
      if (!a) continue;
      if (a.scroll) scrolls = true;
      if (PANEL_STYLES.has(a.style)) {
        panel = a;
        break;
      }
    }
    if (panel && !(scrolls ? across(panel.rect, e.rect) : inside(panel.rect, e.rect))) {
      out.push(`${e.path}: [${e.rect.map(Math.round)}] outside its panel ${panel.path} ` +
        `[${panel.rect.map(Math.round)}]`);
    }
    if (!e.control) continue;
    // A control scrolled part way out of its view is judged once scrolled to.
    if (!inside(e.clip, e.rect)) continue;
    if (!inside(whole, e.rect)) {
      out.push(`${e.path}: [${e.rect.map(Math.round)}] off the screen [${whole}]`);
      continue;
    }
    const w = e.hit[2] / ratio;
    const h = e.hit[3] / ratio;
    smallestTouch = Math.min(smallestTouch, w, h);
    if (w < TOUCH - 0.5 || h < TOUCH - 0.5) {
      out.push(`${e.path}: touch area ${w.toFixed(0)}x${h.toFixed(0)} px, under ${TOUCH}x${TOUCH}`);
    }
  }
  return { out, smallestText, smallestTouch };
}

async function main() {
  const server = await serve();
  const browser = await support.launch();
  const shots = path.join(OUT, 'phone');
  fs.mkdirSync(shots, { recursive: true });
  try {
    for (const [width, height] of SHAPES) {
      const shape = `${width}x${height}`;
      const context = await browser.newContext({
        viewport: { width, height }, deviceScaleFactor: RATIO, hasTouch: true, isMobile: true,
      });
      await keepLocal(context);
      const errors = [];
      let smallestText = Infinity;
      let smallestTouch = Infinity;
      for (const [name, steps] of STATES) {
        const page = await context.newPage();
        support.watchConsole(page, errors);
        await page.goto(server.url + '?ads=off');
        await page.waitForFunction(() => window.Module && Module.firstFrameAt, undefined,
          { timeout: 120000, polling: 100 });
        for (const step of steps) {
          const reply = await page.evaluate((l) => Module.drive(l), step);
          const bad = reply.find((r) => r.error);
          if (bad) errors.push(`${step}: ${bad.error}`);
        }
        // The panels finish sliding in.
        await page.waitForTimeout(1200);
        const [layout, ratio, screen] = await page.evaluate(() => [
          Module.layout().layout, Module.canvas.width / Module.canvas.clientWidth,
          [Module.canvas.width, Module.canvas.height]]);
        const found = faults(layout, ratio, screen);
        smallestText = Math.min(smallestText, found.smallestText);
        smallestTouch = Math.min(smallestTouch, found.smallestTouch);
        check(`at ${shape} the ${name} screen's texts, touch areas and panels`, found.out.length === 0,
          found.out.slice(0, 6).join('; ') + (found.out.length > 6 ? ` and ${found.out.length - 6} more` : ''));
        await page.screenshot({ path: path.join(shots, `${shape}-${name}.png`) });
        await page.close();
      }
      check(`at ${shape} the page runs the screens without an error`, errors.length === 0,
        errors.slice(0, 3).join('; '));
      console.log(`phone ${shape}: smallest text ${smallestText.toFixed(1)} px, ` +
        `smallest touch area ${smallestTouch.toFixed(0)} px`);
      await context.close();
    }
  } finally {
    await browser.close();
    await server.close();
  }
}

main().then(() => tally.finish('counts-phone', 'phone'), (e) => {
  console.log('FAIL: the phone test stopped: ' + (e && e.stack ? e.stack : e));
  tally.failed++;
  tally.save('counts-phone');
  process.exit(1);
});
