// SPDX-License-Identifier: MIT
// The page around the program: the start folder (kept in IndexedDB, first filled with the
// samples), icons added by picker or drop, the list of saved files, the canvas's whole-factor
// scale and the "ended" sign. It is loaded before korvantis.js, which picks up Module.
'use strict';

(function () {
  const StartFolder = '/korvantis';
  const SamplesFolder = '/samples';
  // Larger than any icon the program reads; anything bigger is not worth keeping.
  const LargestIcon = 1024 * 1024;
  const SavedName = /^x_[^/]+\.(bmp|64P)$/;
  // The hidden name a file is written under until it is complete.
  const UnfinishedName = /^\..+\.\d+-\d+-\d+\.tmp$/;

  const canvas = document.getElementById('screen');
  const stage = document.getElementById('stage');
  const status = document.getElementById('status');
  const savedList = document.getElementById('saved');
  const savedEmpty = document.getElementById('saved-empty');
  const params = new URLSearchParams(location.search);

  // What a test or a benchmark may look at.
  const page = (window.korvantis = {
    firstFrameMs: null,
    exitCode: null,
    ready: false,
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

  // Writes the start folder to IndexedDB; one write at a time, the last change always included.
  let syncing = false;
  let syncAgain = false;
  let afterSync = [];
  function persist(then) {
    if (then) afterSync.push(then);
    if (syncing) {
      syncAgain = true;
      return;
    }
    syncing = true;
    FS.syncfs(false, (error) => {
      syncing = false;
      if (error) say('Could not keep the folder in this browser: ' + error);
      if (syncAgain) {
        syncAgain = false;
        persist();
        return;
      }
      const waiting = afterSync;
      afterSync = [];
      for (const fn of waiting) fn();
    });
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
        persist();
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
    let added = 0;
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
        added += 1;
        report.push('Added ' + checked.name + '.');
      } catch (e) {
        report.push('Skipped ' + checked.name + ': it could not be read.');
      }
    }
    say(report.join('\n'));
    if (added > 0) persist();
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
    persist(() => location.reload());
  });

  // ---- the canvas ----

  // The largest whole factor that fits, counted in device pixels, so every screen pixel is a
  // square of whole device pixels.
  function fit() {
    const ratio = window.devicePixelRatio || 1;
    const width = stage.clientWidth - 32;
    const height = window.innerHeight - stage.getBoundingClientRect().top - 16;
    const factor = Math.max(1, Math.floor(Math.min((width * ratio) / 640, (height * ratio) / 480)));
    canvas.style.width = (640 * factor) / ratio + 'px';
    canvas.style.height = (480 * factor) / ratio + 'px';
    page.scale = factor;
  }
  window.addEventListener('resize', fit);
  fit();

  // ---- the program ----

  window.Module = {
    canvas: canvas,
    // A test may fix where the program's clock starts, and with it the stars.
    korvantisClock: params.has('clock') ? Number(params.get('clock')) : undefined,
    print: (text) => console.log(text),
    printErr: (text) => {
      console.error(text);
      page.errors.push(text);
    },
    preRun: [
      () => {
        FS.mkdir(StartFolder);
        FS.mount(FS.filesystems.IDBFS, {}, StartFolder);
        Module.addRunDependency('start-folder');
        FS.syncfs(true, (error) => {
          if (error) say('This browser keeps no files; the folder lasts until the page closes.');
          Module.removeRunDependency('start-folder');
        });
      },
    ],
    onRuntimeInitialized: () => {
      // The samples are packed beside the program; a first visit starts with them.
      if (entries(StartFolder).length === 0) {
        copyTree(SamplesFolder, StartFolder);
        persist();
      }
      // A save cut short by closing the tab may have been kept half written, under its hidden
      // name; the finished file it was to replace is still there.
      const unfinished = entries(StartFolder).filter((name) => UnfinishedName.test(name));
      for (const name of unfinished) FS.unlink(StartFolder + '/' + name);
      if (unfinished.length > 0) persist();
      for (const name of entries(StartFolder).sort())
        if (SavedName.test(name)) showSaved(name);
      watchSaves();
      FS.chdir(StartFolder);
      page.ready = true;
    },
    onKorvantisFrame: () => {
      if (page.firstFrameMs === null) page.firstFrameMs = performance.now();
    },
    onKorvantisEnded: (code) => {
      page.exitCode = code;
      const detail = document.getElementById('ended-detail');
      detail.textContent = code === 0 ? '' : page.errors.slice(-1)[0] || 'exit code ' + code;
      document.getElementById('ended').hidden = false;
      persist();
    },
  };
})();
