// A round with unsaved changes outlives its tab: while the editor waits for
// a key, the round's bytes and name stand in localStorage (written at once,
// even as the tab goes away), under a key of this tab's own. A tab that is
// gone (closed, left, crashed) holds no Web Lock any more; the next tab to
// start or be shown hands its round to the page, which keeps it in the
// folder as NAME.recovered, as the native editor does when it is ended.
'use strict';

window.roundeditRecovery = (function () {
  const kPrefix = 'roundedit.unsaved.';
  const tab = Date.now().toString(36) + Math.random().toString(36).slice(2);
  const ownKey = kPrefix + tab;
  const lockOf = (key) => 'roundedit-tab-' + key.slice(kPrefix.length);
  const locks = navigator.locks;
  let kept = null;  // what ownKey holds now

  // Held for as long as this tab lives.
  if (locks) locks.request(lockOf(ownKey), () => new Promise(() => {})).catch(() => {});

  function write(record) {
    const text = JSON.stringify(record);
    if (text === kept) return;
    try {
      localStorage.setItem(ownKey, text);
      kept = text;
    } catch (error) {
      // no room or no storage: the round is only lost as it was before
    }
  }

  function keep(name, bytes) {
    let binary = '';
    for (const byte of bytes) binary += String.fromCharCode(byte);
    write({ name, bytes: btoa(binary) });
  }

  function clear() {
    if (kept === null) return;
    localStorage.removeItem(ownKey);
    kept = null;
  }

  // Where Web Locks are missing (a page not served over https), only a tab
  // that was left says so itself.
  window.addEventListener('pagehide', () => {
    if (kept !== null && !locks) write({ ...JSON.parse(kept), left: true });
  });

  function read(key) {
    try {
      const record = JSON.parse(localStorage.getItem(key));
      const bytes = Uint8Array.from(atob(record.bytes), (c) => c.charCodeAt(0));
      return { name: String(record.name), bytes, left: record.left === true };
    } catch (error) {
      return null;
    }
  }

  // Hands each round a tab that is gone left to `take(name, bytes)`, which
  // resolves once it is kept; one tab at a time, each round once.
  async function takeLeft(take) {
    const alive = async () => new Set((locks ? (await locks.query()).held : []).map((l) => l.name));
    const work = async () => {
      const held = await alive();
      for (const key of Object.keys(localStorage)) {
        if (!key.startsWith(kPrefix) || key === ownKey || held.has(lockOf(key))) continue;
        const record = read(key);
        if (record && !locks && !record.left) continue;
        if (record) await take(record.name, record.bytes);
        localStorage.removeItem(key);
      }
    };
    return locks ? locks.request('roundedit-recovery', work) : work();
  }

  return { keep, clear, takeLeft };
})();
