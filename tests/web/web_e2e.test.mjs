// The browser build against the native headless mode: the same key scripts,
// typed as real key presses into the page in headless Chromium, must give a
// canvas equal pixel for pixel to the native ROUNDEDIT_SCREEN, round files
// equal byte for byte and the beep the native log describes.
// The environment is setup.mjs's.
import assert from 'node:assert/strict';
import fs from 'node:fs';
import path from 'node:path';
import { describe, test } from 'node:test';

import { kScreenWidth, readPbm, soundEvents } from './native.mjs';
import {
  leaveAsks, openEditor, pressKeys, readWorkFile, settled, typeKeys,
  waitUntilRunning,
} from './page_driver.mjs';
import {
  assertSameBytes, assertScreen, golden, native, pictures, serveAndLaunch,
} from './setup.mjs';
import {
  enter, kGoldenScreens, kQuit, kRoundEdits, kWindowSessionAfterSavePrompt,
  kWindowSessionToSavePrompt, loadFrom, saveAs,
} from './sessions.mjs';

const served = serveAndLaunch();

// Each test starts with an empty store: a context of its own.
async function freshEditor() {
  const context = await served.browser.newContext({ viewport: { width: 1400, height: 1000 } });
  const page = await openEditor(context, served.server.url);
  return { context, page };
}

// The page's record of the beep against the native log: the same events in
// order, and each tone on the audio clock exactly as long as its delay.
async function assertBeepAsLogged(page, log) {
  const probe = await page.evaluate(() => window.roundedit.probe);
  assert.equal(probe.audio, 'playing', 'the first key press made no AudioContext');
  const events = soundEvents(log);
  assert.deepEqual(probe.events, events);
  const expected = [];
  events.forEach((line, i) => {
    const next = events[i + 1] || '';
    if (line.startsWith('sound ') && next.startsWith('delay ')) {
      expected.push({ tone_hz: Number(line.slice(6)), length_ms: Number(next.slice(6)) });
    }
  });
  const tones = probe.tones.map((t) => ({
    tone_hz: t.tone_hz,
    length_ms: Math.round((t.end_s - t.start_s) * 1e6) / 1e3,
  }));
  assert.deepEqual(tones, expected);
}

// A round the native editor saved, and a title of the user's own (the
// bundled one inverted), for the page's folder.
const savedRound = () => Buffer.from(native(kRoundEdits + enter('') + enter('0') + saveAs('mine'))
  .files.mine);
const invertedTitle = () => Buffer.from(fs.readFileSync(path.join(pictures, 'title')).map((b) => ~b & 0xff));
const upload = (page, name, buffer) => page.setInputFiles('#upload', [
  { name, mimeType: 'application/octet-stream', buffer }]);

// A page that stops answering fails its test instead of holding up the run.
const kTestLimit = { timeout: 90000 };

describe('the browser build', () => {
  test('shows the golden screens as the native headless mode does', kTestLimit, async () => {
    const { context, page } = await freshEditor();
    // One page for all: each script starts at the main menu of a reload.
    for (const screen of kGoldenScreens) {
      const expected = native(screen.keys);
      assert.equal(expected.status, 3, expected.stderr);
      assert.deepEqual(expected.screen, readPbm(path.join(golden, `${screen.name}.pbm`)));
      await typeKeys(page, screen.keys);
      await assertScreen(page, expected.screen, screen.name);
      if (screen.title) assert.match(await page.title(), screen.title, screen.name);
      await page.reload();
      await waitUntilRunning(page);
    }
    assert.deepEqual(page.errors, []);
    await context.close();
  });

  test('gives the native round and screens for a whole session typed with Num Lock off', kTestLimit,
       async () => {
    const keys = kWindowSessionToSavePrompt + kWindowSessionAfterSavePrompt;
    const atPrompt = native(kWindowSessionToSavePrompt);
    const whole = native(keys);
    assert.equal(whole.status, 0, whole.stderr);
    const { context, page } = await freshEditor();
    await typeKeys(page, kWindowSessionToSavePrompt, { numLock: 'off' });
    await assertScreen(page, atPrompt.screen, 'window_session_save_prompt');
    await typeKeys(page, kWindowSessionAfterSavePrompt, { numLock: 'off' });
    assert.equal(await page.evaluate(() => window.roundedit.probe.ended), true);
    await assertScreen(page, whole.screen, 'window_session_quit');
    assertSameBytes(await readWorkFile(page, 'round.1'), whole.files['round.1'], 'round.1');
    assert.deepEqual(page.errors, []);
    await context.close();
  });

  test('saves over a file after the replace question, beeps as logged, and a reload keeps ' +
       'the round', kTestLimit, async () => {
    // Saved twice (the second time replacing it), a missing file's open
    // error, then the main row's digits: the same codes as the keypad's.
    const keys = kRoundEdits + enter('') + enter('0') + saveAs('round.1') +
      saveAs('round.1', '1') + loadFrom('nowhere') + 'x' + enter('');
    const expected = native(keys);
    assert.equal(expected.status, 3, expected.stderr);
    const { context, page } = await freshEditor();
    await typeKeys(page, keys, { digits: 'main' });
    await assertScreen(page, expected.screen, 'replace_and_open_error');
    assertSameBytes(await readWorkFile(page, 'round.1'), expected.files['round.1'], 'round.1');
    // Readable again: emscripten's umask of 0777 would have made it mode 0.
    assert.equal(await page.evaluate(() => Module.FS.stat('/rounds/round.1').mode & 0o777), 0o644);
    await assertBeepAsLogged(page, expected.log);
    assert.deepEqual(await page.evaluate(() => Module.FS.readdir('/rounds').sort()),
                     ['.', '..', 'round.1'], 'a temporary file was left');

    // No wait for the page's own sync: the save itself awaited the store.
    await page.reload();
    await waitUntilRunning(page);
    assertSameBytes(await readWorkFile(page, 'round.1'), expected.files['round.1'],
                    'round.1 after the reload');
    const download = await page.evaluate(async () => {
      const link = document.querySelector('#rounds a[download="round.1"]');
      return link ? Array.from(new Uint8Array(await (await fetch(link.href)).arrayBuffer())) : null;
    });
    assertSameBytes(download, expected.files['round.1'], 'the download of round.1');
    const loaded = native(loadFrom('round.1'), { 'round.1': expected.files['round.1'] });
    await typeKeys(page, loadFrom('round.1'));
    await assertScreen(page, loaded.screen, 'reloaded_and_loaded');
    assert.deepEqual(page.errors, []);
    await context.close();
  });

  test('offers the session for download, and the native editor replays it to the same round ' +
       'and screen', kTestLimit, async () => {
    const keys = kRoundEdits + enter('') + enter('0') + saveAs('round.1') + enter('2') + enter('1') + '0';
    const { context, page } = await freshEditor();
    await typeKeys(page, keys);
    const [download] = await Promise.all([page.waitForEvent('download'),
                                          page.click('#download-session')]);
    const recording = fs.readFileSync(await download.path());
    assert.equal(download.suggestedFilename(), 'session.roundedit');
    const replayed = native('', { 'session.roundedit': recording }, ['--replay-here', 'session.roundedit']);
    // Nothing differs from the start the page recorded: same version, same pictures.
    assert.equal(replayed.stderr, 'roundedit: key script ended\n');
    assert.equal(replayed.status, 3);
    await assertScreen(page, replayed.screen, 'session_download_replayed');
    assertSameBytes(await readWorkFile(page, 'round.1'), replayed.files['round.1'], 'round.1');
    assert.deepEqual(page.errors, []);
    await context.close();
  });

  test('loads an uploaded round and draws with uploaded pictures', kTestLimit, async () => {
    const round = savedRound();
    const title = invertedTitle();
    const { context, page } = await freshEditor();
    await upload(page, 'mine', round);
    await page.waitForFunction(() => document.querySelector('#rounds a[download="mine"]'));
    // A file far larger than any the editor reads is refused, with a word why.
    await upload(page, 'huge', Buffer.alloc(2 << 20));
    await page.waitForFunction(() => document.getElementById('status').textContent
      .includes('Not taken (larger than 1 MiB): huge.'));
    assert.equal(await readWorkFile(page, 'huge'), null);
    const loaded = native(loadFrom('mine'), { mine: round });
    await typeKeys(page, loadFrom('mine'));
    await assertScreen(page, loaded.screen, 'uploaded_round_loaded');

    await upload(page, 'title', title);
    await page.waitForFunction(() => document.querySelector('#rounds a[download="title"]'));
    await page.evaluate(() => window.roundedit.synced());
    await page.reload();
    await waitUntilRunning(page);
    await settled(page);
    const ownTitle = native('', { title });
    await assertScreen(page, ownTitle.screen, 'uploaded_title');

    // An empty title of the user's keeps the editor from starting, as
    // natively (status 1), and removing it from the folder mends that.
    assert.equal(native('', { title: Buffer.alloc(0) }).status, 1);
    await upload(page, 'title', Buffer.alloc(0));
    await page.waitForFunction(() => [...document.querySelectorAll('#rounds li')]
      .some((item) => item.textContent.startsWith('title (0 bytes)')));
    await page.evaluate(() => window.roundedit.synced());
    await page.reload();
    await page.waitForFunction(() => window.roundedit?.probe.ended);
    assert.match(await page.textContent('#status'), /could not start: a picture file/);
    await page.click('#rounds li:has(a[download="title"]) button');
    await page.waitForFunction(() => !document.querySelector('#rounds a[download="title"]'));
    await page.evaluate(() => window.roundedit.synced());
    await page.reload();
    await waitUntilRunning(page);
    await settled(page);
    await assertScreen(page, native('').screen, 'bundled_title_again');
    assert.deepEqual(await page.evaluate(() => Module.FS.readdir('/rounds').sort()),
                     ['.', '..', 'mine'], 'the bundled pictures reached the store');
    assert.deepEqual(page.errors, []);
    await context.close();
  });

  test('draws its first picture before the folder is read, and takes no key before it is in',
       kTestLimit, async () => {
    const round = savedRound();
    const title = invertedTitle();
    const { context, page } = await freshEditor();
    await upload(page, 'mine', round);
    await page.evaluate(() => window.roundedit.synced());
    // From here on the store's readings of the whole folder are held until
    // the test lets them go, as a slow IndexedDB would.
    await page.addInitScript(() => {
      const held = new Promise((resolve) => { window.letStoreGo = resolve; });
      const getAll = IDBObjectStore.prototype.getAll;
      IDBObjectStore.prototype.getAll = function (...query) {
        const reading = getAll.apply(this, query);
        let handler = null;
        Object.defineProperty(reading, 'onsuccess', { set: (h) => { handler = h; }, get: () => handler });
        reading.addEventListener('success', (event) => held.then(() => handler && handler(event)));
        return reading;
      };
    });
    const startHeld = async () => {
      await page.reload();
      await page.waitForFunction(() => window.roundedit?.probe.firstPresentTime_ms > 0);
    };
    await startHeld();
    await assertScreen(page, native('').screen, 'before_the_folder');
    // The main menu's answer, typed at once, waits for the folder.
    await pressKeys(page, enter('1'));
    await page.waitForFunction(() => window.roundedit.probe.keys.length === 2);
    assert.equal(await page.evaluate(() => window.roundedit.probe.presents), 1,
                 'a key was taken before the folder was in');
    await page.evaluate(() => window.letStoreGo());
    await typeKeys(page, loadFrom('mine').slice(2));
    await assertScreen(page, native(loadFrom('mine'), { mine: round }).screen, 'loaded_once_in');

    // Pictures of the user's own make the start wait for the folder. Where
    // the page has no word of them (an older page put them there), the
    // first start draws the bundled ones and says to reload.
    await upload(page, 'title', title);
    await page.evaluate(() => window.roundedit.synced());
    await page.evaluate(() => localStorage.removeItem('roundedit-own-pictures'));
    await startHeld();
    await assertScreen(page, native('').screen, 'bundled_title_before_the_folder');
    await page.evaluate(() => window.letStoreGo());
    await page.waitForFunction(() => document.getElementById('status').textContent
      .includes('holds pictures of your own: reload the page to draw with them.'));
    // Once the program's code is in, a start that did not wait would have
    // drawn its first picture in the same task.
    await page.reload();
    await page.waitForFunction(() => window.Module?.asm);
    assert.equal(await page.evaluate(() => window.roundedit.probe.presents), 0,
                 'the start did not wait for the folder');
    await page.evaluate(() => window.letStoreGo());
    await settled(page);
    await assertScreen(page, native('', { title }).screen, 'own_title_after_waiting');
    assert.deepEqual(page.errors, []);
    await context.close();
  });

  test('draws its first picture before the page\'s own scripts are in, which then take over',
       kTestLimit, async () => {
    const context = await served.browser.newContext({ viewport: { width: 1400, height: 1000 } });
    let letPageGo;
    const pageHeld = new Promise((resolve) => { letPageGo = resolve; });
    await context.route('**/page.js', async (route) => {
      await pageHeld;
      await route.continue();
    });
    const page = await context.newPage();
    page.errors = [];
    page.on('pageerror', (error) => page.errors.push(error.message));
    await page.goto(served.server.url, { waitUntil: 'commit' });
    await page.waitForFunction(() => window.roundeditEarly?.presents > 0);
    assert.equal(await page.evaluate(() => window.roundedit), undefined, 'page.js came first');
    await assertScreen(page, native('').screen, 'title_before_the_page');
    letPageGo();
    await waitUntilRunning(page);
    const keys = kRoundEdits + enter('') + enter('0') + saveAs('early');
    await typeKeys(page, keys);
    const expected = native(keys);
    await assertScreen(page, expected.screen, 'session_after_the_take_over');
    assertSameBytes(await readWorkFile(page, 'early'), expected.files.early, 'the saved round');
    assert.equal(await page.evaluate(() => window.roundedit.probe.presents > 1), true);
    assert.deepEqual(page.errors, []);
    await context.close();
  });

  test('shows the canvas at the largest whole scale that fits, crisp, on black', kTestLimit,
       async () => {
    const { context, page } = await freshEditor();
    for (const [width, height] of [[1400, 1000], [700, 600], [2200, 1100], [1300, 1300]]) {
      await page.setViewportSize({ width, height });
      const shown = await page.evaluate(() => new Promise((resolve) => requestAnimationFrame(() => {
        const canvas = document.getElementById('screen');
        const room = document.getElementById('stage').getBoundingClientRect();
        const box = canvas.getBoundingClientRect();
        resolve({
          room: [room.width, room.height], box: [box.width, box.height],
          centre: [box.left + box.width / 2 - room.left, box.top + box.height / 2 - room.top],
          backing: [canvas.width, canvas.height],
          rendering: getComputedStyle(canvas).imageRendering,
          background: getComputedStyle(document.body).backgroundColor,
        });
      })));
      const scale = shown.box[0] / kScreenWidth;
      const what = `${width} x ${height}: ${JSON.stringify(shown)}`;
      assert.ok(Number.isInteger(scale) && scale >= 1 && shown.box[1] === 400 * scale, what);
      assert.ok(scale === 1 || (kScreenWidth * scale <= shown.room[0] && 400 * scale <= shown.room[1]),
                what);
      assert.ok(kScreenWidth * (scale + 1) > shown.room[0] || 400 * (scale + 1) > shown.room[1], what);
      assert.deepEqual(shown.centre, [shown.room[0] / 2, shown.room[1] / 2], what);
      assert.deepEqual(shown.backing, [kScreenWidth, 400]);
      assert.equal(shown.rendering, 'pixelated');
      assert.equal(shown.background, 'rgb(0, 0, 0)');
    }
    await context.close();
  });

  test('asks before the page is left only while the round has unsaved changes', kTestLimit,
       async () => {
    const { context, page } = await freshEditor();
    await typeKeys(page, '\t');  // a key the menu ignores: the page has had a gesture
    assert.equal(await leaveAsks(page), false, 'asked with the empty round');

    const edited = await openEditor(context, served.server.url);
    await typeKeys(edited, kRoundEdits);
    assert.equal(await leaveAsks(edited), true, 'did not ask with an unsaved round');
    assert.equal(edited.isClosed(), false);
    await typeKeys(edited, enter('') + enter('0') + saveAs('kept'));
    assert.equal(await leaveAsks(edited), false, 'asked after the round was saved');
    await context.close();
  });

  test('hands the window\'s codes to the reader that takes them, the rest to the browser; Tab ' +
       'moves on', kTestLimit, async () => {
    // The file-name field types an extended key's scan code, as natively.
    const taken = [
      ['F1', [0, 59]], ['ArrowUp', [0, 72]], ['ArrowDown', [0, 80]], ['ArrowLeft', [0, 75]],
      ['ArrowRight', [0, 77]], ['Home', [0, 71]], ['End', [0, 79]], ['PageUp', [0, 73]],
      ['PageDown', [0, 81]], ['Insert', [0, 82]], ['Delete', [0, 83]], ['F5', [0, 63]],
      ['Shift+A', [65]], ['Backspace', [8]], ['F10', [0, 68]], ['Shift+ArrowUp', [0, 72]],
    ];
    // The field does nothing with these: the browser keeps them.
    const left = ['Control+z', 'Control+y', 'Control+Shift+I', 'Alt+a', 'F11'];
    const toField = enter('1') + enter('2') + '\b'.repeat(20);
    const { context, page } = await freshEditor();
    await typeKeys(page, toField);
    await page.evaluate(() => {
      window.keptByBrowser = [];
      window.addEventListener('keydown', (event) => {
        if (!event.defaultPrevented) window.keptByBrowser.push(event.key);
      });
      window.roundedit.probe.keys = [];
    });
    for (const [name] of taken) await page.keyboard.press(name);
    for (const name of left) await page.keyboard.press(name);
    await settled(page);
    const codes = await page.evaluate(() => window.roundedit.probe.keys);
    const expected = taken.map(([, c]) => c);
    assert.deepEqual(codes.map((c) => (c & 0x100 ? [0, c & 0xff] : [c])), expected);
    assert.deepEqual(await page.evaluate(() => window.keptByBrowser.filter(
      (key) => !['Control', 'Shift', 'Alt'].includes(key))), ['z', 'y', 'I', 'a', 'F11']);
    const bytes = toField + expected.flat().map((c) => String.fromCharCode(c)).join('');
    await assertScreen(page, native(bytes).screen, 'field_keys');

    // Tab and Shift+Tab move the focus out of the canvas and back; a key
    // pressed while the page itself has the focus still reaches the editor.
    const focused = () => page.evaluate(() => document.activeElement.id || document.activeElement.tagName);
    await page.keyboard.press('Tab');
    assert.equal(await focused(), 'upload');
    await page.keyboard.press('Shift+Tab');
    assert.equal(await focused(), 'screen');
    await page.evaluate(() => document.activeElement.blur());
    assert.equal(await focused(), 'BODY');
    await page.keyboard.press('x');
    await settled(page);
    assert.deepEqual((await page.evaluate(() => window.roundedit.probe.keys)).slice(-1), [120]);
    assert.deepEqual(page.errors, []);
    await context.close();
  });
});
