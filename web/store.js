// SPDX-License-Identifier: MIT
// The start folder's copy in IndexedDB, one record a file or folder, written and removed one
// at a time, so a tab only ever changes what it changed itself and never what another tab
// stored. The records keep the layout earlier versions of the page wrote (emscripten's IDBFS:
// database named by the folder, store FILE_DATA keyed by full path, {timestamp, mode,
// contents}), so a folder kept by them opens unchanged. Every operation settles: a full store,
// a closed database or an aborted transaction rejects with the browser's error.
'use strict';

window.KorvantisStore = (function () {
  const Version = 21;
  const Records = 'FILE_DATA';

  function opened(name) {
    return new Promise((resolve, reject) => {
      let request;
      try {
        request = indexedDB.open(name, Version);
      } catch (error) {
        reject(error);
        return;
      }
      request.onupgradeneeded = () => {
        const db = request.result;
        const records = db.objectStoreNames.contains(Records)
            ? request.transaction.objectStore(Records)
            : db.createObjectStore(Records);
        if (!records.indexNames.contains('timestamp'))
          records.createIndex('timestamp', 'timestamp', {unique: false});
      };
      request.onsuccess = () => resolve(request.result);
      request.onerror = (event) => {
        event.preventDefault();
        reject(request.error);
      };
      // Another tab of an older page holds the database open at an older version.
      request.onblocked = () => reject(new Error('the store is held by another tab'));
    });
  }

  class Store {
    constructor(name) {
      this.name = name;
      this.db = null;
    }

    async database() {
      if (!this.db) {
        const db = await opened(this.name);
        // Closed under us (storage cleared, a newer page): the next operation opens it again.
        db.onclose = () => {
          if (this.db === db) this.db = null;
        };
        db.onversionchange = () => {
          db.close();
          if (this.db === db) this.db = null;
        };
        this.db = db;
      }
      return this.db;
    }

    // Runs work(records, results) in one transaction; resolves with results once it is
    // committed, rejects when it fails or is aborted (a full store aborts at commit).
    async transact(mode, work) {
      const db = await this.database();
      return new Promise((resolve, reject) => {
        let transaction;
        try {
          transaction = db.transaction([Records], mode);
        } catch (error) {
          if (this.db === db) this.db = null;
          reject(error);
          return;
        }
        const results = {};
        transaction.oncomplete = () => resolve(results);
        transaction.onabort = () => reject(transaction.error || new Error('the store gave up'));
        transaction.onerror = (event) => event.preventDefault();
        try {
          work(transaction.objectStore(Records), results);
        } catch (error) {
          try {
            transaction.abort();
          } catch (e) {
            // already finished
          }
          reject(error);
        }
      });
    }

    // Every record as [path, record], in key order (a folder before what it holds).
    all() {
      return this.transact('readonly', (records, results) => {
        const keys = records.getAllKeys();
        const values = records.getAll();
        values.onsuccess = () => {
          results.entries = keys.result.map((key, i) => [String(key), values.result[i]]);
        };
      }).then((results) => results.entries);
    }

    get(path) {
      return this.transact('readonly', (records, results) => {
        const request = records.get(path);
        request.onsuccess = () => {
          results.record = request.result;
        };
      }).then((results) => results.record);
    }

    put(path, record) {
      return this.transact('readwrite', (records) => records.put(record, path));
    }

    remove(path) {
      return this.transact('readwrite', (records) => records.delete(path));
    }

    // These [path, record] pairs stored, at once or not at all; with clear, in place of
    // everything else.
    putAll(entries, {clear}) {
      return this.transact('readwrite', (records) => {
        if (clear) records.clear();
        for (const [path, record] of entries) records.put(record, path);
      });
    }
  }

  return {
    Store,
    file: (bytes, mode) => ({timestamp: new Date(), mode, contents: bytes}),
    folder: (mode) => ({timestamp: new Date(), mode}),
    isFull: (error) =>
      !!error && (error.name === 'QuotaExceededError' || /quota/i.test(String(error.message))),
  };
})();
