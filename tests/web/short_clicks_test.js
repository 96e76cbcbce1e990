// SPDX-License-Identifier: MIT
// Clicks of 20 ms in the web page each act, once: ten page loads, each attract prompt ended by
// one 20 ms right click at another moment of its 300 ms step, then ten 20 ms clicks on R over
// ARROWRT.ICO, each turning the preview exactly one quarter turn. After a save into a folder
// that cannot be written, the page shows the stop's line and its cause over the canvas.
// Environment: KORVANTIS_WEB_DIR (the web build); CHROMIUM may name the browser. Exits 77
// (skipped) without a web build.
'use strict';

const fs = require('fs');
const path = require('path');
const {Browser, sleep} = require('./cdp.js');
const {serve} = require('./static_server.js');

const webDir = process.env.KORVANTIS_WEB_DIR;

// Runs in the page: colour numbers are not known there, so pixels are compared as RGB.
const PageHelpers = `
window.__clicks = {
  data() {
    return document.getElementById('screen').getContext('2d').getImageData(0, 0, 640, 480).data;
  },
  rgb(x, y) {
    const d = this.data(), i = 4 * (y * 640 + x);
    return (d[i] << 16) | (d[i + 1] << 8) | d[i + 2];
  },
  // The preview, (182, 148)-(213, 179), row by row.
  preview() {
    const d = this.data(), out = [];
    for (let y = 148; y < 180; ++y)
      for (let x = 182; x < 214; ++x) {
        const i = 4 * (y * 640 + x);
        out.push((d[i] << 16) | (d[i + 1] << 8) | d[i + 2]);
      }
    return out;
  },
};
true`;

// A quarter turn clockwise: pixel (u, v) lands on (31 - v, u).
function turned(p) {
  const t = new Array(32 * 32);
  for (let v = 0; v < 32; ++v)
    for (let u = 0; u < 32; ++u) t[32 * u + 31 - v] = p[32 * v + u];
  return t;
}

let failures = 0;
function check(ok, what) {
  console.log(`${ok ? 'ok  ' : 'FAIL'} ${what}`);
  if (!ok) ++failures;
}

async function main() {
  if (!webDir || !fs.existsSync(path.join(webDir, 'korvantis.js'))) {
    console.log(`no web build in ${webDir}: run make web first`);
    process.exit(77);
  }
  const server = await serve(webDir);
  const browser = await Browser.launch();
  let page = null;
  try {
    page = await browser.newPage({width: 1400, height: 1100});
    const base = `http://127.0.0.1:${server.port}/index.html`;
    let box = null;
    const start = async (url) => {
      await page.goto(url);
      await page.waitFor('window.korvantis && window.korvantis.ready', 'the page to start', 30000);
      await page.evaluate(PageHelpers);
      box = await page.evaluate(`(() => {
        const r = document.getElementById('screen').getBoundingClientRect();
        return {x: r.x, y: r.y, scale: window.korvantis.scale};
      })()`);
    };
    const at = (x, y) => ({x: box.x + (x + 0.5) * box.scale, y: box.y + (y + 0.5) * box.scale});
    const masks = {left: 1, right: 2};
    const shortClick = async (x, y, button) => {
      const p = at(x, y);
      await page.mouse('mouseMoved', p.x, p.y);
      await page.mouse('mousePressed', p.x, p.y, button, masks[button]);
      await sleep(20);
      await page.mouse('mouseReleased', p.x, p.y, button, 0);
    };
    const click = async (x, y) => {
      const p = at(x, y);
      await page.mouse('mouseMoved', p.x, p.y);
      await page.mouse('mousePressed', p.x, p.y, 'left', 1);
      await sleep(150);
      await page.mouse('mouseReleased', p.x, p.y, 'left', 0);
    };
    const pixelIs = (x, y, rgb) => `window.__clicks.rgb(${x}, ${y}) === ${rgb}`;
    // The desk panel's grey, and the arrow at (200, 200) once the prompt has ended.
    const panelShown = pixelIs(60, 200, 0xaaaaaa);
    const promptEnded = pixelIs(201, 202, 0xffffff);

    let ended = 0;
    for (let k = 0; k < 10; ++k) {
      await start(`${base}?run=${k}`);
      await page.waitFor(panelShown, 'the desk panel', 30000);
      const p = at(200, 200);
      await page.mouse('mouseMoved', p.x, p.y);
      await sleep(500 + 31 * k);
      await shortClick(200, 200, 'right');
      try {
        await page.waitFor(promptEnded, 'the prompt to end', 5000);
        ++ended;
      } catch (e) {
        console.log(`load ${k}: the 20 ms right click did not end the prompt`);
      }
    }
    check(ended === 10, `ten 20 ms right clicks ended ten attract prompts (${ended})`);

    // ON, LOAD, row 3 (ARROWRT.ICO, after "." and ".."), NAAR HOOFDMENU.
    await click(365, 73);
    await page.waitFor(pixelIs(370, 200, 0x0000aa), 'the screen to turn blue', 10000);
    await page.waitFor(pixelIs(365, 65, 0xffffff), 'ON to be raised', 10000);
    await click(120, 145);
    await page.waitFor(pixelIs(161, 182, 0xff55ff), 'the chooser to list ARROWRT.ICO', 10000);
    await click(200, 181);
    await sleep(300);
    await click(280, 267);
    // The sweep is over when the preview and the enlarged picture stop changing.
    let last = null;
    for (let same = 0; same < 3; await sleep(500)) {
      const now = JSON.stringify(await page.evaluate('window.__clicks.data().join()'));
      same = now === last ? same + 1 : 0;
      last = now;
    }
    let previous = await page.evaluate('window.__clicks.preview()');
    check(JSON.stringify(previous) !== JSON.stringify(turned(previous)), 'the icon shows a turn');
    const rPressed = pixelIs(95, 161, 0x0000ff);
    const rRaised = pixelIs(95, 161, 0x000000);
    let turns = 0;
    for (let k = 1; k <= 10; ++k) {
      await shortClick(106, 171, 'left');
      try {
        await page.waitFor(rPressed, `click ${k} on R to be taken`, 5000, 10);
        await page.waitFor(rRaised, `R to be raised after click ${k}`, 10000);
      } catch (e) {
        console.log(e.message);
        continue;
      }
      await sleep(1500);
      const now = await page.evaluate('window.__clicks.preview()');
      if (JSON.stringify(now) === JSON.stringify(turned(previous))) ++turns;
      else console.log(`click ${k} on R did not turn the icon one quarter turn`);
      previous = now;
    }
    check(turns === 10, `ten 20 ms clicks on R turned the icon ten times, once each (${turns})`);

    // SAVE and BMP into a start folder made read-only: the stop, told over the canvas.
    await page.evaluate(`FS.chmod('/korvantis', 0o555); true`);
    await click(120, 249);
    await page.waitFor(pixelIs(315, 295, 0xff55ff), 'the save dialog', 10000);
    await click(215, 305);
    await page.waitFor('window.korvantis.exitCode !== null', 'the program to stop', 30000);
    const shown = await page.evaluate(`(() => { const e = document.getElementById('ended');
      return e.hidden ? '' : document.getElementById('ended-detail').textContent; })()`);
    check(await page.evaluate('window.korvantis.exitCode') === 5, 'the save stopped the program with 5');
    check(shown.startsWith('Runtime error 5 at Rewrite ') &&
          shown.includes('The folder cannot be written: start KORVANTIS in a folder of your own.'),
          `the stop and its cause show over the canvas ("${shown.replace(/\n/g, ' | ')}")`);
    if (failures) console.log(page.console.join('\n'));
  } finally {
    await browser.close();
    server.close();
  }
  if (failures) {
    console.log(`${failures} check(s) failed`);
    process.exit(1);
  }
}

main().catch((error) => {
  console.error(`short clicks test: ${error.stack || error}`);
  process.exit(1);
});
