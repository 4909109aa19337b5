// A round with unsaved changes outlives its tab: while the editor waits for
// a key, the round's bytes and name stand in localStorage (written at once,
// even as the tab goes away), under a key of this tab's own; where that is
// full, in the folder's database (store.js) beside the files, and where that
// is full too only in this tab's memory, which the page then says. A tab
// that is gone (closed, left, crashed) holds no Web Lock any more; the next
// tab to start or be shown hands its round to the page, which keeps it in
// the folder as NAME.recovered, as the native editor does when it is ended.
'use strict';

window.roundeditRecovery = (function () {
  const kPrefix = 'roundedit.unsaved.';
  const tab = Date.now().toString(36) + Math.random().toString(36).slice(2);
  const ownKey = kPrefix + tab;
  const lockOf = (key) => 'roundedit-tab-' + key.slice(kPrefix.length);
  const locks = navigator.locks;
  const folder = window.roundeditFolder;
  let kept = null;  // what ownKey holds now
  let place = 'tab';  // where: this tab's storage, the 'database' or 'memory'

  // Held for as long as this tab lives.
  if (locks) locks.request(lockOf(ownKey), () => new Promise(() => {})).catch(() => {});

  const kSaid = {
    database: 'This tab\'s storage is full: its unsaved round is kept in the browser\'s database ' +
              'instead.',
    memory: 'The unsaved round cannot be kept in this browser, its storage is full: it is only in ' +
            'this tab. Save it or download it before you close the tab.',
  };
  // Said once each time the place changes.
  function keptIn(where) {
    if (where === place) return;
    if (place === 'database') folder.putAside(ownKey, null).catch(() => {});
    place = where;
    if (kSaid[where]) window.roundeditPage.sayWithDownload(kSaid[where]);
  }

  function forgetOwn() {
    try {
      localStorage.removeItem(ownKey);
    } catch (error) {
      // no storage at all: nothing of this tab's in it
    }
  }

  function write(record) {
    const text = JSON.stringify(record);
    if (text === kept) return;
    kept = text;
    try {
      localStorage.setItem(ownKey, text);
      keptIn('tab');
    } catch (error) {
      forgetOwn();  // an older round of this tab's
      folder.putAside(ownKey, text).then(() => keptIn('database'), () => keptIn('memory'));
    }
  }

  function keep(name, bytes) {
    let binary = '';
    for (const byte of bytes) binary += String.fromCharCode(byte);
    write({ name, bytes: btoa(binary) });
  }

  function clear() {
    if (kept === null) return;
    forgetOwn();
    if (place === 'database') folder.putAside(ownKey, null).catch(() => {});
    kept = null;
  }

  // Where Web Locks are missing (a page not served over https), only a tab
  // that was left says so itself.
  window.addEventListener('pagehide', () => {
    if (kept !== null && !locks) write({ ...JSON.parse(kept), left: true });
  });

  function read(text) {
    try {
      const record = JSON.parse(text);
      const bytes = Uint8Array.from(atob(record.bytes), (c) => c.charCodeAt(0));
      return { name: String(record.name), bytes, left: record.left === true };
    } catch (error) {
      return null;
    }
  }

  // [key, text, how to forget it] of every tab's round, in either place.
  async function records() {
    const found = Object.keys(localStorage).filter((key) => key.startsWith(kPrefix))
      .map((key) => [key, localStorage.getItem(key), () => localStorage.removeItem(key)]);
    for (const [key, text] of await folder.asideRecords(kPrefix).catch(() => [])) {
      found.push([key, text, () => folder.putAside(key, null)]);
    }
    return found;
  }

  // Hands each round a tab that is gone left to `take(name, bytes)`, which
  // resolves to whether it is kept; one tab at a time, each round once.
  async function takeLeft(take) {
    const alive = async () => new Set((locks ? (await locks.query()).held : []).map((l) => l.name));
    const work = async () => {
      const held = await alive();
      for (const [key, text, forget] of await records()) {
        if (key === ownKey || held.has(lockOf(key))) continue;
        const record = read(text);
        if (record && !locks && !record.left) continue;
        if (!record || await take(record.name, record.bytes)) await forget();
      }
    };
    return locks ? locks.request('roundedit-recovery', work) : work();
  }

  return { keep, clear, takeLeft };
})();
