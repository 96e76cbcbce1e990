// SPDX-License-Identifier: MIT
// The web build in headless chromium, driven over the DevTools protocol as a user would: the
// road of web_road (prompt, ON, LOAD, FLOWER.ICO, NAAR HOOFDMENU, R, SAVE, BMP, 64P, EXIT, M,
// INFO, PASCAL, EXIT, an icon added through the file picker (a 32-bit icon with a PNG image),
// seen in the gallery, loaded and saved as a bitmap, OFF, EXIT, the farewell), against
// web_road's headless run of the same road:
//  - the switched-on console on the canvas equals the headless frame pixel for pixel, once the
//    whole-factor scale is undone (the page's clock is started where the headless clock was at
//    its first reading, so both draw the same stars, and the whole screen is compared);
//  - the three files downloaded from the page's list are byte for byte the headless run's, and
//    the PNG icon's gallery cell and bitmap are korvantis-convert's picture of it;
//  - the start folder survives a reload, and "Start afresh" empties it back to the samples.
// Environment: KORVANTIS_WEB_DIR (the web build), KORVANTIS_WEB_ROAD (web_road),
// KORVANTIS_SOURCE_DIR, KORVANTIS_CONVERT (korvantis-convert, for a second opinion on the files); CHROMIUM may name the browser, KORVANTIS_WEB_SHOT a PNG to save the
// whole page in once both files are saved; with KORVANTIS_WEB_KEEP set the work folder (the
// reference, the downloads, screenshots) stays. Exits 77 (skipped) without a web build.
'use strict';

const {execFileSync} = require('child_process');
const fs = require('fs');
const os = require('os');
const path = require('path');
const {Browser, sleep} = require('./cdp.js');
const {serve} = require('./static_server.js');

const webDir = process.env.KORVANTIS_WEB_DIR;
const roadTool = process.env.KORVANTIS_WEB_ROAD;
const sourceDir = process.env.KORVANTIS_SOURCE_DIR;
const StageTimeoutMs = 60000;
// The file each writer's stage saves.
const SavedBy = {bmp: 'x_FLOWER.bmp', '64p': 'x_FLOWER.64P', bmp_png: 'x_AAWEB.bmp'};

// Runs in the page: whether every probe of the road holds on the canvas, and where a text
// stands among the chooser's rows.
const PageHelpers = `
window.__road = {
  rgb: null,
  pixels() {
    const canvas = document.getElementById('screen');
    return canvas.getContext('2d').getImageData(0, 0, 640, 480).data;
  },
  at(data, x, y) {
    const i = 4 * (y * 640 + x);
    return (data[i] << 16) | (data[i + 1] << 8) | data[i + 2];
  },
  row(data, probe) {
    const rgb = this.rgb[probe.colour];
    for (let row = 0; row < probe.rows; ++row) {
      const dy = row * probe.rowStep;
      let ok = true;
      for (let y = probe.y1; y <= probe.y2 && ok; ++y) {
        for (let x = probe.x1; x <= probe.x2 && ok; ++x) {
          const here = this.at(data, x, y + dy) === rgb;
          if (probe.mask) ok = here === (probe.mask[y - probe.y1][x - probe.x1] === '#');
          else ok = here;
        }
      }
      if (ok) return row;
    }
    return -1;
  },
  holds(data, probe) {
    if (probe.cursor) {
      const x = probe.x1, y = probe.y1;
      return this.at(data, x, y) === 0 && this.at(data, x + 1, y + 2) === 0xffffff &&
             this.at(data, x + 1, y + 3) === 0xffffff && this.at(data, x + 2, y + 3) === 0xffffff;
    }
    return this.row(data, probe) >= 0;
  },
  shows(probes) {
    const data = this.pixels();
    return probes.every((probe) => this.holds(data, probe));
  },
  rowOf(probe) {
    return this.row(this.pixels(), probe);
  },
  // A digest of the rows a probe may stand in, to see when they stop changing.
  digest(probe) {
    const data = this.pixels();
    let hash = 0;
    const bottom = probe.y2 + (probe.rows - 1) * probe.rowStep;
    for (let y = probe.y1; y <= bottom; ++y)
      for (let x = probe.x1; x <= probe.x2; ++x) hash = (hash * 31 + this.at(data, x, y)) | 0;
    return hash;
  },
};
`;

// The RGB bytes of a PNG, through ImageMagick.
function rgbOf(png) {
  return execFileSync('convert', ['png:-', '-depth', '8', 'rgb:-'], {input: png, maxBuffer: 1 << 26});
}

// Undoes a whole-factor scale: every factor x factor block must be one colour.
function unscale(rgb, width, height, factor) {
  const out = Buffer.alloc((width / factor) * (height / factor) * 3);
  let mixed = 0;
  for (let y = 0; y < height; y += factor) {
    for (let x = 0; x < width; x += factor) {
      const first = 3 * (y * width + x);
      for (let dy = 0; dy < factor; ++dy) {
        for (let dx = 0; dx < factor; ++dx) {
          const i = 3 * ((y + dy) * width + x + dx);
          if (rgb[i] !== rgb[first] || rgb[i + 1] !== rgb[first + 1] || rgb[i + 2] !== rgb[first + 2])
            ++mixed;
        }
      }
      rgb.copy(out, 3 * ((y / factor) * (width / factor) + x / factor), first, first + 3);
    }
  }
  return {pixels: out, mixed};
}

function differences(a, b, width) {
  const found = [];
  for (let i = 0; i < a.length; i += 3) {
    if (a[i] !== b[i] || a[i + 1] !== b[i + 1] || a[i + 2] !== b[i + 2]) {
      const p = i / 3;
      found.push(`(${p % width}, ${Math.floor(p / width)})`);
    }
  }
  return found;
}

let failures = 0;
function check(ok, what) {
  console.log(`${ok ? 'ok  ' : 'FAIL'} ${what}`);
  if (!ok) ++failures;
}

// ---- touch, and the page at every width ----

// The sizes a visitor may come with: a phone held upright at three pixel densities, and a wide
// desktop window. factor is the whole factor of device pixels the canvas must take, or null
// where it cannot take one and must fill the width instead; start is how the prompt is ended.
const Layouts = [
  {width: 400, height: 800, ratio: 1, mobile: true, factor: null, start: 'long press'},
  {width: 400, height: 800, ratio: 2, mobile: true, factor: 1, start: 'long press'},
  {width: 400, height: 800, ratio: 3, mobile: true, factor: 1, start: 'long press', arrow: true},
  {width: 1400, height: 900, ratio: 1, mobile: false, factor: 1, start: 'two-finger tap'},
];
const StartHint = 'right-click, or press and hold, to start';

// Runs in the page: the canvas's own 640 x 480 pixels, RGB, in base64.
const CanvasRgb = `(() => {
  const data = window.__road.pixels();
  let text = '';
  for (let i = 0; i < data.length; i += 4) text += String.fromCharCode(data[i], data[i + 1], data[i + 2]);
  return btoa(text);
})()`;

// Every device pixel of the canvas's place in the screenshot against the screen pixel it
// shows. Exact: the colour of the screen pixel under its centre; a fault: the colour of none
// of that pixel's neighbours either, which only smoothing makes. The browser may put the canvas
// a device pixel off where its box says: the place that matches best is taken.
function blockFaults(shot, shotWidth, box, screen) {
  const colour = (buffer, i) => (buffer[i] << 16) | (buffer[i + 1] << 8) | buffer[i + 2];
  const compare = (place, step) => {
    let exact = 0;
    let faults = 0;
    const first = [];
    for (let dy = 0; dy < place.height; dy += step) {
      const sy = Math.floor(((dy + 0.5) * 480) / place.height);
      for (let dx = 0; dx < place.width; dx += step) {
        const sx = Math.floor(((dx + 0.5) * 640) / place.width);
        const seen = colour(shot, 3 * ((place.top + dy) * shotWidth + place.left + dx));
        if (seen === colour(screen, 3 * (sy * 640 + sx))) {
          ++exact;
          continue;
        }
        if (first.length < 5) first.push(`(${dx}, ${dy})`);
        let near = false;
        for (let ny = Math.max(0, sy - 1); ny <= Math.min(479, sy + 1) && !near; ++ny)
          for (let nx = Math.max(0, sx - 1); nx <= Math.min(639, sx + 1) && !near; ++nx)
            near = seen === colour(screen, 3 * (ny * 640 + nx));
        if (!near) ++faults;
      }
    }
    return {exact, faults, first: first.join(' ')};
  };
  let best = null;
  for (let oy = -1; oy <= 1; ++oy) {
    for (let ox = -1; ox <= 1; ++ox) {
      const place = {...box, left: box.left + ox, top: box.top + oy};
      const {exact} = compare(place, 5);
      if (!best || exact > best.exact) best = {exact, place};
    }
  }
  return {...compare(best.place, 1), total: box.width * box.height,
          offset: `${best.place.left - box.left}, ${best.place.top - box.top}`};
}

async function touchAtEveryWidth(road, work) {
  const browser = await Browser.launch();
  const stage = (name) => road.stages.find((s) => s.name === name);
  let page = null;
  let server = null;
  try {
    for (const layout of Layouts) {
      const what = `${layout.width} x ${layout.height} at ${layout.ratio}x`;
      // Every layout is a first visit: a server of its own is an origin of its own.
      server = await serve(webDir);
      const origin = `http://127.0.0.1:${server.port}`;
      page = await browser.newPage({width: layout.width, height: layout.height});
      await page.send('Emulation.setDeviceMetricsOverride', {width: layout.width, height: layout.height,
        deviceScaleFactor: layout.ratio, mobile: layout.mobile});
      await page.send('Emulation.setTouchEmulationEnabled', {enabled: true, maxTouchPoints: 5});
      await page.goto(`${origin}/index.html?clock=${road.clock}`);
      await page.waitFor('window.korvantis && window.korvantis.ready', 'the page to start', 30000);
      await page.evaluate(PageHelpers);
      await page.evaluate(`window.__road.rgb = ${JSON.stringify(road.rgb)}; true`);

      const look = await page.evaluate(`(() => {
        const box = (e) => { const r = e.getBoundingClientRect();
                             return {x: r.x, y: r.y, right: r.right, bottom: r.bottom, width: r.width}; };
        const hint = document.getElementById('start-hint');
        return {canvas: box(document.getElementById('screen')), hint: box(hint),
                hintText: hint.hidden ? '' : hint.textContent, innerWidth, innerHeight,
                scrollWidth: document.documentElement.scrollWidth};
      })()`);
      const c = look.canvas;
      check(c.x >= 0 && c.y >= 0 && c.right <= look.innerWidth && c.bottom <= look.innerHeight,
            `${what}: the whole canvas lies inside the viewport (${c.x.toFixed(1)}, ${c.y.toFixed(1)})-` +
            `(${c.right.toFixed(1)}, ${c.bottom.toFixed(1)})`);
      check(look.scrollWidth <= look.innerWidth, `${what}: nothing needs horizontal scrolling (${look.scrollWidth} wide)`);
      const deviceWidth = Math.round(c.width * layout.ratio);
      if (layout.factor) {
        check(deviceWidth === 640 * layout.factor,
              `${what}: the canvas takes a whole factor of device pixels, ${layout.factor} (${deviceWidth} wide)`);
      } else {
        check(c.width >= 0.9 * look.innerWidth, `${what}: too narrow for a whole factor, the canvas fills the width (${c.width})`);
      }
      check(look.hintText === StartHint && look.hint.bottom <= c.y + 1 && c.y - look.hint.bottom < 40,
            `${what}: a first visit shows "${StartHint}" just above the canvas`);
      // The side panel: its first button is where a tap finds it, once scrolled to.
      check(await page.evaluate(`(() => {
        const button = document.getElementById('pick-icons');
        button.scrollIntoView({block: 'center'});
        const r = button.getBoundingClientRect();
        const hit = document.elementFromPoint(r.x + r.width / 2, r.y + r.height / 2) === button;
        window.scrollTo(0, 0);
        return hit && r.x >= 0 && r.right <= innerWidth;
      })()`), `${what}: the side panel is reachable`);

      const toPage = (x, y) => ({x: c.x + ((x + 0.5) * c.width) / 640, y: c.y + ((y + 0.5) * c.width) / 640});
      const touch = (type, points) => page.send('Input.dispatchTouchEvent',
        {type, touchPoints: points.map(([x, y], id) => ({...toPage(x, y), id}))});
      const tap = async (x, y) => {
        await touch('touchStart', [[x, y]]);
        await sleep(120);
        await touch('touchEnd', []);
      };

      // The prompt ends with the right button: a finger held still until it does, or a tap of two
      // fingers, lifted long before the prompt's next look at the buttons. The prompt is running
      // first: the main screen is up and the banner has swung a step or two.
      const main = stage('main_screen');
      await page.waitFor(`window.__road.shows(${JSON.stringify(main.done)})`, `${what}: the main screen`, 10000);
      await sleep(700);
      const began = Date.now();
      await touch('touchStart', [[320, 440]]);
      if (layout.start === 'two-finger tap') {
        await touch('touchStart', [[320, 440], [420, 440]]);
        await sleep(100);
        await touch('touchEnd', []);
      }
      await page.waitFor(`window.__road.shows(${JSON.stringify(stage('prompt').pressed)})`,
                         `${what}: the ${layout.start} to end the prompt`, 10000);
      const held = Date.now() - began;
      check(await page.evaluate(`getComputedStyle(document.getElementById('start-hint')).visibility === 'hidden'`),
            `${what}: the hint goes once the program has started`);
      if (layout.start === 'long press') await touch('touchEnd', []);
      console.log(`${what}: the ${layout.start} ended the prompt after ${held} ms`);

      const on = stage('on');
      await tap(on.x, on.y);
      await page.waitFor(`window.__road.shows(${JSON.stringify(on.done)})`, `${what}: a tap to press "ON"`, 10000);
      check(true, `${what}: a tap pressed "ON"`);

      // The switched-on console holds still: its pixels are read on both sides of the screenshot.
      let sample = null;
      for (let tries = 0; tries < 5 && !sample; ++tries) {
        const before = await page.evaluate(CanvasRgb);
        const {data} = await page.send('Page.captureScreenshot', {format: 'png', fromSurface: true});
        if (before === (await page.evaluate(CanvasRgb))) sample = {screen: Buffer.from(before, 'base64'), png: Buffer.from(data, 'base64')};
      }
      if (!sample) throw new Error(`${what}: the console did not hold still for a screenshot`);
      const shotName = `touch_${layout.width}x${layout.height}_${layout.ratio}x.png`;
      fs.writeFileSync(path.join(work, shotName), sample.png);
      const shotWidth = layout.width * layout.ratio;
      const place = {left: Math.round(c.x * layout.ratio), top: Math.round(c.y * layout.ratio),
                     width: deviceWidth, height: Math.round((c.width * 3 / 4) * layout.ratio)};
      const {exact, faults, total, first, offset} = blockFaults(rgbOf(sample.png), shotWidth, place, sample.screen);
      if (layout.factor) {
        check(exact === total, `${what}: every screen pixel is one solid ${layout.factor * layout.ratio === 1 ? 'device pixel' :
              'block'} (${total - exact} of ${total} device pixels differ${first ? ', first ' + first : ''}; moved by ${offset}; ${shotName})`);
      } else {
        check(faults === 0 && exact >= 0.95 * total,
              `${what}: every device pixel shows one screen pixel, unsmoothed (${faults} blended, ` +
              `${total - exact} of ${total} off by a pixel; ${shotName})`);
      }

      // A finger held on the down arrow keeps the list scrolling, long past a long press; many
      // names make the list long enough to scroll for seconds.
      if (layout.arrow) {
        await page.evaluate(`(() => { for (let i = 0; i < 80; ++i)
          FS.writeFile('/korvantis/PAD' + String(i).padStart(2, '0') + '.ICO', new Uint8Array(766)); return true; })()`);
        const load = stage('load');
        await tap(load.x, load.y);
        await page.waitFor(`window.__road.shows(${JSON.stringify(load.done)})`, `${what}: a tap to open the list`, 10000);
        const rows = JSON.stringify({x1: 160, y1: 150, x2: 255, y2: 380, rows: 1, rowStep: 0});
        const scroll = stage('scroll');
        const pressed = Date.now();
        await touch('touchStart', [[scroll.x, scroll.y]]);
        await sleep(1500 - (Date.now() - pressed));
        const first = await page.evaluate(`window.__road.digest(${rows})`);
        await sleep(400);
        const later = await page.evaluate(`window.__road.digest(${rows})`);
        check(first !== later, `${what}: a finger held on the down arrow still scrolls the list 1.5 s on`);
        await touch('touchEnd', []);
        await sleep(300);
        const lifted = await page.evaluate(`window.__road.digest(${rows})`);
        await sleep(400);
        check(lifted === (await page.evaluate(`window.__road.digest(${rows})`)), `${what}: the list stops when the finger lifts`);
      }

      // Once started, the hint is not shown again.
      await page.reload();
      await page.waitFor('window.korvantis && window.korvantis.ready', 'the page to start again', 30000);
      check(await page.evaluate(`document.getElementById('start-hint').hidden`), `${what}: a second visit shows no hint`);
      await browser.send('Target.closeTarget', {targetId: page.targetId});
      page = null;
      server.close();
      server = null;
    }
  } catch (error) {
    if (page) {
      try {
        const {data} = await page.send('Page.captureScreenshot', {format: 'png'});
        fs.writeFileSync(path.join(work, 'touch_stopped.png'), Buffer.from(data, 'base64'));
        console.log(`the page as it was: ${path.join(work, 'touch_stopped.png')}`);
        console.log(page.console.join('\n'));
      } catch (e) {
        // the browser is gone too
      }
    }
    throw error;
  } finally {
    await browser.close();
    if (server) server.close();
  }
}

async function main() {
  if (!webDir || !fs.existsSync(path.join(webDir, 'korvantis.js'))) {
    console.log(`no web build in ${webDir}: run make web first`);
    process.exit(77);
  }
  const work = fs.mkdtempSync(path.join(os.tmpdir(), 'korvantis-web-test-'));
  const refDir = path.join(work, 'reference');
  const downloads = path.join(work, 'downloads');
  fs.mkdirSync(downloads);
  const roadLog = execFileSync(roadTool, [path.join(sourceDir, 'samples'), refDir],
                               {stdio: ['ignore', 'pipe', 'inherit']}).toString();
  // When each stage began on the headless clock, to set the browser's times beside.
  const headlessStart = new Map([...roadLog.matchAll(/^stage (\S+) at (\d+) ms$/gm)].map((m) => [m[1], Number(m[2])]));
  const road = JSON.parse(fs.readFileSync(path.join(refDir, 'road.json'), 'utf8'));
  // The icon the page adds is a 32-bit icon with a PNG image: the converter's bitmap of it is
  // what its gallery cell must show and what saving it must write.
  const convertedPng = path.join(work, 'converted_png');
  let pngBitmap = null;
  if (process.env.KORVANTIS_CONVERT) {
    execFileSync(process.env.KORVANTIS_CONVERT,
                 ['--quiet', '--out', convertedPng, path.join(refDir, 'AAWEB.ICO')]);
    pngBitmap = fs.readFileSync(path.join(convertedPng, 'x_AAWEB.bmp'));
  }

  const server = await serve(webDir);
  const browser = await Browser.launch();
  const started = Date.now();
  let page = null;
  try {
    await browser.send('Browser.setDownloadBehavior',
                       {behavior: 'allow', downloadPath: downloads, eventsEnabled: true});
    page = await browser.newPage({width: 1760, height: 1120});
    const base = `http://127.0.0.1:${server.port}/index.html`;
    const ready = async () => {
      await page.waitFor('window.korvantis && window.korvantis.ready', 'the page to start', 30000);
      await page.evaluate(PageHelpers);
      await page.evaluate(`window.__road.rgb = ${JSON.stringify(road.rgb)}; true`);
    };
    await page.goto(`${base}?clock=${road.clock}`);
    await ready();

    const box = await page.evaluate(`(() => {
      const r = document.getElementById('screen').getBoundingClientRect();
      return {x: r.x, y: r.y, width: r.width, height: r.height, scale: window.korvantis.scale};
    })()`);
    check(await page.evaluate('document.compatMode') === 'CSS1Compat', 'the page is in standards mode');
    check(box.scale >= 2 && box.width === 640 * box.scale && box.height === 480 * box.scale,
          `the canvas is scaled by a whole factor (${box.scale})`);
    const toPage = (x, y) => ({x: box.x + (x + 0.5) * box.scale, y: box.y + (y + 0.5) * box.scale});
    const masks = {none: 0, left: 1, right: 2};

    for (const stage of road.stages) {
      const stageStart = Date.now();
      if (stage.addIcon) {
        const {root} = await page.send('DOM.getDocument');
        const {nodeId} = await page.send('DOM.querySelector', {nodeId: root.nodeId, selector: '#add-icons'});
        await page.send('DOM.setFileInputFiles', {nodeId, files: [path.join(refDir, stage.addIcon)]});
        await page.waitFor(`document.getElementById('status').textContent.includes('Added ${stage.addIcon}')`,
                           `the page to add ${stage.addIcon}`, 5000);
      }
      let y = stage.y;
      if (stage.pressRowOf) {
        // A held button may have been seen once more after it was let go: the rows settle first.
        const probe = JSON.stringify(stage.pressRowOf);
        for (let last = null, same = 0; same < 6; await sleep(50)) {
          const now = await page.evaluate(`window.__road.digest(${probe})`);
          same = now === last ? same + 1 : 0;
          last = now;
        }
        const row = await page.evaluate(`window.__road.rowOf(${JSON.stringify(stage.pressRowOf)})`);
        if (row < 0) throw new Error(`${stage.pressRowOf.text} is in no row of the chooser`);
        y = stage.rowHitY1 + row * stage.rowHitStep;
      }
      const at = toPage(stage.x, y);
      await page.mouse('mouseMoved', at.x, at.y);
      if (stage.button !== 'none') {
        await page.mouse('mousePressed', at.x, at.y, stage.button, masks[stage.button]);
        await page.waitFor(`window.__road.shows(${JSON.stringify(stage.pressed)})`,
                           `${stage.name} to show pressed`, StageTimeoutMs);
        if (stage.ends) {
          await page.waitFor('window.korvantis.exitCode !== null', 'the program to end', 10000);
          await page.mouse('mouseReleased', at.x, at.y, stage.button, 0);
          break;
        }
        await page.mouse('mouseReleased', at.x, at.y, stage.button, 0);
      }
      await page.waitFor(`window.__road.shows(${JSON.stringify(stage.done)})`, `${stage.name} to be done`,
                         StageTimeoutMs);
      const next = road.stages[road.stages.indexOf(stage) + 1];
      const headlessMs = next ? headlessStart.get(next.name) - headlessStart.get(stage.name) : NaN;
      console.log(`stage ${stage.name}: ${Date.now() - stageStart} ms in the browser, ${headlessMs} ms headless`);

      if (stage.snapshot) {
        const shot = await page.screenshot({x: box.x, y: box.y, width: box.width, height: box.height});
        fs.writeFileSync(path.join(work, `${stage.snapshot}_browser.png`), shot);
        const {pixels, mixed} = unscale(rgbOf(shot), box.width, box.height, box.scale);
        check(mixed === 0, `every ${box.scale} x ${box.scale} block of the screenshot is one colour`);
        const reference = rgbOf(fs.readFileSync(path.join(refDir, `${stage.snapshot}.png`)));
        const diff = differences(pixels, reference, 640);
        check(diff.length === 0,
              `the ${stage.snapshot} screenshot equals the headless frame in all 640 x 480 pixels` +
              (diff.length ? ` (${diff.length} differ, first ${diff.slice(0, 5).join(' ')})` : ''));
      }
      // The gallery's first cell (x 126..157, y 204..235) against the converter's bitmap, whose
      // pixel (x, y) of the 32 x 32 picture is the high nibble of byte 118 + 32 (63 - 2y) + x.
      if (stage.name === 'show' && pngBitmap) {
        const shot = await page.screenshot({x: box.x, y: box.y, width: box.width, height: box.height});
        const {pixels} = unscale(rgbOf(shot), box.width, box.height, box.scale);
        let wrong = 0;
        for (let y = 0; y < 32; ++y) {
          for (let x = 0; x < 32; ++x) {
            const colour = pngBitmap[118 + 32 * (63 - 2 * y) + x] >> 4;
            const i = 3 * ((204 + y) * 640 + 126 + x);
            const rgb = (pixels[i] << 16) | (pixels[i + 1] << 8) | pixels[i + 2];
            if (rgb !== road.rgb[colour]) ++wrong;
          }
        }
        check(wrong === 0, `the gallery cell of the PNG icon is the converter's picture (${wrong} pixels differ)`);
      }
      // KORVANTIS_WEB_SHOT=FILE: the whole page once both files are saved (the README's picture).
      if (stage.name === 'save_exit' && process.env.KORVANTIS_WEB_SHOT) {
        fs.writeFileSync(process.env.KORVANTIS_WEB_SHOT,
                         await page.screenshot({x: 0, y: 0, width: 1760, height: 1120}));
      }
      const saved = SavedBy[stage.name];
      if (saved) {
        const listed = await page.evaluate(
            `[...document.querySelectorAll('#saved a')].some((a) => a.download === '${saved}')`);
        check(listed, `${saved} is in the list of saved files as soon as it is written`);
      }
    }

    check(await page.evaluate('window.korvantis.exitCode') === 0, 'the program ended with exit code 0');
    fs.writeFileSync(path.join(work, 'ended.png'), await page.screenshot({x: 0, y: 0, width: 1760, height: 1120}));
    check(await page.evaluate(`(() => { const e = document.getElementById('ended');
                                   return !e.hidden && e.textContent.includes('ended'); })()`),
          '"ended" shows over the canvas');

    // An icon dropped on the page lands in the folder too; what is no icon, or would be a
    // hidden name, does not.
    const icon = fs.readFileSync(path.join(refDir, 'AAWEB.ICO'));
    const outside = path.join(work, 'outside');
    fs.mkdirSync(outside);
    for (const name of ['ZDROP.ICO', 'notes.txt', '.hidden.ico']) fs.writeFileSync(path.join(outside, name), icon);
    for (const type of ['dragEnter', 'dragOver', 'drop']) {
      await page.send('Input.dispatchDragEvent', {type, x: box.x + 100, y: box.y + 100,
        data: {items: [], files: [path.join(outside, 'ZDROP.ICO')], dragOperationsMask: 1}});
    }
    await page.waitFor(`document.getElementById('status').textContent.includes('Added ZDROP.ICO')`,
                       'the dropped icon', 5000);
    const {root} = await page.send('DOM.getDocument');
    const {nodeId} = await page.send('DOM.querySelector', {nodeId: root.nodeId, selector: '#add-icons'});
    await page.send('DOM.setFileInputFiles', {nodeId, files: ['notes.txt', '.hidden.ico'].map((n) => path.join(outside, n))});
    await page.waitFor(`document.getElementById('status').textContent.includes('Skipped .hidden.ico')`,
                       'the picker to refuse', 5000);
    const folder = await page.evaluate(`FS.readdir('/korvantis')`);
    check(folder.includes('ZDROP.ICO') && !folder.includes('notes.txt') && !folder.includes('.hidden.ico'),
          'a dropped .ico lands in the start folder; a .txt and a hidden name are refused');

    for (const name of ['x_FLOWER.bmp', 'x_FLOWER.64P', 'x_AAWEB.bmp']) {
      const finished = browser.waitForEvent('Browser.downloadProgress', (p) => p.state === 'completed', 15000);
      await page.evaluate(`[...document.querySelectorAll('#saved a')].find((a) => a.download === '${name}').click(); true`);
      await finished;
      const got = fs.readFileSync(path.join(downloads, name));
      const want = fs.readFileSync(path.join(refDir, name));
      check(got.equals(want), `the downloaded ${name} (${got.length} bytes) is byte for byte the headless run's`);
    }
    // And the converter, which shares the program's encoders and its reading of icons, agrees.
    if (pngBitmap) {
      check(fs.readFileSync(path.join(downloads, 'x_AAWEB.bmp')).equals(pngBitmap),
            'the downloaded x_AAWEB.bmp of the PNG icon is what korvantis-convert writes for it');
    }
    if (process.env.KORVANTIS_CONVERT) {
      const converted = path.join(work, 'converted');
      execFileSync(process.env.KORVANTIS_CONVERT,
                   ['--quiet', '--rotate', '1', '--out', converted, path.join(sourceDir, 'samples', 'FLOWER.ICO')]);
      for (const name of ['x_FLOWER.bmp', 'x_FLOWER.64P']) {
        check(fs.readFileSync(path.join(converted, name)).equals(fs.readFileSync(path.join(downloads, name))),
              `the downloaded ${name} is what korvantis-convert --rotate 1 writes for FLOWER.ICO`);
      }
    }

    // A reload finds the folder as the run left it, but for a file left half written by a save
    // the closing tab cut short (stored as the page's store keeps a file).
    await page.waitFor('window.korvantis.storing === 0', 'the page to finish storing', 30000);
    await page.evaluate(`new Promise((resolve, reject) => {
      const open = indexedDB.open('/korvantis');
      open.onerror = () => reject(open.error);
      open.onsuccess = () => {
        const transaction = open.result.transaction(['FILE_DATA'], 'readwrite');
        transaction.objectStore('FILE_DATA').put(
            {timestamp: new Date(), mode: 0o100644, contents: new Uint8Array(100)},
            '/korvantis/.x_FLOWER.bmp.42-0-0.tmp');
        transaction.oncomplete = () => {
          open.result.close();
          resolve(true);
        };
        transaction.onabort = () => reject(transaction.error);
      };
    })`);
    await page.reload();
    await ready();
    const kept = await page.evaluate(`FS.readdir('/korvantis')`);
    check(!kept.includes('.x_FLOWER.bmp.42-0-0.tmp'), 'a half-written file kept from a closed tab is removed at the start');
    check(['AAWEB.ICO', 'ZDROP.ICO', 'x_FLOWER.bmp', 'x_FLOWER.64P', 'x_AAWEB.bmp', 'FLOWER.ICO', 'meer'].every((n) => kept.includes(n)),
          'the start folder survives a reload, the added icon and the saved files included');
    check(await page.evaluate(`document.querySelectorAll('#saved a').length`) === 3,
          'the saved files are listed again after the reload');

    // "Start afresh" brings back the samples and nothing else.
    browser.on('Page.javascriptDialogOpening', (params, session) => {
      if (session === page.sessionId) page.send('Page.handleJavaScriptDialog', {accept: true});
    });
    const reloaded = browser.waitForEvent('Page.loadEventFired', () => true, 15000);
    await page.evaluate(`document.getElementById('start-afresh').click(); true`);
    await reloaded;
    await ready();
    const afresh = (await page.evaluate(`FS.readdir('/korvantis')`)).filter((n) => n !== '.' && n !== '..').sort();
    const samples = fs.readdirSync(path.join(sourceDir, 'samples')).sort();
    check(JSON.stringify(afresh) === JSON.stringify(samples), '"Start afresh" empties the folder back to the samples');
    check(await page.evaluate(`document.querySelectorAll('#saved a').length`) === 0,
          'after "Start afresh" no saved file is listed');
    if (failures) console.log(page.console.join('\n'));
  } catch (error) {
    // What the page showed when the road broke off, for looking at.
    if (page) {
      try {
        fs.writeFileSync(path.join(work, 'stopped.png'), await page.screenshot(
            {x: 0, y: 0, width: 1760, height: 1120}));
        console.log(`the page as it was: ${path.join(work, 'stopped.png')}`);
        console.log(page.console.join('\n'));
      } catch (e) {
        // the browser is gone too
      }
    }
    throw error;
  } finally {
    await browser.close();
    server.close();
  }
  await touchAtEveryWidth(road, work);
  console.log(`browser test: ${Math.round((Date.now() - started) / 1000)} s; files in ${work}`);
  if (failures) {
    console.log(`${failures} check(s) failed`);
    process.exit(1);
  }
  if (!process.env.KORVANTIS_WEB_KEEP) fs.rmSync(work, {recursive: true, force: true});
}

main().catch((error) => {
  console.error(`browser test: ${error.stack || error}`);
  process.exit(1);
});
