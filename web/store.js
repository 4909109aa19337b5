// The editor's folder as the browser keeps it: one IndexedDB record a file,
// written one file at a time, so that every tab of the page keeps what the
// others saved. Each change is told to the other tabs on a BroadcastChannel.
// The records keep the form emscripten's IDBFS gave them (key: the path,
// value: { timestamp, mode, contents }), so a folder kept by an earlier
// version of the page is read as it is. index.html names the database.
'use strict';

window.roundeditFolder = (function () {
  const { folder, version, storeName } = window.roundeditStore;
  const kFileType = 0o100000;  // S_IFREG
  const kFileTypeMask = 0o170000;
  const channel = window.BroadcastChannel ? new BroadcastChannel('roundedit-folder') : null;
  let database = null;

  function request(what) {
    return new Promise((resolve, reject) => {
      what.onsuccess = () => resolve(what.result);
      what.onerror = () => reject(what.error);
    });
  }

  // index.html's connection first; a new one once that one is closed.
  let firstOpening = window.roundeditStore.opening;
  function open() {
    if (!database) {
      const connecting = firstOpening || request(indexedDB.open(folder, version));
      firstOpening = null;
      database = connecting.then((db) => {
        db.onversionchange = () => {
          db.close();
          database = null;
        };
        return db;
      });
      database.catch(() => { database = null; });
    }
    return database;
  }

  // Resolves once the transaction's work is on the disk of the browser.
  async function change(work) {
    const db = await open();
    const transaction = db.transaction(storeName, 'readwrite');
    work(transaction.objectStore(storeName));
    await new Promise((resolve, reject) => {
      transaction.oncomplete = resolve;
      transaction.onerror = transaction.onabort = () => reject(transaction.error);
    });
  }

  const pathOf = (name) => folder + '/' + name;
  const nameOf = (path) => (path.startsWith(folder + '/') ? path.slice(folder.length + 1) : '');

  function asFile(path, record) {
    const name = nameOf(path);
    if (!name || name.includes('/') || !record || !record.contents) return null;
    if ((record.mode & kFileTypeMask) !== kFileType) return null;
    return { name, contents: record.contents, mode: record.mode,
             time_ms: new Date(record.timestamp).getTime() };
  }

  // index.html's first reading of the folder, then a new one each time.
  let firstReading = window.roundeditStore.reading;
  async function readAll() {
    const db = await open();
    const store = db.transaction(storeName, 'readonly').objectStore(storeName);
    return Promise.all([request(store.getAllKeys()), request(store.getAll())]);
  }

  // Every file of the folder: [{ name, contents, mode, time_ms }].
  async function files() {
    const reading = firstReading ? firstReading.catch(readAll) : readAll();
    firstReading = null;
    const [keys, values] = await reading;
    return keys.map((key, i) => asFile(key, values[i])).filter(Boolean);
  }

  async function file(name) {
    const db = await open();
    const store = db.transaction(storeName, 'readonly').objectStore(storeName);
    return asFile(pathOf(name), await request(store.get(pathOf(name))));
  }

  function tell(name) { if (channel) channel.postMessage({ name }); }

  // The first write asks the browser to keep the folder when it runs short
  // of room; most grant it without a question.
  let persistAsked = false;
  function askToPersist() {
    if (persistAsked || !navigator.storage || !navigator.storage.persist) return;
    persistAsked = true;
    navigator.storage.persist().catch(() => {});
  }

  async function put(name, contents, mode, time_ms) {
    askToPersist();
    await change((store) => store.put({ timestamp: new Date(time_ms), mode: kFileType | (mode & 0o7777),
                                        contents }, pathOf(name)));
    tell(name);
  }

  async function remove(name) {
    await change((store) => store.delete(pathOf(name)));
    tell(name);
  }

  // Records beside the folder's files, under keys outside it: recovery.js's
  // second place for an unsaved round. A null value removes the record.
  const putAside = (key, value) =>
    change((store) => (value === null ? store.delete(key) : store.put(value, key)));
  // [key, value] of each record beside the folder whose key starts with `prefix`.
  async function asideRecords(prefix) {
    const [keys, values] = await readAll();
    return keys.map((key, i) => [String(key), values[i]]).filter(([key]) => key.startsWith(prefix));
  }

  // `listener(name)` hears of each file another tab changed or removed.
  function onChange(listener) {
    if (channel) channel.onmessage = (event) => listener(String(event.data.name));
  }

  // A private window's folder ends with it. Browsers hide which windows
  // are private; these tell some: no origin private file system (the
  // private windows of Firefox and Safari), or in Chromium a quota below
  // the limit of the script's heap (its incognito windows before it gave
  // them a disk's quota; a full disk elsewhere still leaves far more).
  async function guessEndsWithWindow() {
    const storage = navigator.storage;
    if (!storage || !storage.getDirectory) return false;  // not a secure context: nothing tells
    try {
      await storage.getDirectory();
      const heap = performance.memory && performance.memory.jsHeapSizeLimit;
      return Boolean(heap) && (await storage.estimate()).quota < heap;
    } catch (error) {
      return true;
    }
  }
  const endsWithWindow = guessEndsWithWindow();
  endsWithWindow.then((ends) => {
    if (ends) {
      document.getElementById('kept').textContent = 'in this private window only, which forgets ' +
        'them when it closes: download all to keep them';
    }
  });

  // `endsWithWindow` resolves once the page has said whether the folder ends with the window.
  return { files, file, put, remove, onChange, putAside, asideRecords, endsWithWindow };
})();
