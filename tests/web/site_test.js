// SPDX-License-Identifier: MIT
// The published site folder (make web's build-web/site/):
//  - it holds exactly the site's files, and the test fails on anything else there;
//  - the service worker names every other file with its SHA-256, and index.html asks for the
//    page's files under the service worker's build name;
//  - the manifest names the app, standalone, with its colours and the 192 and 512 pixel icons,
//    and the icons are the desktop's application icon drawn larger (with KORVANTIS_APP_ICONS);
//  - in headless chromium: after one visit a reload without the network (DevTools offline, and
//    the server gone) draws the console and still lists a saved file; a new build published
//    over the old one replaces it whole after a reload, and a file asked for under the old
//    build's name is refused rather than mixed in.
// Environment: KORVANTIS_WEB_SITE (the site folder), KORVANTIS_APP_ICONS (the desktop build's
// icons folder, optional); CHROMIUM may name the browser. Exits 77 (skipped) without a web build.
'use strict';

const {execFileSync} = require('child_process');
const crypto = require('crypto');
const fs = require('fs');
const os = require('os');
const path = require('path');
const {Browser} = require('./cdp.js');
const {serve} = require('./static_server.js');

const site = process.env.KORVANTIS_WEB_SITE;
const SiteFiles = [
  'favicon.ico', 'icon-192.png', 'icon-512.png', 'index.html', 'korvantis.data', 'korvantis.js',
  'korvantis.wasm', 'manifest.json', 'page.css', 'page.js', 'store.js', 'sw.js',
];

let failures = 0;
function check(ok, what) {
  console.log(`${ok ? 'ok  ' : 'FAIL'} ${what}`);
  if (!ok) ++failures;
}

function listed(folder, prefix = '') {
  const found = [];
  for (const entry of fs.readdirSync(folder, {withFileTypes: true})) {
    const name = prefix + entry.name;
    found.push(entry.isDirectory() ? name + '/' : name);
    if (entry.isDirectory()) found.push(...listed(path.join(folder, entry.name), name + '/'));
  }
  return found.sort();
}

const sha256 = (bytes) => crypto.createHash('sha256').update(bytes).digest('hex');

// What sw.js says: its build name and its files with their digests.
function workerOf(folder) {
  const text = fs.readFileSync(path.join(folder, 'sw.js'), 'utf8');
  const build = text.match(/^const Build = '([^']+)';$/m);
  const files = text.match(/^const Files = (\{[^}]*\});$/m);
  return {text, build: build && build[1], files: files ? JSON.parse(files[1]) : {}};
}

function pngSize(bytes) {
  const isPng = bytes.subarray(0, 8).equals(Buffer.from([0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a]));
  return isPng ? [bytes.readUInt32BE(16), bytes.readUInt32BE(20)] : null;
}

const rgbaOf = (file, size) =>
  execFileSync('convert', [file, '-sample', `${size}x${size}`, '-depth', '8', 'rgba:-'], {maxBuffer: 1 << 24});

function checkFolder() {
  const found = listed(site);
  const extra = found.filter((name) => !SiteFiles.includes(name));
  const missing = SiteFiles.filter((name) => !found.includes(name));
  check(extra.length === 0 && missing.length === 0,
        `the site folder holds exactly the site's ${SiteFiles.length} files` +
        (extra.length ? `; also ${extra.join(', ')}` : '') + (missing.length ? `; missing ${missing.join(', ')}` : ''));

  const worker = workerOf(site);
  const named = Object.keys(worker.files).sort();
  check(JSON.stringify(named) === JSON.stringify(SiteFiles.filter((n) => n !== 'sw.js')),
        'the service worker keeps every other file of the site');
  const wrong = named.filter((n) => fs.existsSync(path.join(site, n)) &&
                                    sha256(fs.readFileSync(path.join(site, n))) !== worker.files[n]);
  check(wrong.length === 0, `each with its SHA-256${wrong.length ? ` (not ${wrong.join(', ')})` : ''}`);
  check(/^\d+\.\d+\.\d+-[0-9a-f]{12}$/.test(worker.build || ''), `the build is named by the version and a digest (${worker.build})`);
  const index = fs.readFileSync(path.join(site, 'index.html'), 'utf8');
  const asked = [...index.matchAll(/(?:src|href)="([^"]+)"/g)].map((m) => m[1]);
  check(['page.css', 'store.js', 'page.js', 'korvantis.js'].every((n) => asked.includes(`${n}?v=${worker.build}`)),
        'index.html asks for the page\'s files under that build');
  check(asked.every((a) => SiteFiles.includes(a.split('?')[0])), 'and for nothing outside the site');

  const manifest = JSON.parse(fs.readFileSync(path.join(site, 'manifest.json'), 'utf8'));
  check(manifest.name === 'KORVANTIS' && manifest.short_name === 'KORVANTIS' &&
        manifest.display === 'standalone' && /^#[0-9a-f]{6}$/i.test(manifest.background_color) &&
        /^#[0-9a-f]{6}$/i.test(manifest.theme_color),
        'the manifest names the app, standalone, with its colours');
  for (const size of [192, 512]) {
    const icon = manifest.icons.find((i) => i.sizes === `${size}x${size}`);
    const file = icon && path.join(site, icon.src);
    const got = file && fs.existsSync(file) ? pngSize(fs.readFileSync(file)) : null;
    check(got && got[0] === size && got[1] === size && icon.type === 'image/png',
          `the manifest's ${size} pixel icon is a ${size} x ${size} PNG`);
  }
  check(fs.readFileSync(path.join(site, 'favicon.ico')).equals(
            fs.readFileSync(path.join(__dirname, '../../samples/STAR.ICO'))),
        'the favicon is the star icon the desktop icons are drawn from');
  const desktop = process.env.KORVANTIS_APP_ICONS;
  if (desktop && fs.existsSync(path.join(desktop, '256x256/apps/korvantis.png'))) {
    check(rgbaOf(path.join(site, 'icon-512.png'), 256).equals(rgbaOf(path.join(desktop, '256x256/apps/korvantis.png'), 256)),
          'the 512 pixel icon is the desktop\'s 256 pixel icon doubled, pixel for pixel, its ground as transparent');
    check(rgbaOf(path.join(site, 'icon-192.png'), 32).equals(rgbaOf(path.join(desktop, '32x32/apps/korvantis.png'), 32)),
          'the 192 pixel icon is the desktop\'s 32 pixel icon scaled by 6');
  }
}

async function ready(page) {
  await page.waitFor('window.korvantis && window.korvantis.ready', 'the page to start', 30000);
  await page.waitFor('window.korvantis.storing === 0', 'the page to finish storing', 30000);
}

// Resolves once this page's service worker is active and keeps the build's files.
function workerReady(page, build) {
  return page.waitFor(`navigator.serviceWorker.getRegistration().then(async (r) =>
      !!r && !!r.active && r.active.state === 'activated' && !r.waiting && !r.installing &&
      (await caches.keys()).join() === 'korvantis-${build}')`, `the service worker of ${build}`, 30000, 100);
}

// A new build of the same site in folder: page.css changed, with a new build name, and
// index.html and sw.js made to match, as the build would make them.
function publishNewBuild(folder) {
  const old = workerOf(folder);
  const css = path.join(folder, 'page.css');
  fs.appendFileSync(css, '\n/* the next build */\n');
  const build = old.build.replace(/-[0-9a-f]{12}$/, '-' + sha256(fs.readFileSync(css)).slice(0, 12));
  const indexFile = path.join(folder, 'index.html');
  fs.writeFileSync(indexFile, fs.readFileSync(indexFile, 'utf8').split(`?v=${old.build}`).join(`?v=${build}`));
  const files = {...old.files, 'index.html': sha256(fs.readFileSync(indexFile)), 'page.css': sha256(fs.readFileSync(css))};
  fs.writeFileSync(path.join(folder, 'sw.js'),
                   old.text.replace(`const Build = '${old.build}';`, `const Build = '${build}';`)
                       .replace(/^const Files = \{[^}]*\};$/m, `const Files = ${JSON.stringify(files, null, 2)};`));
  return {old: old.build, build};
}

const canvasShowsConsole = `(() => {
  const data = document.getElementById('screen').getContext('2d').getImageData(0, 0, 640, 480).data;
  // The console's grey frame, left of its screen.
  const at = (x, y) => { const i = 4 * (y * 640 + x); return (data[i] << 16) | (data[i + 1] << 8) | data[i + 2]; };
  return window.korvantis.firstFrameMs !== null && at(60, 150) === 0xaaaaaa && at(60, 300) === 0xaaaaaa;
})()`;

async function inBrowser(work) {
  // A copy, so that a new build can be published over it.
  const folder = path.join(work, 'site');
  fs.cpSync(site, folder, {recursive: true});
  const server = await serve(folder);
  const base = `http://127.0.0.1:${server.port}`;
  const browser = await Browser.launch();
  let serverOpen = true;
  try {
    const page = await browser.newPage();
    await page.goto(`${base}/index.html`);
    await ready(page);
    const first = workerOf(folder).build;
    await workerReady(page, first);
    check(await page.evaluate(`fetch('favicon.ico').then((r) => r.ok && r.headers.get('Content-Type') === 'image/x-icon')`),
          '/favicon.ico is served');

    // A new build replaces the old one whole.
    const {old, build} = publishNewBuild(folder);
    await page.reload();
    await ready(page);
    await workerReady(page, build);
    check(await page.evaluate(`document.querySelector('script[src^="page.js"]').getAttribute('src')`) === `page.js?v=${old}`,
          'the reload that finds a new build is still served the old build whole');
    await page.reload();
    await ready(page);
    check(await page.evaluate(`document.querySelector('script[src^="page.js"]').getAttribute('src')`) === `page.js?v=${build}` &&
          await page.evaluate(`fetch('page.css').then((r) => r.text()).then((t) => t.includes('the next build'))`),
          'the next reload is of the new build, its changed file included');
    check(await page.evaluate(`caches.keys().then((k) => k.join())`) === `korvantis-${build}`,
          'and the old build\'s copy is gone');
    check(await page.evaluate(`fetch('korvantis.data?v=${old}').then((r) => r.status)`) === 503,
          'a file asked for under the old build is refused, not mixed in');

    // Offline: a saved file, then a reload with the network off and the server gone.
    await page.evaluate(`(() => {
      FS.writeFile('/korvantis/.x_AWAY.bmp.7-0-0.tmp', new Uint8Array(2166));
      FS.rename('/korvantis/.x_AWAY.bmp.7-0-0.tmp', '/korvantis/x_AWAY.bmp');
      return true;
    })()`);
    await ready(page);
    await page.send('Network.enable');
    await page.send('Network.emulateNetworkConditions',
                    {offline: true, latency: 0, downloadThroughput: -1, uploadThroughput: -1});
    server.close();
    serverOpen = false;
    await page.reload();
    await ready(page);
    await page.waitFor(canvasShowsConsole, 'the console on the canvas', 20000);
    check(true, 'offline, a reload draws the console');
    check(await page.evaluate(`[...document.querySelectorAll('#saved a')].some((a) => a.download === 'x_AWAY.bmp')`),
          'offline, the saved file still appears');
  } finally {
    await browser.close();
    if (serverOpen) server.close();
  }
}

async function main() {
  if (!site || !fs.existsSync(path.join(site, 'korvantis.js'))) {
    console.log(`no web build in ${site}: run make web first`);
    process.exit(77);
  }
  checkFolder();
  const work = fs.mkdtempSync(path.join(os.tmpdir(), 'korvantis-site-test-'));
  try {
    await inBrowser(work);
  } finally {
    fs.rmSync(work, {recursive: true, force: true});
  }
  if (failures) {
    console.log(`${failures} check(s) failed`);
    process.exit(1);
  }
}

main().catch((error) => {
  console.error(`site test: ${error.stack || error}`);
  process.exit(1);
});
