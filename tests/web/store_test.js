// SPDX-License-Identifier: MIT
// The start folder kept in the browser, in headless chromium on the web build:
//  - two tabs of the page, each saving a file (written under a hidden name and renamed into
//    place, as the program's writers do) and adding an icon through the picker: each tab sees
//    the other's files at once, and after both are reloaded every file of both is there;
//  - a store quota that fills: a message names what was not kept, what fitted is in the store,
//    saving goes on in the tab, and once space is freed the next added icon keeps everything,
//    which a reload shows;
//  - "Start afresh" in one tab empties the other back to the samples too.
// Environment: KORVANTIS_WEB_DIR (the web build), KORVANTIS_SOURCE_DIR; CHROMIUM may name the browser. Exits 77
// (skipped) without a web build.
'use strict';

const crypto = require('crypto');
const fs = require('fs');
const os = require('os');
const path = require('path');
const {Browser} = require('./cdp.js');
const {serve} = require('./static_server.js');

const webDir = process.env.KORVANTIS_WEB_DIR;

let failures = 0;
function check(ok, what) {
  console.log(`${ok ? 'ok  ' : 'FAIL'} ${what}`);
  if (!ok) ++failures;
}

async function ready(page) {
  await page.waitFor('window.korvantis && window.korvantis.ready', 'the page to start', 30000);
  await settled(page);
}

async function settled(page) {
  await page.waitFor('window.korvantis.storing === 0', 'the page to finish storing', 30000);
}

// A file the program would save: written whole under its hidden name, then renamed.
async function save(page, name, bytes) {
  await page.evaluate(`(() => {
    FS.writeFile('/korvantis/.${name}.7-0-0.tmp', new Uint8Array(${JSON.stringify([...bytes])}));
    FS.rename('/korvantis/.${name}.7-0-0.tmp', '/korvantis/${name}');
    return true;
  })()`);
}

async function pick(page, files) {
  const {root} = await page.send('DOM.getDocument');
  const {nodeId} = await page.send('DOM.querySelector', {nodeId: root.nodeId, selector: '#add-icons'});
  await page.send('DOM.setFileInputFiles', {nodeId, files});
}

async function add(page, file) {
  await pick(page, [file]);
  const name = path.basename(file);
  await page.waitFor(`document.getElementById('status').textContent.includes('Added ${name}')`,
                     `the page to add ${name}`, 10000);
}

const folderOf = (page) => page.evaluate(`FS.readdir('/korvantis')`);
const savedListOf = (page) => page.evaluate(`[...document.querySelectorAll('#saved a')].map((a) => a.download)`);
// The start folder's file names as the store holds them, read straight from IndexedDB.
const storedNames = (page) => page.evaluate(`new Promise((resolve, reject) => {
  const open = indexedDB.open('/korvantis');
  open.onerror = () => reject(open.error);
  open.onsuccess = () => {
    const keys = open.result.transaction(['FILE_DATA']).objectStore('FILE_DATA').getAllKeys();
    keys.onsuccess = () => {
      open.result.close();
      resolve(keys.result.map(String).filter((k) => k.lastIndexOf('/') === 10).map((k) => k.slice(11)));
    };
  };
})`);

// Icons made by other programs hold several images; chromium only weighs a write against the
// quota once it is a few kilobytes.
function iconFile(folder, name, size = 766) {
  const file = path.join(folder, name);
  fs.writeFileSync(file, crypto.randomBytes(size));
  return file;
}

async function twoTabs(base, work) {
  const browser = await Browser.launch();
  try {
    const a = await browser.newPage();
    const b = await browser.newPage();
    await a.goto(base);
    await ready(a);
    await b.goto(base);
    await ready(b);

    await save(a, 'x_TABA.bmp', [1, 2, 3]);
    await settled(a);
    await add(b, iconFile(work, 'BADD.ICO'));
    await settled(b);
    await save(b, 'x_TABB.64P', [4, 5, 6]);
    await settled(b);
    await add(a, iconFile(work, 'AADD.ICO'));
    await settled(a);
    await settled(b);

    const ours = ['x_TABA.bmp', 'x_TABB.64P', 'BADD.ICO', 'AADD.ICO'];
    for (const [tab, page] of [['A', a], ['B', b]]) {
      await settled(page);
      const folder = await folderOf(page);
      check(ours.every((n) => folder.includes(n)), `tab ${tab} holds both tabs' files at once (${ours.filter((n) => !folder.includes(n))} missing)`);
      const listed = await savedListOf(page);
      check(listed.includes('x_TABA.bmp') && listed.includes('x_TABB.64P'),
            `tab ${tab} lists the files both tabs saved`);
    }
    await a.reload();
    await ready(a);
    await b.reload();
    await ready(b);
    for (const [tab, page] of [['A', a], ['B', b]]) {
      const folder = await folderOf(page);
      check(ours.every((n) => folder.includes(n)) && folder.includes('FLOWER.ICO') && folder.includes('meer'),
            `after reloading both, tab ${tab} holds every file of both and the samples`);
    }
    const bytes = await a.evaluate(`[...FS.readFile('/korvantis/x_TABB.64P')]`);
    check(JSON.stringify(bytes) === '[4,5,6]', 'a file saved in one tab comes back in the other with its bytes');

    // Start afresh in B empties A back to the samples too, but for a save A has under way.
    browser.on('Page.javascriptDialogOpening', (params, session) => {
      if (session === b.sessionId) b.send('Page.handleJavaScriptDialog', {accept: true});
    });
    await a.evaluate(`FS.writeFile('/korvantis/.x_MIDWAY.bmp.7-0-0.tmp', new Uint8Array(3)); true`);
    const reloaded = browser.waitForEvent('Page.loadEventFired', () => true, 15000);
    await b.evaluate(`document.getElementById('start-afresh').click(); true`);
    await reloaded;
    await ready(b);
    await a.waitFor(`!FS.readdir('/korvantis').includes('x_TABB.64P')`, 'tab A to start afresh too', 10000);
    await settled(a);
    const afresh = (await folderOf(a)).filter((n) => n !== '.' && n !== '..').sort();
    const samples = fs.readdirSync(path.join(process.env.KORVANTIS_SOURCE_DIR, 'samples'));
    check(JSON.stringify(afresh) === JSON.stringify([...samples, '.x_MIDWAY.bmp.7-0-0.tmp'].sort()),
          'Start afresh in one tab empties the other back to the samples, its unfinished save kept');
    check((await savedListOf(a)).length === 0, 'and its list of saved files with it');
  } finally {
    await browser.close();
  }
}

async function fullStore(base, origin, work) {
  const browser = await Browser.launch();
  try {
    const page = await browser.newPage();
    // The quota counts from before the origin's first store is opened.
    await page.send('Storage.overrideQuotaForOrigin', {origin, quotaSize: 300 * 1024});
    await page.goto(base);
    await ready(page);

    const folder = path.join(work, 'many');
    fs.mkdirSync(folder);
    const added = [];
    let full = false;
    for (let batch = 0; batch < 40 && !full; ++batch) {
      const files = [];
      for (let i = 0; i < 10; ++i) {
        const name = `F${String(added.length).padStart(5, '0')}.ICO`;
        files.push(iconFile(folder, name, 16 * 1024));
        added.push(name);
      }
      await pick(page, files);
      await page.waitFor(`document.getElementById('status').textContent.includes('Added ${added.at(-1)}')`,
                         'a batch of icons', 10000);
      await settled(page);
      full = await page.evaluate(`document.getElementById('store-status').classList.contains('trouble')`);
    }
    check(full, `a store that fills says so (after ${added.length} icons)`);
    const message = await page.evaluate(`document.getElementById('store-status').textContent`);
    check(/full/.test(message) && /F\d{5}\.ICO/.test(message), `the message says the store is full and names what was not kept: "${message.slice(0, 120)}…"`);
    const stored = await storedNames(page);
    const fitted = added.filter((n) => stored.includes(n));
    check(fitted.length > 0 && fitted.length < added.length, `what fitted is kept (${fitted.length} of ${added.length})`);
    const inFolder = await folderOf(page);
    check(added.every((n) => inFolder.includes(n)), 'every added icon is still in the tab\'s folder');

    // Still full: a save is refused by the store, counted among what is not kept, and kept in
    // the tab.
    const named = (text) => text.split(':')[1].split(' will be')[0].split(', ').length +
                            Number((text.match(/and (\d+) more/) || [0, 0])[1]);
    check(named(message) === added.length - fitted.length,
          `the message counts every icon not kept (${named(message)})`);
    // Larger than the whole quota: chromium weighs writes by the store's size on disk, which
    // shrinks when its database compacts, so a save only somewhat larger than an icon the store
    // refused can find room again.
    await save(page, 'x_WHILEFULL.bmp', new Array(1024 * 1024).fill(9));
    await settled(page);
    const later = await page.evaluate(`document.getElementById('store-status').textContent`);
    const keptWhileFull = (await storedNames(page)).includes('x_WHILEFULL.bmp');
    check(named(later) === added.length - fitted.length + 1 && !keptWhileFull,
          `a save into the full store is not kept and is counted in the message (${named(later)} named, ` +
          `${keptWhileFull ? 'kept' : 'not kept'})`);
    check((await savedListOf(page)).includes('x_WHILEFULL.bmp'), 'the save is listed in the tab all the same');

    // Space freed: the next added icon is kept, and what waited with it.
    await page.send('Storage.overrideQuotaForOrigin', {origin, quotaSize: 64 * 1024 * 1024});
    await add(page, iconFile(folder, 'AFTER.ICO'));
    await settled(page);
    check(!(await page.evaluate(`document.getElementById('store-status').classList.contains('trouble')`)) &&
          (await page.evaluate(`document.getElementById('store-status').textContent`)).includes('again'),
          'once space is freed, the next added icon clears the message');
    await page.reload();
    await ready(page);
    const after = await folderOf(page);
    const lost = [...added, 'AFTER.ICO', 'x_WHILEFULL.bmp'].filter((n) => !after.includes(n));
    check(lost.length === 0, `after a reload every icon and the save made while full are there (${lost.length} missing)`);
  } finally {
    await browser.close();
  }
}

async function main() {
  if (!webDir || !fs.existsSync(path.join(webDir, 'korvantis.js'))) {
    console.log(`no web build in ${webDir}: run make web first`);
    process.exit(77);
  }
  const work = fs.mkdtempSync(path.join(os.tmpdir(), 'korvantis-store-test-'));
  const server = await serve(webDir);
  const origin = `http://127.0.0.1:${server.port}`;
  const base = `${origin}/index.html`;
  try {
    await twoTabs(base, work);
    await fullStore(base, origin, work);
  } finally {
    server.close();
    fs.rmSync(work, {recursive: true, force: true});
  }
  if (failures) {
    console.log(`${failures} check(s) failed`);
    process.exit(1);
  }
}

main().catch((error) => {
  console.error(`store test: ${error.stack || error}`);
  process.exit(1);
});
