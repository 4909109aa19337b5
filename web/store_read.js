// The editor's folder from the store as index.html has already read it,
// put into the mounted folder as emscripten's IDBFS would put it (each
// entry's contents, mode and time, folders first), so that its later writes
// back see nothing changed. Without that reading, IDBFS reads the store
// itself.
'use strict';

(function () {
  const page = window.roundeditPage;
  const store = window.roundeditStore;

  function putEntries(entries) {
    const FS = Module.FS;
    for (const [path, entry] of [...entries].sort(([a], [b]) => (a < b ? -1 : a > b ? 1 : 0))) {
      if (FS.isDir(entry.mode)) {
        FS.mkdirTree(path, entry.mode);
      } else if (FS.isFile(entry.mode)) {
        FS.writeFile(path, entry.contents, { canOwn: true });
      } else {
        continue;
      }
      FS.chmod(path, entry.mode);
      FS.utime(path, entry.timestamp, entry.timestamp);
    }
  }

  page.readStore = (done) => {
    const read = store.entries || Promise.resolve(null);
    read.then((entries) => {
      if (!entries) {
        Module.FS.syncfs(true, done);
        return;
      }
      try {
        putEntries(entries);
      } catch (error) {
        done(error);
        return;
      }
      done(null);
    });
  };
})();
