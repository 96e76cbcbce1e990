// SPDX-License-Identifier: MIT
// The page around the program: the start folder (first filled with the samples, kept in
// IndexedDB through store.js and shared with the page's other tabs), icons added by picker or
// drop, the list of saved files, the canvas's size, the hint for a first visit and the "ended"
// sign. It is loaded before korvantis.js, which picks up Module.
'use strict';

(function () {
  const StartFolder = '/korvantis';
  const SamplesFolder = '/samples';
  // The program reads any icon file, of any size, taking only its directory and one image; this
  // is only a bound on what is worth keeping in the browser's store, far above real icon files
  // (a 256 x 256 image of 32 bits with the usual smaller ones is about 400 KB).
  const LargestIcon = 16 * 1024 * 1024;
  const SavedName = /^x_[^/]+\.(bmp|64P)$/;
  // The hidden name a file is written under until it is complete.
  const UnfinishedName = /^\..+\.\d+-\d+-\d+\.tmp$/;

  const canvas = document.getElementById('screen');
  const stage = document.getElementById('stage');
  const status = document.getElementById('status');
  const savedList = document.getElementById('saved');
  const savedEmpty = document.getElementById('saved-empty');
  const params = new URLSearchParams(location.search);
  // The build this page is of, as index.html names it on every file it loads: the program's
  // own files are asked for by the same name, so every file of one page is of one build.
  const build = new URL(document.currentScript.src).searchParams.get('v');

  // What a test or a benchmark may look at.
  const page = (window.korvantis = {
    firstFrameMs: null,
    exitCode: null,
    ready: false,
    // Stores begun and not yet settled.
    storing: 0,
    errors: [],
  });

  function say(text) {
    status.textContent = text;
  }

  // ---- the start folder ----

  function isDirectory(path) {
    return FS.isDir(FS.stat(path).mode);
  }

  function copyTree(from, to) {
    for (const name of FS.readdir(from)) {
      if (name === '.' || name === '..') continue;
      const source = from + '/' + name;
      const target = to + '/' + name;
      if (isDirectory(source)) {
        FS.mkdir(target);
        copyTree(source, target);
      } else {
        FS.writeFile(target, FS.readFile(source));
      }
    }
  }

  function emptyTree(folder) {
    for (const name of FS.readdir(folder)) {
      if (name === '.' || name === '..') continue;
      const path = folder + '/' + name;
      if (isDirectory(path)) {
        emptyTree(path);
        FS.rmdir(path);
      } else {
        FS.unlink(path);
      }
    }
  }

  function entries(folder) {
    return FS.readdir(folder).filter((name) => name !== '.' && name !== '..');
  }

  // ---- the folder's copy in the browser ----

  // Each change is stored by itself, and told to the page's other tabs, which take it into
  // their own folder: no tab writes what it did not change.
  const store = typeof indexedDB === 'undefined' ? null : new KorvantisStore.Store(StartFolder);
  const channel =
      typeof BroadcastChannel === 'undefined' ? null : new BroadcastChannel('korvantis-folder');
  const storeStatus = document.getElementById('store-status');
  // Paths this tab holds that the store did not take, with the last reason; stored again at
  // the next change that the store does take.
  const unkept = new Set();
  let lastRefusal = null;
  let retrying = false;
  // Set while the page itself puts another tab's file into the folder.
  let placing = false;

  function nameIn(path) {
    return path.slice(StartFolder.length + 1);
  }

  // Only paths inside the start folder, with no empty, "." or ".." step, come out of the store.
  function isFolderPath(path) {
    if (typeof path !== 'string' || !path.startsWith(StartFolder + '/')) return false;
    return nameIn(path).split('/').every((step) => step !== '' && step !== '.' && step !== '..');
  }

  function recordOf(path) {
    const stat = FS.stat(path);
    return FS.isDir(stat.mode) ? KorvantisStore.folder(stat.mode)
                               : KorvantisStore.file(FS.readFile(path), stat.mode);
  }

  // Every entry under folder as [path, record], a folder before what it holds.
  function recordsUnder(folder) {
    const found = [];
    for (const name of entries(folder)) {
      const path = folder + '/' + name;
      found.push([path, recordOf(path)]);
      if (isDirectory(path)) found.push(...recordsUnder(path));
    }
    return found;
  }

  function sameBytes(a, b) {
    if (a.length !== b.length) return false;
    for (let i = 0; i < a.length; ++i) if (a[i] !== b[i]) return false;
    return true;
  }

  // Puts a stored record into the folder. A file is written whole under a hidden name and
  // renamed into place, so the program never reads one half changed. False when nothing
  // changed.
  function place(path, record) {
    if (!isFolderPath(path) || !record || typeof record.mode !== 'number') return false;
    let here = null;
    try {
      here = FS.stat(path);
    } catch (e) {}
    try {
      if (FS.isDir(record.mode)) {
        if (here) return false;
        FS.mkdirTree(path);
        return true;
      }
      if (!FS.isFile(record.mode) || !ArrayBuffer.isView(record.contents)) return false;
      const bytes = new Uint8Array(record.contents.buffer, record.contents.byteOffset,
                                   record.contents.byteLength);
      if (here && (FS.isDir(here.mode) || sameBytes(FS.readFile(path), bytes))) return false;
      const slash = path.lastIndexOf('/');
      FS.mkdirTree(path.slice(0, slash));
      const landing = path.slice(0, slash) + '/.korvantis-arriving.tmp';
      FS.writeFile(landing, bytes);
      placing = true;
      try {
        FS.rename(landing, path);
      } finally {
        placing = false;
      }
      return true;
    } catch (e) {
      return false;
    }
  }

  function tellStore() {
    if (unkept.size === 0) {
      if (!storeStatus.hidden) {
        storeStatus.textContent = 'Everything is kept in this browser again.';
        storeStatus.classList.remove('trouble');
      }
      return;
    }
    const names = [...unkept].map(nameIn).sort();
    const listed = names.slice(0, 5).join(', ') +
                   (names.length > 5 ? ' and ' + (names.length - 5) + ' more' : '');
    const why = KorvantisStore.isFull(lastRefusal)
        ? 'This browser\'s store for the page is full'
        : 'This browser did not keep the files (' + lastRefusal + ')';
    storeStatus.textContent =
        why + ': ' + listed + ' will be gone once the page closes. Free some space (other ' +
        'sites\' data, or Start afresh) and the next save or added icon keeps them too.';
    storeStatus.classList.add('trouble');
    storeStatus.hidden = false;
  }

  // Stores one path of the folder; true when the store has it.
  async function storeOne(path) {
    let record;
    try {
      record = recordOf(path);
    } catch (e) {
      unkept.delete(path);  // gone again: nothing to keep
      return true;
    }
    try {
      await store.put(path, record);
    } catch (error) {
      unkept.add(path);
      lastRefusal = error;
      return false;
    }
    unkept.delete(path);
    if (channel) channel.postMessage({stored: path});
    return true;
  }

  async function retryUnkept() {
    if (retrying) return;
    retrying = true;
    try {
      for (const path of [...unkept]) {
        if (!(await storeOne(path))) break;
      }
    } finally {
      retrying = false;
    }
  }

  // The work of fn counted in page.storing until it settles.
  function counted(fn) {
    return async (...args) => {
      page.storing += 1;
      try {
        return await fn(...args);
      } finally {
        page.storing -= 1;
      }
    };
  }

  const keep = counted(async (path) => {
    if (!store) return;
    if (await storeOne(path)) await retryUnkept();
    tellStore();
  });

  // A file another tab stored, or the whole folder as another tab started it afresh.
  const takeFromOtherTab = counted(async (message) => {
    if (!message || typeof message !== 'object') return;
    try {
      if (typeof message.stored === 'string' && !unkept.has(message.stored)) {
        const path = message.stored;
        if (place(path, await store.get(path)) && isSaved(path)) showSaved(nameIn(path));
      } else if (message.afresh === true) {
        const stored = await store.all();
        // Hidden names stay: a save of this tab's program may be under way in one.
        for (const name of entries(StartFolder)) {
          if (name.startsWith('.')) continue;
          const path = StartFolder + '/' + name;
          if (isDirectory(path)) {
            emptyTree(path);
            FS.rmdir(path);
          } else {
            FS.unlink(path);
          }
        }
        for (const name of [...links.keys()]) unshowSaved(name);
        unkept.clear();
        for (const [path, record] of stored) place(path, record);
        showAllSaved();
        tellStore();
        say('The folder was started afresh in another tab.');
      }
    } catch (e) {
      // the store is gone for now; the next visit to the tab looks again
    }
  });

  // Back in a tab: whatever the store gained meanwhile comes in, and what it refused is tried
  // again.
  const catchUp = counted(async () => {
    try {
      for (const [path, record] of await store.all()) {
        if (unkept.has(path) || UnfinishedName.test(path.slice(path.lastIndexOf('/') + 1)))
          continue;
        if (place(path, record) && isSaved(path)) showSaved(nameIn(path));
      }
    } catch (e) {
      return;
    }
    await retryUnkept();
    tellStore();
  });

  // At start, before the program: the folder as the store holds it. True on a first visit.
  let firstVisit = false;
  async function loadFolder() {
    FS.mkdir(StartFolder);
    if (!store) return true;
    let stored;
    try {
      stored = await store.all();
    } catch (error) {
      say('This browser keeps no files; the folder lasts until the page closes.');
      return true;
    }
    for (const [path, record] of stored) {
      // A save cut short by closing the tab may have been kept half written, under its
      // hidden name; the finished file it was to replace is still there.
      if (UnfinishedName.test(path.slice(path.lastIndexOf('/') + 1))) {
        store.remove(path).catch(() => {});
        continue;
      }
      place(path, record);
    }
    return stored.length === 0;
  }

  // ---- saved files ----

  const links = new Map();  // file name -> its list item

  function showSaved(name) {
    let bytes;
    try {
      bytes = FS.readFile(StartFolder + '/' + name);
    } catch (e) {
      return;
    }
    let item = links.get(name);
    if (!item) {
      item = document.createElement('li');
      const link = document.createElement('a');
      link.textContent = name;
      link.download = name;
      const size = document.createElement('span');
      size.className = 'size';
      item.append(link, size);
      links.set(name, item);
      const after = [...links.keys()].sort().find((other) => other > name);
      savedList.insertBefore(item, after ? links.get(after) : null);
    }
    const link = item.querySelector('a');
    if (link.href) URL.revokeObjectURL(link.href);
    link.href = URL.createObjectURL(new Blob([bytes], {type: 'application/octet-stream'}));
    item.querySelector('.size').textContent = bytes.length + ' bytes';
    savedEmpty.hidden = true;
  }

  function unshowSaved(name) {
    const item = links.get(name);
    if (!item) return;
    const link = item.querySelector('a');
    if (link.href) URL.revokeObjectURL(link.href);
    item.remove();
    links.delete(name);
    savedEmpty.hidden = links.size > 0;
  }

  function isSaved(path) {
    return path.lastIndexOf('/') === StartFolder.length && SavedName.test(nameIn(path));
  }

  function showAllSaved() {
    for (const name of entries(StartFolder).sort())
      if (SavedName.test(name)) showSaved(name);
  }

  // The program writes a whole file under a hidden name and renames it into place: that
  // rename is the moment a saved file is complete.
  function watchSaves() {
    const rename = FS.rename;
    FS.rename = function (oldPath, newPath) {
      const result = rename.apply(this, arguments);
      const full = FS.lookupPath(newPath, {follow: false}).path;
      const slash = full.lastIndexOf('/');
      const folder = full.slice(0, slash);
      const name = full.slice(slash + 1);
      if (folder === StartFolder && SavedName.test(name)) {
        showSaved(name);
        if (!placing) keep(full);
      }
      return result;
    };
  }

  // ---- icons in ----

  // Only a plain file name ending in .ico goes in, never a path or a hidden name.
  function iconNameOf(file) {
    const name = String(file.name).split(/[\\/]/).pop();
    if (!/\.ico$/i.test(name)) return {error: 'not an .ico file'};
    if (name.startsWith('.') || name.length > 255 || /[\u0000-\u001f]/.test(name))
      return {error: 'not a usable file name'};
    if (file.size > LargestIcon) return {error: 'larger than an icon can be'};
    return {name};
  }

  async function addIcons(files) {
    if (!page.ready) {
      say('The program is still starting; try again in a moment.');
      return;
    }
    const report = [];
    for (const file of files) {
      const checked = iconNameOf(file);
      if (checked.error) {
        report.push('Skipped ' + file.name + ': ' + checked.error + '.');
        continue;
      }
      try {
        const bytes = new Uint8Array(await file.arrayBuffer());
        const path = StartFolder + '/' + checked.name;
        let exists = null;
        try {
          exists = FS.stat(path);
        } catch (e) {}
        if (exists && FS.isDir(exists.mode)) {
          report.push('Skipped ' + checked.name + ': a folder has that name.');
          continue;
        }
        FS.writeFile(path, bytes);
        keep(path);
        report.push('Added ' + checked.name + '.');
      } catch (e) {
        report.push('Skipped ' + checked.name + ': it could not be read.');
      }
    }
    say(report.join('\n'));
  }

  const picker = document.getElementById('add-icons');
  document.getElementById('pick-icons').addEventListener('click', () => picker.click());
  picker.addEventListener('change', () => {
    addIcons([...picker.files]).finally(() => {
      picker.value = '';
    });
  });

  document.addEventListener('dragover', (event) => {
    event.preventDefault();
    event.dataTransfer.dropEffect = 'copy';
    document.body.classList.add('dragging');
  });
  document.addEventListener('dragleave', (event) => {
    if (event.relatedTarget === null) document.body.classList.remove('dragging');
  });
  document.addEventListener('drop', (event) => {
    event.preventDefault();
    document.body.classList.remove('dragging');
    addIcons([...event.dataTransfer.files]);
  });

  document.getElementById('start-afresh').addEventListener('click', () => {
    if (!page.ready) return;
    if (!confirm('Empty the start folder back to the samples? Added icons and saved files go.'))
      return;
    emptyTree(StartFolder);
    copyTree(SamplesFolder, StartFolder);
    if (!store) {
      location.reload();
      return;
    }
    store.putAll(recordsUnder(StartFolder), {clear: true}).then(
        () => {
          if (channel) channel.postMessage({afresh: true});
          location.reload();
        },
        (error) => say('The folder kept in this browser could not be emptied: ' + error));
  });

  // ---- the canvas ----

  const frame = document.getElementById('screen-frame');
  // The least height the canvas is fitted to, however little the window leaves below the header.
  const LeastHeight = 120;

  // The largest whole factor of device pixels that fits, so every screen pixel is a square of
  // whole device pixels; where that would leave the console under half the width it has (a
  // phone held upright), the largest size that fits, still unsmoothed.
  //
  // The canvas keeps its 640 x 480 CSS pixels and is scaled by a transform, which is exact: a
  // CSS size is kept in 1/64 pixels, so 640 device pixels at a ratio of 3 would come out a
  // fraction short and lose a column here and there. The frame holds the place the scaled
  // canvas takes; the browser puts it on whole device pixels.
  function fit() {
    const ratio = window.devicePixelRatio || 1;
    const style = getComputedStyle(stage);
    const width = stage.clientWidth - parseFloat(style.paddingLeft) - parseFloat(style.paddingRight);
    const top = frame.getBoundingClientRect().top + window.scrollY;
    const height = Math.max(LeastHeight, window.innerHeight - top - parseFloat(style.paddingBottom));
    const across = Math.floor(width * ratio);
    const down = Math.floor(height * ratio);
    const factor = Math.floor(Math.min(across / 640, down / 480));
    // In device pixels; a multiple of 4 wide keeps the sides at 4 : 3 exactly.
    let wide = 640 * factor;
    if (factor < 1 || 2 * wide < across) wide = 4 * Math.floor(Math.min(across / 4, down / 3));
    wide = Math.max(wide, 4);
    frame.style.width = wide / ratio + 'px';
    frame.style.height = (wide * 3) / 4 / ratio + 'px';
    canvas.style.transform = `scale(${wide / ratio / 640})`;
    page.scale = wide / 640;
    page.wholeFactor = wide % 640 === 0;
  }
  window.addEventListener('resize', fit);
  // The header above may wrap anew once its font has come.
  if (window.ResizeObserver) new ResizeObserver(() => fit()).observe(document.querySelector('header'));
  // A zoom, or the window moved to another screen, changes the device pixels under the canvas.
  function watchRatio() {
    const query = window.matchMedia(`(resolution: ${window.devicePixelRatio || 1}dppx)`);
    query.addEventListener('change', () => {
      fit();
      watchRatio();
    }, {once: true});
  }
  watchRatio();
  fit();

  // ---- offline ----

  // The site's files are kept for use without the network by sw.js. A newer build it finds
  // waits until this page has all its own files and is the only tab, then takes over; the next
  // load is of the new build.
  function keepForOffline() {
    if (!('serviceWorker' in navigator) || !window.isSecureContext) return;
    navigator.serviceWorker.register('sw.js').then(
        (registration) => {
          const offer = () => {
            if (registration.waiting) registration.waiting.postMessage('take-over');
          };
          registration.addEventListener('updatefound', () => {
            const coming = registration.installing;
            if (coming)
              coming.addEventListener('statechange', () => {
                if (coming.state === 'installed') offer();
              });
          });
          offer();
        },
        () => {
          // no offline copy; the page works as before
        });
  }

  // ---- the start hint ----

  // Shown near the canvas until the first right button, from the mouse or a touch, and not
  // again on this browser. A store that cannot be read or written shows it every visit.
  const StartedKey = 'korvantis.started';
  const hint = document.getElementById('start-hint');
  function rememberStarted() {
    try {
      localStorage.setItem(StartedKey, '1');
    } catch (e) {}
  }
  function startedBefore() {
    try {
      return localStorage.getItem(StartedKey) === '1';
    } catch (e) {
      return false;
    }
  }
  if (!startedBefore()) {
    hint.hidden = false;
    fit();
  }
  // Hidden without closing up its place, so the canvas does not move under the finger.
  function onButtons(buttons) {
    if ((buttons & 2) === 0 || hint.hidden || hint.classList.contains('done')) return;
    hint.classList.add('done');
    rememberStarted();
  }

  // ---- the program ----

  window.Module = {
    canvas: canvas,
    // A test may fix where the program's clock starts, and with it the stars.
    korvantisClock: params.has('clock') ? Number(params.get('clock')) : undefined,
    locateFile: (name, prefix) => prefix + name + (build ? '?v=' + encodeURIComponent(build) : ''),
    print: (text) => console.log(text),
    printErr: (text) => {
      console.error(text);
      page.errors.push(text);
    },
    preRun: [
      () => {
        Module.addRunDependency('start-folder');
        loadFolder().then((first) => {
          firstVisit = first;
          Module.removeRunDependency('start-folder');
        });
      },
    ],
    onRuntimeInitialized: () => {
      // The samples are packed beside the program; a first visit starts with them.
      if (firstVisit && entries(StartFolder).length === 0) {
        copyTree(SamplesFolder, StartFolder);
        // Added to what the store holds, never in its place: another tab may be storing too.
        if (store)
          counted(() => store.putAll(recordsUnder(StartFolder), {clear: false}))().catch(
              (error) => {
                for (const [path] of recordsUnder(StartFolder)) unkept.add(path);
                lastRefusal = error;
                tellStore();
              });
      }
      showAllSaved();
      watchSaves();
      if (store && channel) channel.onmessage = (event) => takeFromOtherTab(event.data);
      if (store)
        document.addEventListener('visibilitychange', () => {
          if (document.visibilityState === 'visible') catchUp();
        });
      FS.chdir(StartFolder);
      page.ready = true;
      keepForOffline();
    },
    onKorvantisButtons: onButtons,
    onKorvantisFrame: () => {
      if (page.firstFrameMs === null) page.firstFrameMs = performance.now();
    },
    onKorvantisEnded: (code, stop) => {
      page.exitCode = code;
      const detail = document.getElementById('ended-detail');
      detail.textContent = code === 0 ? '' : stop || page.errors.slice(-1)[0] || 'exit code ' + code;
      document.getElementById('ended').hidden = false;
    },
  };
})();
