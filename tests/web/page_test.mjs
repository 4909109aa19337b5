// The page around the editor as a page: several tabs on one folder, the
// unsaved round of a tab that is gone, the keys it leaves the browser, the
// whole screen at any window size, a start that fails, uploads the load
// command could not type, remove and its undo, the archive of all files.
import assert from 'node:assert/strict';
import zlib from 'node:zlib';
import { describe, test } from 'node:test';

import {
  openEditor, readWorkFile, settled, typeKeys, waitUntilRunning,
} from './page_driver.mjs';
import { assertSameBytes, assertScreen, native, serveAndLaunch } from './setup.mjs';
import { enter, kRoundEdits, loadFrom, right, saveAs } from './sessions.mjs';

const served = serveAndLaunch();

const kTestLimit = { timeout: 90000 };
// What another tab saved is in a tab's folder and list this soon.
const kOtherTabs = { timeout: 1000 };

// Back at the main menu after each.
const kEditedRound = kRoundEdits + enter('') + enter('0');
const kSmallEdit = enter('2') + enter('1') + right(1) + '0' + enter('') + enter('0');

const listed = (page) => page.evaluate(() =>
  [...document.querySelectorAll('#rounds a')].map((link) => link.download));
const status = (page) => page.textContent('#status');

function waitForListed(page, name, options = kOtherTabs) {
  return page.waitForFunction((n) => document.querySelector(`#rounds a[download="${n}"]`), name,
                              options);
}

function waitForList(page, names) {
  return page.waitForFunction((want) => [...document.querySelectorAll('#rounds a')]
    .map((link) => link.download).join('/') === want, names.join('/'), kOtherTabs);
}

function waitForBytes(page, name, bytes) {
  return page.waitForFunction(([n, want]) => {
    try {
      return Module.FS.readFile('/rounds/' + n).join() === want;
    } catch (error) {
      return false;
    }
  }, [name, Array.from(bytes).join()], kOtherTabs);
}

describe('the page', () => {
  test('keeps what three tabs save, and shows each tab what the others saved', kTestLimit,
       async () => {
    const context = await served.browser.newContext();
    // A folder an earlier version of the page kept (emscripten's IDBFS form).
    const old = native(kEditedRound + saveAs('old.1')).files['old.1'];
    const first = await openEditor(context, served.server.url);
    await first.evaluate((bytes) => new Promise((resolve, reject) => {
      const opening = indexedDB.open('/rounds', 21);
      opening.onsuccess = () => {
        const transaction = opening.result.transaction('FILE_DATA', 'readwrite');
        transaction.objectStore('FILE_DATA').put({ timestamp: new Date(), mode: 0o100644,
                                                   contents: Uint8Array.from(bytes) },
                                                 '/rounds/old.1');
        transaction.oncomplete = resolve;
        transaction.onerror = () => reject(transaction.error);
      };
    }), Array.from(old));
    await first.close();

    const tabs = [];
    for (let i = 0; i < 3; ++i) tabs.push(await openEditor(context, served.server.url));
    const [a, b, c] = tabs;
    for (const tab of tabs) assert.deepEqual(await listed(tab), ['old.1']);
    const scripts = { 'a.1': kEditedRound, 'b.1': kSmallEdit, 'c.1': '' };
    const bytes = {};
    for (const [tab, name] of [[a, 'a.1'], [b, 'b.1'], [c, 'c.1']]) {
      bytes[name] = native(scripts[name] + saveAs(name)).files[name];
      await typeKeys(tab, scripts[name] + saveAs(name));
      for (const other of tabs) await waitForListed(other, name);
    }
    for (const tab of tabs) {
      assert.deepEqual(await listed(tab), ['a.1', 'b.1', 'c.1', 'old.1']);
      for (const name of Object.keys(bytes)) assertSameBytes(await readWorkFile(tab, name), bytes[name], name);
    }
    // Each tab's load command finds what another saved.
    for (const [tab, own, name] of [[c, 'c.1', 'a.1'], [a, 'a.1', 'b.1'], [b, 'b.1', 'old.1']]) {
      const files = { [name]: name === 'old.1' ? old : bytes[name] };
      await typeKeys(tab, loadFrom(name));
      const expected = native(scripts[own] + saveAs(own) + loadFrom(name), files).screen;
      await assertScreen(tab, expected, `loaded_${name}_in_a_tab`);
    }

    // The same name saved in two tabs: the later save is kept whole, in
    // every tab and in the store.
    const sameA = native(loadFrom('b.1') + saveAs('same'), { 'b.1': bytes['b.1'] }).files.same;
    await typeKeys(a, saveAs('same'));
    for (const tab of tabs) await waitForBytes(tab, 'same', sameA);
    const sameB = native(loadFrom('old.1') + saveAs('same', '1'), { 'old.1': old, same: sameA })
      .files.same;
    await typeKeys(b, saveAs('same', '1'));
    for (const tab of tabs) await waitForBytes(tab, 'same', sameB);
    const later = await openEditor(context, served.server.url);
    assertSameBytes(await readWorkFile(later, 'same'), sameB, 'same after the second save');
    assert.deepEqual(await listed(later), ['a.1', 'b.1', 'c.1', 'old.1', 'same']);
    for (const tab of [...tabs, later]) assert.deepEqual(tab.errors, []);
    await context.close();
  });

  test('catches up with the other tabs when it is shown, where it heard nothing of them',
       kTestLimit, async () => {
    const context = await served.browser.newContext();
    const other = await openEditor(context, served.server.url);
    await typeKeys(other, saveAs('gone.1'));
    const deaf = await context.newPage();
    await deaf.addInitScript(() => { delete window.BroadcastChannel; });
    await deaf.goto(served.server.url);
    await waitUntilRunning(deaf);
    assert.deepEqual(await listed(deaf), ['gone.1']);
    const round = native(kSmallEdit + saveAs('new.1')).files['new.1'];
    await typeKeys(other, kSmallEdit + saveAs('new.1'));
    await other.click('#rounds li:has(a[download="gone.1"]) button');
    await other.evaluate(() => window.roundedit.synced());
    assert.deepEqual(await listed(deaf), ['gone.1']);
    await deaf.evaluate(() => document.dispatchEvent(new Event('visibilitychange')));
    await waitForList(deaf, ['new.1']);
    assertSameBytes(await readWorkFile(deaf, 'new.1'), round, 'new.1');
    await context.close();
  });

  test("drops a file another tab removed from its list at once, and lists no record outside the " +
       "folder's own files", kTestLimit, async () => {
    const context = await served.browser.newContext();
    const a = await openEditor(context, served.server.url);
    const b = await openEditor(context, served.server.url);
    await typeKeys(a, saveAs('one.1') + saveAs('two.1'));
    await waitForList(b, ['one.1', 'two.1']);
    await a.click('#rounds li:has(a[download="one.1"]) button');
    await waitForList(b, ['two.1']);
    assert.equal(await readWorkFile(b, 'one.1'), null);

    // Records of the folder's database that are no file of the folder.
    const round = native(kSmallEdit + saveAs('x')).files.x;
    await a.evaluate((bytes) => new Promise((resolve, reject) => {
      const opening = indexedDB.open('/rounds', 21);
      opening.onsuccess = () => {
        const transaction = opening.result.transaction('FILE_DATA', 'readwrite');
        const records = transaction.objectStore('FILE_DATA');
        const file = { timestamp: new Date(), mode: 0o100644, contents: Uint8Array.from(bytes) };
        for (const key of ['/rounds/sub/inner.1', '/roundsx/beside.1', '/rounds/', '/other/y.1']) {
          records.put(file, key);
        }
        records.put({ ...file, mode: 0o040755 }, '/rounds/folder.1');
        records.put(file, '/rounds/kept.1');
        transaction.oncomplete = resolve;
        transaction.onerror = () => reject(transaction.error);
      };
    }), Array.from(round));
    const later = await openEditor(context, served.server.url);
    assert.deepEqual(await listed(later), ['kept.1', 'two.1']);
    assert.deepEqual(later.errors, []);
    await context.close();
  });

  test('without Web Locks, keeps the round of a tab that was left and never that of a tab ' +
       'hidden and shown again', kTestLimit, async () => {
    const context = await served.browser.newContext();
    await context.addInitScript(() => { delete Navigator.prototype.locks; });
    const unsaved = native(kEditedRound + saveAs('x')).files.x;
    const own = native(saveAs('mine') + kSmallEdit + saveAs('x')).files.x;
    const shown = await openEditor(context, served.server.url);
    assert.equal(await shown.evaluate(() => 'locks' in navigator), false);
    await typeKeys(shown, saveAs('mine') + kSmallEdit);
    const left = await openEditor(context, served.server.url);
    await typeKeys(left, kEditedRound);
    await left.close();  // left: its page is hidden, then gone

    // Hidden (the page may be gone now) and shown again: it keeps the round
    // of the tab that was left, and not its own.
    await shown.evaluate(() => {
      window.dispatchEvent(new PageTransitionEvent('pagehide', { persisted: true }));
      document.dispatchEvent(new Event('visibilitychange'));
    });
    await waitForListed(shown, 'round.1.recovered', { timeout: 5000 });
    assert.match(await status(shown), /kept in the folder: round\.1 as round\.1\.recovered\. /);
    assert.deepEqual(await listed(shown), ['mine', 'round.1.recovered']);
    assertSameBytes(await readWorkFile(shown, 'round.1.recovered'), unsaved, 'round.1.recovered');

    // Closed: the next tab keeps its round.
    await shown.close({ runBeforeUnload: false });
    const next = await openEditor(context, served.server.url);
    await waitForListed(next, 'mine.recovered', { timeout: 5000 });
    assert.deepEqual(await listed(next), ['mine', 'mine.recovered', 'round.1.recovered']);
    assertSameBytes(await readWorkFile(next, 'mine.recovered'), own, 'mine.recovered');
    await context.close();
  });

  test('keeps the unsaved round of a tab that was closed as NAME.recovered', kTestLimit,
       async () => {
    const context = await served.browser.newContext();
    const unsaved = native(kEditedRound + saveAs('x')).files.x;
    const saved = native(kSmallEdit + saveAs('round.1')).files['round.1'];
    // A tab still open with changes, one that saved its changes, and two
    // left anyway (closed without the question, as a crash would end them).
    const open = await openEditor(context, served.server.url);
    await typeKeys(open, kSmallEdit);
    const done = await openEditor(context, served.server.url);
    await typeKeys(done, kSmallEdit + saveAs('round.1'));
    await done.close();
    for (let i = 0; i < 2; ++i) {
      const left = await openEditor(context, served.server.url);
      await typeKeys(left, kEditedRound);
      await left.close();
    }

    const next = await openEditor(context, served.server.url);
    await waitForListed(next, 'round.1.recovered.2', { timeout: 5000 });
    assert.match(await status(next), /kept in the folder: round\.1 as round\.1\.recovered(\.2)?[.,] /);
    assert.deepEqual(await listed(next), ['round.1', 'round.1.recovered', 'round.1.recovered.2']);
    assertSameBytes(await readWorkFile(next, 'round.1'), saved, 'the saved round');
    for (const name of ['round.1.recovered', 'round.1.recovered.2']) {
      assertSameBytes(await readWorkFile(next, name), unsaved, name);
    }
    // Once only: the next visit finds nothing more to recover.
    await next.close();
    await open.close({ runBeforeUnload: false });
    const again = await openEditor(context, served.server.url);
    await waitForListed(again, 'round.1.recovered.3', { timeout: 5000 });
    assert.deepEqual(await listed(again),
                     ['round.1', 'round.1.recovered', 'round.1.recovered.2', 'round.1.recovered.3']);
    await context.close();
  });

  // Decided while the event is the page's: whether it was cancelled.
  function cancelled(page, keys) {
    return page.evaluate((list) => list.map(([key, code, modifiers]) => {
      const event = new KeyboardEvent('keydown', { key, code, cancelable: true, bubbles: true,
                                                   ctrlKey: modifiers.includes('ctrl'),
                                                   altKey: modifiers.includes('alt') });
      document.getElementById('screen').dispatchEvent(event);
      return [key + (modifiers.length ? ' ' + modifiers : ''), event.defaultPrevented];
    }), keys);
  }
  const kBrowserShortcuts = [
    ['f', 'KeyF', ['ctrl']], ['l', 'KeyL', ['ctrl']], ['p', 'KeyP', ['ctrl']],
    ['t', 'KeyT', ['ctrl']], ['w', 'KeyW', ['ctrl']], ['c', 'KeyC', ['ctrl']],
    ['v', 'KeyV', ['ctrl']], ['ArrowLeft', 'ArrowLeft', ['alt']], ['Tab', 'Tab', []],
  ];

  test('leaves the browser its shortcuts, and takes the keys the waiting reader acts on',
       kTestLimit, async () => {
    const context = await served.browser.newContext();
    const page = await openEditor(context, served.server.url);
    const onMenu = await cancelled(page, [...kBrowserShortcuts, ['z', 'KeyZ', ['ctrl']],
                                          ['Escape', 'Escape', []], ['F5', 'F5', []],
                                          ['Backspace', 'Backspace', []]]);
    assert.deepEqual(onMenu.filter(([, prevented]) => prevented).map(([key]) => key), ['Backspace']);
    await settled(page);
    await typeKeys(page, enter('2') + enter('1'));
    const inEditor = await cancelled(page, [
      ...kBrowserShortcuts, ['z', 'KeyZ', ['ctrl']], ['y', 'KeyY', ['ctrl']],
      ['6', 'Numpad6', []], ['0', 'Numpad0', []], ['.', 'NumpadDecimal', []], ['8', 'Numpad8', []],
      ['ArrowRight', 'ArrowRight', []], ['ArrowRight', 'ArrowRight', ['ctrl']],
    ]);
    // Ctrl+F, Ctrl+C and Ctrl+V are the editors' region keys: fill, copy, paste.
    assert.deepEqual(inEditor.filter(([, prevented]) => prevented).map(([key]) => key),
                     ['f ctrl', 'c ctrl', 'v ctrl', 'z ctrl', 'y ctrl', '6', '0', '.', '8', 'ArrowRight']);
    await settled(page);
    const codes = '\b' + enter('2') + enter('1') + '\x06\x03\x16' + '\x1a\x19' + '60.8' + right(1);
    await assertScreen(page, native(codes).screen, 'taken_keys_in_the_editor');
    assert.deepEqual(page.errors, []);
    await context.close();
  });

  // The canvas's box, the window's and the page's scroll size.
  const placement = (page) => page.evaluate(() => new Promise((resolve) => {
    requestAnimationFrame(() => {
      const box = document.getElementById('screen').getBoundingClientRect();
      resolve({ box: [box.left, box.top, box.right, box.bottom],
                window: [innerWidth, innerHeight],
                scroll: [document.documentElement.scrollWidth, document.documentElement.scrollHeight],
                ratio: box.width / box.height });
    });
  }));

  test('shows the whole screen at any window size and with any number of files', kTestLimit,
       async () => {
    const context = await served.browser.newContext({ viewport: { width: 1366, height: 768 } });
    const page = await openEditor(context, served.server.url);
    assert.match(await page.textContent('#hints'), /number row does the same.*F12/s);
    const sizes = [[640, 480], [1366, 768], [390, 844], [1024, 600]];
    const check = async (what) => {
      for (const [width, height] of sizes) {
        await page.setViewportSize({ width, height });
        const shown = await placement(page);
        const text = `${what} at ${width} x ${height}: ${JSON.stringify(shown)}`;
        const [left, top, right, bottom] = shown.box;
        assert.ok(left >= 0 && top >= 0 && right <= width && bottom <= height, text);
        assert.ok(right - left >= Math.min(640, width - 4), text);
        assert.equal(shown.ratio, 640 / 400, text);
        assert.deepEqual(shown.scroll, [width, height], text);
      }
    };
    await check('no files');
    const files = Array.from({ length: 100 }, (_, i) => ({
      name: `round.${i + 1}`, mimeType: 'application/octet-stream', buffer: Buffer.alloc(931),
    }));
    await page.setInputFiles('#upload', files);
    await waitForListed(page, 'round.100', { timeout: 10000 });
    await check('100 files');
    // The focus ring shows whether keys go to the editor.
    const ring = () => page.evaluate(() => getComputedStyle(document.getElementById('screen')).outlineColor);
    const focusedRing = await ring();
    await page.evaluate(() => document.activeElement.blur());
    assert.notEqual(await ring(), focusedRing);
    assert.deepEqual(page.errors, []);
    await context.close();
  });

  test('says so visibly when a file of the program cannot be loaded', kTestLimit, async () => {
    for (const file of ['roundedit.js', 'roundedit.wasm']) {
      const context = await served.browser.newContext({ viewport: { width: 640, height: 480 } });
      await context.route('**/' + file, (route) => route.abort('blockedbyclient'));
      const page = await context.newPage();
      await page.goto(served.server.url);
      await page.waitForFunction(() => document.getElementById('status').textContent
        .includes('could not start'), null, { timeout: 5000 });
      assert.match(await status(page), new RegExp(file.replace('.', '\\.') + '|fail', 'i'), file);
      const box = await page.locator('#status').boundingBox();
      assert.ok(box && box.y >= 0 && box.y + box.height <= 480, `${file}: ${JSON.stringify(box)}`);
      await context.close();
    }
  });

  test('runs its own scripts when the program neither draws nor fails', kTestLimit, async () => {
    const context = await served.browser.newContext();
    await context.route('**/roundedit.wasm', () => {});  // never answered
    const page = await context.newPage();
    await page.goto(served.server.url);
    await page.waitForFunction(() => window.roundedit !== undefined);
    assert.equal(await page.evaluate(() => window.roundedit.running), false);
    assert.match(await status(page), /^Loading the editor/);
    await context.close();
  });

  test('refuses uploads the load command could not type, and removes undoably', kTestLimit,
       async () => {
    const context = await served.browser.newContext();
    const page = await openEditor(context, served.server.url);
    const round = Buffer.from(native(kSmallEdit + saveAs('x')).files.x);
    const file = (name) => ({ name, mimeType: 'application/octet-stream', buffer: round });
    await page.setInputFiles('#upload', [file('a'.repeat(21)), file('with space'), file('é.1'),
                                         file('b'.repeat(20))]);
    await waitForListed(page, 'b'.repeat(20));
    assert.match(await status(page), new RegExp('Not taken, as the load command could not type ' +
      'the name \\(at most 20 characters of plain ASCII, no spaces\\): a{21}, with space, é\\.1\\.'));
    assert.deepEqual(await listed(page), ['b'.repeat(20)]);
    await page.evaluate(() => window.roundedit.synced());

    await page.click('#rounds button');
    await page.waitForFunction(() => !document.querySelector('#rounds a'));
    assert.match(await status(page), /^Removed b{20} from the editor's folder\. undo$/);
    await page.evaluate(() => window.roundedit.synced());
    const reloaded = await openEditor(context, served.server.url);
    assert.deepEqual(await listed(reloaded), [], 'removed from the store');
    await page.click('#status button');
    await waitForListed(page, 'b'.repeat(20));
    await waitForListed(reloaded, 'b'.repeat(20));
    assertSameBytes(await readWorkFile(reloaded, 'b'.repeat(20)), round, 'the file put back');
    await context.close();
  });

  test('offers all files in one zip archive and asks the browser to keep them', kTestLimit,
       async () => {
    const context = await served.browser.newContext({ acceptDownloads: true });
    await context.addInitScript(() => {
      window.persistAsked = 0;
      navigator.storage.persist = async () => { window.persistAsked++; return true; };
    });
    const page = await openEditor(context, served.server.url);
    const round = native(kSmallEdit + saveAs('one.1')).files['one.1'];
    await typeKeys(page, kSmallEdit + saveAs('one.1') + saveAs('two.1'));
    assert.equal(await page.evaluate(() => window.persistAsked), 1);
    const [download] = await Promise.all([page.waitForEvent('download'),
                                          page.click('#download-all')]);
    assert.equal(download.suggestedFilename(), 'roundedit-rounds.zip');
    const zip = await new Promise((resolve, reject) => download.createReadStream().then((stream) => {
      const parts = [];
      stream.on('data', (part) => parts.push(part)).on('end', () => resolve(Buffer.concat(parts)))
        .on('error', reject);
    }));
    assert.deepEqual(storedEntries(zip), { 'one.1': Buffer.from(round), 'two.1': Buffer.from(round) });
    await context.close();
  });
});

// zlib's CRC-32 of the bytes, read from the trailer of their gzip stream:
// the Node.js of Debian 12 has no zlib.crc32.
function zlibCrc32(bytes) {
  const gzip = zlib.gzipSync(bytes);
  return gzip.readUInt32LE(gzip.length - 8);
}

// The files of a zip archive of stored entries, each checked against its CRC.
function storedEntries(zip) {
  const entries = {};
  let at = 0;
  while (zip.readUInt32LE(at) === 0x04034B50) {
    const crc = zip.readUInt32LE(at + 14);
    const size = zip.readUInt32LE(at + 18);
    const nameLength = zip.readUInt16LE(at + 26);
    const start = at + 30 + nameLength + zip.readUInt16LE(at + 28);
    const name = zip.subarray(at + 30, at + 30 + nameLength).toString();
    const contents = zip.subarray(start, start + size);
    assert.equal(zlibCrc32(contents), crc, name);
    entries[name] = Buffer.from(contents);
    at = start + size;
  }
  assert.equal(zip.readUInt32LE(zip.length - 22), 0x06054B50, 'no end of the central directory');
  return entries;
}
