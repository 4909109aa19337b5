// The page when the browser's storage is against it: a store that is full
// at a save, a tab's storage too full for the unsaved round, a private
// window, links and uploads with names the folder cannot take or links
// that unpack to far more than a round, and a new build behind a host
// whose files sit in the browser's HTTP cache.
import assert from 'node:assert/strict';
import { spawn } from 'node:child_process';
import { createHash } from 'node:crypto';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { describe, test } from 'node:test';
import zlib from 'node:zlib';

import {
  leaveAsks, openEditor, readWorkFile, settled, typeKeys, waitUntilRunning,
} from './page_driver.mjs';
import { assertSameBytes, assertScreen, native, serveAndLaunch, site } from './setup.mjs';
import { enter, right, saveAs } from './sessions.mjs';
import { rewriteBuild, siteFiles } from './site_size.mjs';

const served = serveAndLaunch();

const kTestLimit = { timeout: 120000 };
const kSmallEdit = enter('2') + enter('1') + right(1) + '0' + enter('') + enter('0');

const listed = (page) => page.evaluate(() =>
  [...document.querySelectorAll('#rounds a')].map((link) => link.download));
const status = (page) => page.textContent('#status');
async function waitForStatus(page, pattern) {
  try {
    await page.waitForFunction(([source, flags]) =>
      new RegExp(source, flags).test(document.getElementById('status').textContent),
    [pattern.source, pattern.flags], { timeout: 10000 });
  } catch (error) {
    assert.fail(`the status line says ${JSON.stringify(await status(page))}, not ${pattern}`);
  }
}
const waitForListed = (page, name) => page.waitForFunction(
  (n) => document.querySelector(`#rounds a[download="${n}"]`), name, { timeout: 10000 });

// The site's storage full in a page from its start: every write into
// IndexedDB fails as the browser fails it when the site's quota is used up.
// (Chromium's own quota override does not hold once the site has written.)
function storageFull(page) {
  return page.addInitScript(() => {
    for (const method of ['put', 'add']) {
      IDBObjectStore.prototype[method] = () => {
        throw new DOMException('The quota has been exceeded.', 'QuotaExceededError');
      };
    }
  });
}

// The editor in a new tab that finds the site's storage full.
async function openWithStorageFull(context) {
  const page = await context.newPage();
  await storageFull(page);
  page.errors = [];
  await page.goto(served.server.url);
  await waitUntilRunning(page);
  return page;
}

// localStorage filled up to its last few bytes with other data.
function fillLocalStorage(page) {
  return page.evaluate(() => {
    let size = 1 << 20;
    for (let i = 0; size >= 1; ++i) {
      try {
        localStorage.setItem('filler.' + i, 'x'.repeat(size));
      } catch (error) {
        size = Math.floor(size / 2);
      }
    }
  });
}

// What is in the localStorage records of unsaved rounds, by name.
const unsavedRecords = (page) => page.evaluate(() => Object.keys(localStorage)
  .filter((key) => key.startsWith('roundedit.unsaved.'))
  .map((key) => JSON.parse(localStorage.getItem(key)).name));

async function downloaded(page, click) {
  const [download] = await Promise.all([page.waitForEvent('download'), click()]);
  const stream = await download.createReadStream();
  const parts = [];
  for await (const part of stream) parts.push(part);
  return { name: download.suggestedFilename(), bytes: Buffer.concat(parts) };
}

// python's http.server over `dir`: Last-Modified and no Cache-Control, as
// many static hosts send.
async function pythonServer(dir) {
  const server = spawn('python3', ['-u', '-m', 'http.server', '0', '--bind', '127.0.0.1',
                                   '--directory', dir], { stdio: ['ignore', 'pipe', 'ignore'] });
  const port = await new Promise((resolve, reject) => {
    server.stdout.on('data', (data) => {
      const found = /port (\d+)/.exec(String(data));
      if (found) resolve(found[1]);
    });
    server.on('exit', (code) => reject(new Error(`http.server ended with ${code}`)));
  });
  return { url: `http://127.0.0.1:${port}/`, close: () => server.kill() };
}

const sha256 = (bytes) => createHash('sha256').update(bytes).digest('hex');

// Once the page's worker is active: each cache's files with their SHA-256.
const cachedBuild = (page) => page.evaluate(async () => {
  const registration = await navigator.serviceWorker.ready;
  while (registration.active.state !== 'activated') {
    await new Promise((resolve) => registration.active.addEventListener('statechange', resolve));
  }
  const hex = (buffer) => Array.from(new Uint8Array(buffer), (b) => b.toString(16).padStart(2, '0')).join('');
  const caches_ = {};
  for (const name of await caches.keys()) {
    const cache = await caches.open(name);
    caches_[name] = {};
    for (const request of await cache.keys()) {
      caches_[name][new URL(request.url).pathname.slice(1)] =
        hex(await crypto.subtle.digest('SHA-256', await (await cache.match(request)).arrayBuffer()));
    }
  }
  return caches_;
});

// The build in `dir` as its worker caches it.
const builtFiles = (dir, version) => ({ ['roundedit-' + version]: Object.fromEntries(
  siteFiles(dir).filter((name) => name !== 'sw.js')
    .map((name) => [name, sha256(fs.readFileSync(path.join(dir, name)))])) });

// What a new worker of the site comes to: 'redundant' (not installed),
// 'installed' or 'activated'; 'none' when there is none (the visit's own
// check of the site, which this one joins, may have installed it already).
const updatedWorker = (page) => page.evaluate(async () => {
  const registration = await navigator.serviceWorker.getRegistration();
  await registration.update();
  const worker = registration.installing;
  if (!worker) return 'none';
  while (worker.state === 'installing') {
    await new Promise((resolve) => worker.addEventListener('statechange', resolve));
  }
  return worker.state === 'activating' ? 'activated' : worker.state;
});

describe('the page against its storage', () => {
  test('leaves a round the full store refused unsaved, says what to do, and loses it neither ' +
       'on leaving nor in a crash', kTestLimit, async () => {
    const context = await served.browser.newContext({ acceptDownloads: true });
    const page = await openWithStorageFull(context);
    await typeKeys(page, kSmallEdit);
    const unsavedTitle = await page.title();
    const keys = kSmallEdit + saveAs('q1');
    await typeKeys(page, saveAs('q1'));
    // The program's own words for a save that did not go through.
    const failed = native(keys, {}, [], { ROUNDEDIT_FILE_FAULT: 'rename' });
    assert.equal(failed.files.q1, undefined);
    await assertScreen(page, failed.screen, 'save_refused_by_the_store');
    assert.equal(await status(page), "Could not keep q1 in this browser (QuotaExceededError). Free " +
      "some of its space: remove files here, or other sites' data. The round is not saved: download " +
      'it, or save it again once there is room. download');
    assert.match(unsavedTitle, /\*/);
    // Back at the file menu after the refused save's message.
    assert.equal(await page.title(),
                 unsavedTitle.replace(/\bround\.1\b/, 'q1').replace(/main menu$/, 'file menu'));
    assert.deepEqual(await listed(page), []);
    assert.equal(await readWorkFile(page, 'q1'), null);
    assert.deepEqual(await unsavedRecords(page), ['q1']);
    const round = native(kSmallEdit + saveAs('q1')).files.q1;
    const { name, bytes } = await downloaded(page, () => page.click('#status button'));
    assert.equal(name, 'q1');
    assertSameBytes(bytes, round, 'the round downloaded');

    // Leaving asks; a crash leaves the round for the next tab, which keeps it
    // once the store has room again.
    assert.equal(await leaveAsks(page), true, 'did not ask with the round unsaved');
    await page.close({ runBeforeUnload: false });
    const full = await openWithStorageFull(context);
    await waitForStatus(full, /Could not keep q1\.recovered in this browser/);
    await full.close({ runBeforeUnload: false });
    const next = await openEditor(context, served.server.url);
    await waitForListed(next, 'q1.recovered');
    assertSameBytes(await readWorkFile(next, 'q1.recovered'), round, 'q1.recovered');
    await context.close();
  });

  test("says at once when the tab's storage cannot hold the unsaved round, and keeps it in the " +
       'database for the next tab, else in the tab', kTestLimit, async () => {
    const context = await served.browser.newContext();
    const round = native(kSmallEdit + saveAs('x')).files.x;
    const page = await openEditor(context, served.server.url);
    const kDatabase = /^This tab's storage is full: its unsaved round is kept in the browser's database instead\. download$/;
    await fillLocalStorage(page);
    await typeKeys(page, kSmallEdit);
    await waitForStatus(page, kDatabase);
    assert.deepEqual(await unsavedRecords(page), []);
    await page.close({ runBeforeUnload: false });  // a crash
    const next = await openEditor(context, served.server.url);
    await waitForListed(next, 'round.1.recovered');
    assertSameBytes(await readWorkFile(next, 'round.1.recovered'), round, 'round.1.recovered');

    // Back in the tab's storage once it has room: the database keeps no
    // older copy for the next tab to recover as well.
    await typeKeys(next, kSmallEdit);
    await waitForStatus(next, kDatabase);
    await next.evaluate(() => Object.keys(localStorage).filter((key) => key.startsWith('filler.'))
      .forEach((key) => localStorage.removeItem(key)));
    const kMoreEdits = enter('2') + enter('1') + right(2) + '0' + enter('') + enter('0');
    await typeKeys(next, kMoreEdits);
    assert.deepEqual(await unsavedRecords(next), ['round.1']);
    // Until the database holds no copy of an unsaved round.
    await next.evaluate(async () => {
      while ((await window.roundeditFolder.asideRecords('roundedit.unsaved.')).length) {
        await new Promise((resolve) => setTimeout(resolve, 20));
      }
    });
    await next.close({ runBeforeUnload: false });
    const third = await openEditor(context, served.server.url);
    await waitForStatus(third, /kept in the folder: round\.1 as round\.1\.recovered\.2\. Load it/);
    assert.deepEqual(await listed(third), ['round.1.recovered', 'round.1.recovered.2']);
    assertSameBytes(await readWorkFile(third, 'round.1.recovered.2'),
                    native(kSmallEdit + kMoreEdits + saveAs('x')).files.x, 'round.1.recovered.2');
    await fillLocalStorage(third);
    await third.close();

    // No room in the database either: the tab has it, and says so.
    const full = await openWithStorageFull(context);
    await typeKeys(full, kSmallEdit);
    await waitForStatus(full, /^The unsaved round cannot be kept in this browser, its storage is full: it is only in this tab\. Save it or download it before you close the tab\. download$/);
    assert.equal(await leaveAsks(full), true, 'did not ask with the round unsaved');
    await context.close();
  });

  test('tells a private window that its folder ends with it, as far as the browser shows',
       kTestLimit, async () => {
    const kPrivate = /^in this private window only, which forgets them when it closes: download all to keep them$/;
    const kAnyWindow = /^kept in this browser, shared by its tabs; a private window forgets them when it closes$/;
    // [what, before the page loads, what the folder's line says]
    const cases = [
      ['a window as any', async () => {}, kAnyWindow],
      ['no origin private file system, as in a private window of Firefox', (page) => page.addInitScript(() => {
        navigator.storage.getDirectory = () => Promise.reject(new DOMException('private', 'SecurityError'));
      }), kPrivate],
      ['a quota below the heap limit, as in an older incognito window', (page) => page.addInitScript(() => {
        const estimate = navigator.storage.estimate.bind(navigator.storage);
        navigator.storage.estimate = async () => ({ ...(await estimate()), quota: 100 << 20 });
      }), kPrivate],
    ];
    for (const [what, prepare, expected] of cases) {
      const context = await served.browser.newContext();
      const page = await context.newPage();
      await prepare(page);
      await page.goto(served.server.url);
      await waitUntilRunning(page);
      await page.evaluate(() => window.roundeditFolder.endsWithWindow);
      assert.match((await page.textContent('#kept')).replace(/\s+/g, ' '), expected, what);
      await context.close();
    }
  });

  test('unpacks a link only as far as a round, however far its data would go', kTestLimit,
       async () => {
    const context = await served.browser.newContext();
    // Counts what every DEFLATE stream of the page takes in and gives out.
    await context.addInitScript(() => {
      const Inflater = DecompressionStream;
      const counter = (name) => {
        window[name] = 0;
        return new TransformStream({
          transform: (part, stream) => {
            window[name] += part.length;
            stream.enqueue(part);
          },
        });
      };
      window.DecompressionStream = function (format) {
        const inflater = new Inflater(format);
        const taken = counter('deflatedBytes');
        taken.readable.pipeTo(inflater.writable).catch(() => {});
        return { writable: taken.writable, readable: inflater.readable.pipeThrough(counter('inflatedBytes')) };
      };
    });
    const bomb = zlib.deflateRawSync(Buffer.alloc(64 << 20), { level: 9 });
    const page = await openEditor(context, `${served.server.url}#r=${bomb.toString('base64url')}&n=bomb`);
    assert.match(await status(page), /^The link holds no round/);
    const [deflated, inflated] = await page.evaluate(() => [window.deflatedBytes, window.inflatedBytes]);
    // Of the link's 64 KiB, the few slices that unpack past a round.
    assert.ok(deflated < 4096, `${deflated} bytes of ${bomb.length} taken in`);
    assert.ok(inflated < 1 << 20, `${inflated} bytes unpacked`);
    assert.equal(await readWorkFile(page, 'bomb'), null);
    await context.close();
  });

  test('says each name it changed or refused, once, in a short line', kTestLimit, async () => {
    const context = await served.browser.newContext();
    const round = Buffer.from(native(kSmallEdit + saveAs('x')).files.x);
    const link = (name) => `${served.server.url}#r=${zlib.deflateRawSync(round).toString('base64url')}` +
      `&n=${encodeURIComponent(name)}`;
    const other = await openEditor(context, served.server.url);
    await typeKeys(other, saveAs('taken'));  // another round of that name
    // [the link's name, the file it is kept as, what the status line begins with]
    const links = [
      ['../evil', 'evil', 'The link\'s round "../evil" is in the folder as evil. '],
      ['a/b', 'b', 'The link\'s round "a/b" is in the folder as b. '],
      ['bad name', 'round.1', 'The link\'s round "bad name" is in the folder as round.1. '],
      ['taken', 'taken.2', 'The link\'s round "taken" is in the folder as taken.2. '],
      ['fine', 'fine', 'Type on the keyboard'],
    ];
    for (const [name, kept, said] of links) {
      const page = await openEditor(context, link(name));
      assert.ok((await status(page)).startsWith(said), `${name}: ${await status(page)}`);
      assertSameBytes(await readWorkFile(page, kept), round, `${name} kept as ${kept}`);
      await page.close();
    }

    const page = await openEditor(context, served.server.url);
    const file = (name) => ({ name, mimeType: 'application/octet-stream', buffer: round });
    await page.setInputFiles('#upload', [file('a\\b'), file('c.1')]);
    await waitForStatus(page, /^Put into the editor's folder: b, c\.1\. Renamed: "a\\b" as b\.$/);
    const many = Array.from({ length: 500 }, (_, i) => file(`many.${i}`));
    await page.setInputFiles('#upload', [...many, file('with space')]);
    await waitForStatus(page, /^Put into the editor's folder: 500 files\. Not taken, as the load command could not type the name \(at most 20 characters of plain ASCII, no spaces\): with space\.$/);

    // A folder dropped from the desktop, beside a file.
    const folder = fs.mkdtempSync(path.join(os.tmpdir(), 'roundedit-drop-'));
    fs.mkdirSync(path.join(folder, 'rounds'));
    fs.writeFileSync(path.join(folder, 'rounds', 'inside.1'), round);
    fs.writeFileSync(path.join(folder, 'beside.1'), round);
    const cdp = await context.newCDPSession(page);
    const data = { items: [], files: [path.join(folder, 'rounds'), path.join(folder, 'beside.1')],
                   dragOperationsMask: 1 };
    for (const type of ['dragEnter', 'dragOver', 'drop']) {
      await cdp.send('Input.dispatchDragEvent', { type, x: 100, y: 100, data });
    }
    await waitForStatus(page, /^Put into the editor's folder: beside\.1\. Not taken \(a folder, or not readable\): "rounds"\.$/);
    assert.equal(await readWorkFile(page, 'rounds'), null);
    fs.rmSync(folder, { recursive: true, force: true });
    await context.close();
  });

  test('runs a new build from the second visit, online and offline, behind a host whose files ' +
       'the browser keeps by their Last-Modified, and never caches files of two builds',
       kTestLimit, async () => {
    const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'roundedit-deployed-'));
    fs.cpSync(site, dir, { recursive: true });
    // Files of ten days ago: the browser takes them as fresh for a day.
    const then_s = Date.now() / 1000 - 10 * 24 * 3600;
    for (const name of siteFiles(dir)) fs.utimesSync(path.join(dir, name), then_s, then_s);
    const version = fs.readFileSync(path.join(dir, 'sw.js'), 'utf8').match(/kVersion="([^"]*)"/)[1];
    const host = await pythonServer(dir);
    const context = await served.browser.newContext();
    try {
      const page = await openEditor(context, host.url);
      assert.deepEqual(await cachedBuild(page), builtFiles(dir, version));

      // A deploy under way: the new worker is there, its files are not.
      rewriteBuild(dir, {});
      const worker = path.join(dir, 'sw.js');
      fs.writeFileSync(worker, fs.readFileSync(worker, 'utf8').replace(/kVersion="[^"]*"/, 'kVersion="0123456789abcdef"'));
      assert.equal(await updatedWorker(page), 'redundant', 'a worker took files of another build');
      assert.deepEqual(await cachedBuild(page), builtFiles(dir, version));

      // The deploy done: the next visit fetches the new build, the one after runs it.
      const next = rewriteBuild(dir, {
        'index.html': (text) => text.replace('<title>', '<meta name="build" content="next"><title>'),
        'page.js': (text) => text + ';window.roundeditBuild="next";',
      });
      // Its changed files dated before those the browser holds (a deploy that gives files the
      // times of their sources): asked whether they changed, the host says no.
      for (const name of ['index.html', 'page.js']) {
        fs.utimesSync(path.join(dir, name), then_s - 24 * 3600, then_s - 24 * 3600);
      }
      await page.reload();
      await waitUntilRunning(page);
      assert.notEqual(await updatedWorker(page), 'redundant', 'the new build was not installed');
      await page.evaluate(async (name) => {
        while ((await caches.keys()).join() !== name) {
          await new Promise((resolve) => setTimeout(resolve, 50));
        }
      }, 'roundedit-' + next);
      assert.deepEqual(await cachedBuild(page), builtFiles(dir, next));
      const build = () => page.evaluate(() => [document.querySelector('meta[name="build"]')?.content,
                                               window.roundeditBuild]);
      for (const offline of [false, true]) {
        await context.setOffline(offline);
        await page.reload();
        await waitUntilRunning(page);
        assert.deepEqual(await build(), ['next', 'next'], offline ? 'offline' : 'online');
      }
      assert.deepEqual(page.errors, []);
    } finally {
      await context.close();
      host.close();
      fs.rmSync(dir, { recursive: true, force: true });
    }
  });
});
