// The database of the editor's folder, opened (on a first visit made) by
// the page's first script, before anything else loads, so that it is not
// what the first frame waits for; store.js takes the connection. Its names
// and record form are those emscripten's IDBFS gave it in earlier
// versions. scripts/web-build.sh puts it into index.html, where it marks it.
window.roundeditStore = { folder: '/rounds', version: 21, storeName: 'FILE_DATA',
                          ownPicturesKey: 'roundedit-own-pictures' };
(function () {
  const store = window.roundeditStore;
  if (!window.indexedDB) return;
  const request = indexedDB.open(store.folder, store.version);
  request.onupgradeneeded = () => {
    if (!request.result.objectStoreNames.contains(store.storeName)) {
      request.result.createObjectStore(store.storeName)
        .createIndex('timestamp', 'timestamp', { unique: false });
    }
  };
  store.opening = new Promise((resolve, reject) => {
    request.onsuccess = () => resolve(request.result);
    request.onerror = () => reject(request.error);
  });
  // The folder's records too, read at once: the program reads no key before they are in.
  store.reading = store.opening.then((db) => new Promise((resolve, reject) => {
    const records = db.transaction(store.storeName, 'readonly').objectStore(store.storeName);
    const keys = records.getAllKeys();
    const values = records.getAll();
    values.onsuccess = () => resolve([keys.result, values.result]);
    keys.onerror = values.onerror = () => reject(keys.error || values.error);
  }));
  store.reading.catch(() => {});  // store.js reads the folder again
})();
