// The browser build beyond the keyboard: the mouse against the keys each
// gesture stands for, a touch phone with the on-screen pad and its own
// keyboard, rounds as links, dropped files, the offline start, the
// installable manifest and the first visit's size. Every screen is compared
// with the native headless screen of the same keys.
import assert from 'node:assert/strict';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { describe, test } from 'node:test';
import zlib from 'node:zlib';

import {
  launchProfile, openEditor, readWorkFile, serveSite, settled, typeKeys, typeOnPhone,
  waitUntilRunning,
} from './page_driver.mjs';
import { assertSameBytes, assertScreen, native, out, serveAndLaunch, site } from './setup.mjs';
import {
  enter, kBackspace, kEnter, kEsc, kRoundEdits, left, loadFrom, right, saveAs,
} from './sessions.mjs';
import {
  answerPoint, cellPoint, kEditMenu, kFileMenu, kMainMenu, kQuitQuestion, pagePoint, slotPoint,
} from './screen_points.mjs';
import { gzippedSizes, kFirstVisitBudget_bytes, rewriteBuild, siteFiles } from './site_size.mjs';

const served = serveAndLaunch();

const kTestLimit = { timeout: 120000 };

async function freshEditor(options = {}, url = served.server.url) {
  const context = await served.browser.newContext({ viewport: { width: 1400, height: 1000 }, ...options });
  const page = await openEditor(context, url);
  return { context, page };
}

// Waits until the program has been given `count` more pointer events than
// `before`, and has taken them.
async function pointersTaken(page, before, count) {
  await page.waitForFunction((n) => window.roundedit.probe.pointers >= n, before + count);
  await settled(page);
}

const pointerCount = (page) => page.evaluate(() => window.roundedit.probe.pointers);

// Each returns how many pointer events it gives: a click is a press and a
// release.
const mouse = {
  click: async (page, point) => {
    await page.mouse.click(...await pagePoint(page, point));
    return 2;
  },
  doubleClick: async (page, point) => {
    await page.mouse.dblclick(...await pagePoint(page, point));
    return 4;
  },
  // One event a notch: down (or right) positive, up (or left) negative.
  wheel: async (page, notches, across = false) => {
    await page.mouse.move(...await pagePoint(page, [320, 200]));
    for (let i = 0; i < Math.abs(notches); ++i) {
      const delta = Math.sign(notches) * 100;
      await page.mouse.wheel(across ? delta : 0, across ? 0 : delta);
    }
    return Math.abs(notches);
  },
};

// Polls, in the page, until its worker is activated and the names of the
// caches pass `check` (its text is run in the page). A worker is activated
// only once its cache holds every file, and only then drops the old one.
function cachesBecome(page, check) {
  return page.evaluate(async (checkText) => {
    const passes = new Function('names', `return (${checkText})(names);`);
    for (;;) {
      const registration = await navigator.serviceWorker.ready;
      if (registration.active.state === 'activated' && passes(await caches.keys())) return;
      await new Promise((resolve) => setTimeout(resolve, 50));
    }
  }, check.toString());
}

const base64Url = (bytes) => Buffer.from(bytes).toString('base64url');
const roundLink = (bytes, name) => `${served.server.url}index.html#r=${base64Url(zlib.deflateRawSync(bytes))}` +
  (name === undefined ? '' : `&n=${encodeURIComponent(name)}`);

// Two rounds of the native editor's making.
const roundOne = () => Buffer.from(native(kRoundEdits + kEnter + enter('0') + saveAs('one')).files.one);
const roundTwo = () => Buffer.from(
  native(enter('2') + enter('1') + right(3) + '0' + kEnter + enter('0') + saveAs('two')).files.two);

describe('the browser build everywhere', () => {
  test('takes each mouse gesture as the keys it stands for', kTestLimit, async () => {
    const { context, page } = await freshEditor();
    let keys = '';
    // [what, the keys it stands for, the gesture]
    const steps = [
      ['a click on 2.edit', enter('2'), (p) => mouse.click(p, answerPoint(kMainMenu, '2.edit'))],
      ['a click on 1.background', enter('1'), (p) => mouse.click(p, answerPoint(kEditMenu, '1.background'))],
      ['a click on slot 3', right(3), (p) => mouse.click(p, slotPoint(3))],
      ['a click on a cell', '2266666', (p) => mouse.click(p, cellPoint(2, 5))],
      ["a double click on the frame's cell", '0', (p) => mouse.doubleClick(p, cellPoint(2, 5))],
      ['the wheel down, four notches', right(4), (p) => mouse.wheel(p, 4)],
      ["a double click on another cell: the bridge's question", '22444440',
        (p) => mouse.doubleClick(p, cellPoint(4, 0))],
      ['a click and the wheel while the question is open', '',
        async (p) => (await mouse.click(p, cellPoint(0, 0))) + (await mouse.wheel(p, -1))],
      ['the question answered with keys', enter('1'), async (p) => {
        await typeKeys(p, enter('1'));
        return 0;
      }],
      ['the wheel up, one notch', left(1), (p) => mouse.wheel(p, -1)],
      ['a click on slot 12', right(6), (p) => mouse.click(p, slotPoint(12))],
      ['Enter leaves', kEnter, async (p) => {
        await typeKeys(p, kEnter);
        return 0;
      }],
      ['a click on 2.item', enter('2'), (p) => mouse.click(p, answerPoint(kEditMenu, '2.item'))],
      ['the wheel left: slot 13', left(1), (p) => mouse.wheel(p, -1, true)],
      ["a double click on a cell: the box's questions", '222666660',
        (p) => mouse.doubleClick(p, cellPoint(4, 5))],
      ["the box's answers", enter('5') + enter('3'), async (p) => {
        await typeKeys(p, enter('5') + enter('3'));
        return 0;
      }],
      ['the wheel right, twice: slot 1', right(2), (p) => mouse.wheel(p, 2, true)],
      ['a click on row 0 and on the info panel', '',
        async (p) => (await mouse.click(p, cellPoint(0, 3))) + (await mouse.click(p, [500, 380]))],
      ['Enter leaves', kEnter, async (p) => {
        await typeKeys(p, kEnter);
        return 0;
      }],
      ['a click on 0.quit', enter('0'), (p) => mouse.click(p, answerPoint(kEditMenu, '0.quit'))],
      ['a click on 1.file', enter('1'), (p) => mouse.click(p, answerPoint(kMainMenu, '1.file'))],
      ['a click on 2.save background', enter('2'),
        (p) => mouse.click(p, answerPoint(kFileMenu, '2.save background'))],
      ['the name offered taken', kEnter, async (p) => {
        await typeKeys(p, kEnter);
        return 0;
      }],
      ['a click on 0.quit', enter('0'), (p) => mouse.click(p, answerPoint(kFileMenu, '0.quit'))],
      ['a double click on 0.quit does not confirm', enter('0'),
        (p) => mouse.doubleClick(p, answerPoint(kMainMenu, '0.quit'))],
      // The press ends the program: its release reaches no one.
      ['a click on 0.Yes', enter('0'),
        async (p) => (await mouse.click(p, answerPoint(kQuitQuestion, '0.Yes'))) - 1],
    ];
    for (const [what, stands, gesture] of steps) {
      const before = await pointerCount(page);
      const count = await gesture(page);
      await pointersTaken(page, before, count);
      keys += stands;
      const expected = native(keys);
      await assertScreen(page, expected.screen, what.replace(/\W+/g, '_'));
    }
    const whole = native(keys);
    assert.equal(whole.status, 0, whole.stderr);
    assert.equal(await page.evaluate(() => window.roundedit.probe.ended), true);
    assertSameBytes(await readWorkFile(page, 'round.1'), whole.files['round.1'], 'round.1');
    assert.deepEqual(page.errors, []);
    await context.close();
  });

  test('paints a stroke and marks a region with Shift as the keys do', kTestLimit, async () => {
    const { context, page } = await freshEditor();
    const at = async (point) => page.mouse.move(...await pagePoint(page, point));
    const hold = async (point) => {
      await at(point);
      await page.mouse.down();
      return 1;
    };
    const dragTo = async (...points) => {
      for (const point of points) await at(point);
      return points.length;
    };
    const letGo = async () => {
      await page.mouse.up();
      return 1;
    };
    const withShift = async (gesture) => {
      await page.keyboard.down('Shift');
      const count = await gesture();
      await page.keyboard.up('Shift');
      return count;
    };
    const keys = (script) => async (p) => {
      await typeKeys(p, script);
      return 0;
    };
    const kUndo = '\x1a';
    const kMark = '\x0b';
    const kCopy = '\x03';
    const kPaste = '\x16';
    // As tests/window_stroke.sh does it in the window: [what, keys, gesture]
    const steps = [
      ['a click on 2.edit', enter('2'), (p) => mouse.click(p, answerPoint(kMainMenu, '2.edit'))],
      ['a click on 1.background', enter('1'), (p) => mouse.click(p, answerPoint(kEditMenu, '1.background'))],
      ['a click on slot 3', right(3), (p) => mouse.click(p, slotPoint(3))],
      ['a press holds on a cell', '22666', () => hold(cellPoint(2, 3))],
      ['the drag into the next cell paints both', '060', () => dragTo(cellPoint(2, 4))],
      ['on, and down a row', '60260', () => dragTo(cellPoint(2, 5), cellPoint(3, 6))],
      ['the release', '', letGo],
      ['Ctrl+Z takes the stroke back whole', kUndo.repeat(4), keys(kUndo)],
      ['a click on slot 7', right(4), (p) => mouse.click(p, slotPoint(7))],
      ["a bridge stroke: the question at the pressed cell", '22440',
        async () => (await hold(cellPoint(4, 1))) + (await dragTo(cellPoint(4, 2)))],
      ['answered while the button is held', enter('1') + '60' + enter('1'), keys(enter('1'))],
      ['the stroke goes on without a question', '60' + enter('1'), () => dragTo(cellPoint(4, 3))],
      ['the release', '', letGo],
      ['Shift+press sets the mark', '88866666' + kMark,
        (p) => withShift(() => mouse.click(p, cellPoint(1, 8)))],
      ['Shift+drag marks a region', kMark + '2626', () => withShift(async () =>
        (await hold(cellPoint(1, 8))) + (await dragTo(cellPoint(2, 9), cellPoint(3, 10))) +
        (await letGo()))],
      ['Ctrl+C copies the region', kCopy, keys(kCopy)],
      ['a click on a cell and Ctrl+V', '2244444' + kPaste,
        async (p) => (await mouse.click(p, cellPoint(5, 5))) + (await keys(kPaste)(p))],
    ];
    let script = '';
    for (const [what, stands, gesture] of steps) {
      const before = await pointerCount(page);
      const count = await gesture(page);
      await pointersTaken(page, before, count);
      script += stands;
      await assertScreen(page, native(script).screen, what.replace(/\W+/g, '_'));
    }
    assert.deepEqual(page.errors, []);
    await context.close();
  });

  test('paints every cell of a drag straight down one pixel column', kTestLimit, async () => {
    const { context, page } = await freshEditor();
    await typeKeys(page, enter('2') + enter('1') + right(3));
    const [x, top] = await pagePoint(page, cellPoint(1, 3));
    const [, bottom] = await pagePoint(page, cellPoint(4, 3));
    const before = await pointerCount(page);
    await page.mouse.move(x, top);
    await page.mouse.down();
    await page.mouse.move(x, bottom, { steps: Math.round(bottom - top) });
    await page.mouse.up();
    await page.waitForFunction((n) => window.roundedit.probe.pointers > n + 2, before);
    await settled(page);
    const keys = enter('2') + enter('1') + right(3) + '2666' + '0' + '20'.repeat(3);
    await assertScreen(page, native(keys).screen, 'stroke_down_one_column');
    assert.deepEqual(page.errors, []);
    await context.close();
  });

  test("takes a step back with the touch pad's Undo and forward again with its Redo", kTestLimit,
       async () => {
    const { context, page } = await freshEditor({
      viewport: { width: 390, height: 844 }, deviceScaleFactor: 3, isMobile: true, hasTouch: true,
    });
    let keys = '';
    // [the pad's keys, the keys they stand for]
    const steps = [
      [['2, down', 'Enter', '1', 'Enter', 'Right, the slot after', '0, place', '6, right', '0, place'],
        enter('2') + enter('1') + right(1) + '060'],
      [['Undo'], '\x1a'],
      [['Redo'], '\x19'],
      [['Undo', 'Undo', 'Redo'], '\x1a\x1a\x19'],
    ];
    for (const [names, stands] of steps) {
      for (const name of names) {
        const before = await page.evaluate(() => window.roundedit.probe.keys.length);
        await page.getByRole('button', { name, exact: true }).tap();
        await page.waitForFunction((n) => window.roundedit.probe.keys.length > n, before);
      }
      await settled(page);
      keys += stands;
      await assertScreen(page, native(keys).screen, `pad_${names.join("_").replace(/\W+/g, "_")}`);
    }
    assert.deepEqual(page.errors, []);
    await context.close();
  });

  test('on a touch phone, places an item with its answers and saves by the pad and the ' +
       "phone's keyboard alone", kTestLimit, async () => {
    const { context, page } = await freshEditor({
      viewport: { width: 390, height: 844 }, deviceScaleFactor: 3, isMobile: true, hasTouch: true,
    });
    const kPadNames = ['8, up', '2, down', '4, left', '6, right', '0, place', '., delete', 'Enter',
                       'Esc, drop the mark', 'Backspace', 'Left, the slot before',
                       'Right, the slot after', 'Undo', 'Redo', 'Help', '1', '3', '5', '7', '9'];
    for (const name of kPadNames) {
      const box = await page.getByRole('button', { name, exact: true }).boundingBox();
      assert.ok(box && box.width >= 44 && box.height >= 44, `${name}: ${JSON.stringify(box)}`);
    }
    // The whole width but the focus ring's 2 pixels each side, at a fraction
    // of device pixels, still crisp.
    const shown = await page.evaluate(() => {
      const box = document.getElementById('screen').getBoundingClientRect();
      return { left: box.left, width: box.width, height: box.height,
               rendering: getComputedStyle(document.getElementById('screen')).imageRendering };
    });
    assert.deepEqual(shown, { left: 2, width: 386, height: 241.25, rendering: 'pixelated' });
    await page.screenshot({ path: path.join(out, 'phone.png') });

    const tap = async (...names) => {
      for (const name of names) {
        const before = await page.evaluate(() => window.roundedit.probe.keys.length);
        await page.getByRole('button', { name, exact: true }).tap();
        await page.waitForFunction((n) => window.roundedit.probe.keys.length > n, before);
      }
      await settled(page);
    };
    // The item editor, slot 2 (MIRA), the frame moved by a tap on the
    // screen, the item placed and asked about, the round saved as phone.1.
    await tap('2, down', 'Enter', '2, down', 'Enter', '6, right', 'Right, the slot after',
              'Right, the slot after');
    const before = await pointerCount(page);
    await page.touchscreen.tap(...await pagePoint(page, cellPoint(3, 4)));
    await pointersTaken(page, before, 2);  // the touch and the lift
    await tap('0, place', '1', 'Enter', '1', '2, down', 'Enter', '3', '0, place', '0, place', 'Enter',
              'Enter', '0, place', 'Enter', '1', 'Enter', '2, down', 'Enter');
    await typeOnPhone(page, 'round.1'.length, 'phone.1');
    const keys = enter('2') + enter('2') + '6' + right(2) + '22666' + '0' + enter('1') + enter('12') +
      enter('300') + kEnter + enter('0') + enter('1') + enter('2') + kBackspace.repeat(7) + 'phone.1' +
      kEnter;
    const expected = native(keys);
    await assertScreen(page, expected.screen, 'phone_saved');
    assertSameBytes(await readWorkFile(page, 'phone.1'), expected.files['phone.1'], 'phone.1');
    assert.deepEqual(page.errors, []);
    await context.close();
  });

  test('opens a round from a link as the command line does, beside a different file of its ' +
       'name, and starts as usual after a bad link', kTestLimit, async () => {
    const one = roundOne();
    const two = roundTwo();
    const context = await served.browser.newContext({ viewport: { width: 1400, height: 1000 } });
    let page = await openEditor(context, roundLink(one, 'shared'));
    const opened = native('', { shared: one }, ['shared']);
    assert.equal(opened.status, 3, opened.stderr);
    await assertScreen(page, opened.screen, 'link_opened');
    assert.match(await page.title(), /^roundedit - shared - main menu$/);
    assert.equal(await page.evaluate(() => location.hash), '', 'a reload would take the link again');
    assertSameBytes(await readWorkFile(page, 'shared'), one, 'shared');

    // Never over another round of that name; the same round is not copied.
    // The first link is put into the address bar of the open page, which
    // changes only its fragment; the second opens a page of its own.
    const files = { shared: one, 'shared.2': two };
    const cases = [
      [two, 'shared.2', async (link) => {
        await Promise.all([page.waitForEvent('load'), page.evaluate((l) => { location.href = l; }, link)]);
        return page;
      }],
      [one, 'shared', async (link) => {
        await page.close();
        return openEditor(context, link);
      }],
    ];
    for (const [bytes, name, open] of cases) {
      page = await open(roundLink(bytes, 'shared'));
      await waitUntilRunning(page);
      await settled(page);
      await assertScreen(page, native('', files, [name]).screen, `link_as_${name}`);
      assert.deepEqual(await page.evaluate(() => Module.FS.readdir('/rounds').filter(
        (n) => n.startsWith('shared')).sort()), Object.keys(files));
    }
    // Kept in the store: a reload without the link still has both.
    await page.goto(served.server.url);
    await waitUntilRunning(page);
    assertSameBytes(await readWorkFile(page, 'shared.2'), two, 'shared.2 after a reload');

    const plain = native('').screen;
    for (const [what, link] of [
      ['no base64url', `${served.server.url}#r=@@@&n=bad`],
      ['no DEFLATE stream', `${served.server.url}#r=AAAA&n=bad`],
      ['100 bytes', roundLink(Buffer.alloc(100), 'bad')],
      ['932 bytes', roundLink(Buffer.concat([one, Buffer.alloc(1)]), 'bad')],
    ]) {
      await page.goto(link);
      await waitUntilRunning(page);
      await settled(page);
      assert.match(await page.textContent('#status'), /The link holds no round/, what);
      await assertScreen(page, plain, `bad_link_${what.replace(/\W+/g, '_')}`);
      assert.equal(await readWorkFile(page, 'bad'), null, what);
    }
    assert.deepEqual(page.errors, []);
    await context.close();
  });

  test("copies a link to the round in the editor that opens it elsewhere", kTestLimit, async () => {
    const { context, page } = await freshEditor();
    await typeKeys(page, kRoundEdits + kEnter + enter('0') + enter('1') + enter('2') +
                   kBackspace.repeat(7) + 'mine' + kEsc);
    await page.click('#copy-link');
    await page.waitForFunction(() => document.getElementById('round-link').href);
    const link = new URL(await page.getAttribute('#round-link', 'href'));
    const fields = new URLSearchParams(link.hash.slice(1));
    assert.deepEqual([...fields.keys()], ['r', 'n']);
    assert.match(fields.get('r'), /^[A-Za-z0-9_-]+$/, 'base64url without padding');
    const unsaved = native(kRoundEdits + kEnter + enter('0') + saveAs('round.1')).files['round.1'];
    assertSameBytes(zlib.inflateRawSync(Buffer.from(fields.get('r'), 'base64url')), unsaved,
                    'the round in the link');
    assert.equal(fields.get('n'), 'round.1', 'the name the save offers');
    await context.close();

    const elsewhere = await freshEditor({}, link.href);
    await assertScreen(elsewhere.page, native('', { 'round.1': unsaved }, ['round.1']).screen,
                       'copied_link_opened');
    await elsewhere.context.close();
  });

  test('takes a dropped round as the upload control does', kTestLimit, async () => {
    const { context, page } = await freshEditor();
    const one = roundOne();
    const drop = (files) => page.evaluate((list) => {
      const transfer = new DataTransfer();
      for (const { name, bytes } of list) transfer.items.add(new File([new Uint8Array(bytes)], name));
      const target = document.getElementById('screen');
      return ['dragenter', 'dragover', 'drop'].map((type) => !target.dispatchEvent(
        new DragEvent(type, { bubbles: true, cancelable: true, dataTransfer: transfer })));
    }, files.map(({ name, bytes }) => ({ name, bytes: Array.from(bytes) })));
    const prevented = await drop([{ name: 'dropped', bytes: one }]);
    assert.deepEqual(prevented.slice(1), [true, true], 'the browser would open the file itself');
    await page.waitForFunction(() => document.querySelector('#rounds a[download="dropped"]'));
    assertSameBytes(await readWorkFile(page, 'dropped'), one, 'dropped');
    await typeKeys(page, loadFrom('dropped'));
    await assertScreen(page, native(loadFrom('dropped'), { dropped: one }).screen, 'dropped_loaded');
    // Refused as an upload is, with its words.
    await drop([{ name: 'huge', bytes: Buffer.alloc(2 << 20) }]);
    await page.waitForFunction(() => document.getElementById('status').textContent
      .includes('Not taken (larger than 1 MiB): huge.'));
    assert.equal(await readWorkFile(page, 'huge'), null);
    assert.deepEqual(page.errors, []);
    await context.close();
  });

  test('starts with the network gone after one visit, and a new build replaces the cached one ' +
       'on the next visit', kTestLimit, async () => {
    const builds = fs.mkdtempSync(path.join(os.tmpdir(), 'roundedit-builds-'));
    const ownServer = await serveSite(site);
    try {
      const { context, page } = await freshEditor({}, ownServer.url);
      const cachedFiles = () => page.evaluate(async () => {
        await navigator.serviceWorker.ready;
        const names = await caches.keys();
        const files = {};
        for (const name of names) {
          files[name] = (await (await caches.open(name)).keys())
            .map((request) => new URL(request.url).pathname.slice(1)).sort();
        }
        return files;
      });
      await cachesBecome(page, (names) => names.length === 1 && !names[0].endsWith('-next'));
      // The worker's own script is kept by the browser with the worker.
      const cached = await cachedFiles();
      assert.deepEqual(Object.values(cached), [siteFiles(site).filter((name) => name !== 'sw.js')],
                       'not every file of the site');

      await context.setOffline(true);
      await page.reload();
      await waitUntilRunning(page);
      await settled(page);
      await typeKeys(page, enter('2'));
      await assertScreen(page, native(enter('2')).screen, 'offline_edit_menu');
      await context.setOffline(false);

      // The next build: another page and worker at the same address.
      const next = path.join(builds, 'next');
      fs.cpSync(site, next, { recursive: true });
      const version = rewriteBuild(next, {
        'index.html': (text) => text.replace('<title>', '<meta name="build" content="next"><title>'),
      });
      ownServer.serveFrom(next);
      await page.reload();
      await waitUntilRunning(page);
      await cachesBecome(page, new Function('names', `return names.length === 1 && names[0] === 'roundedit-${version}';`));
      await page.reload();
      await waitUntilRunning(page);
      assert.equal(await page.evaluate(() => document.querySelector('meta[name="build"]')?.content),
                   'next');
      assert.deepEqual(page.errors, []);
      await context.close();
    } finally {
      ownServer.close();
      fs.rmSync(builds, { recursive: true, force: true });
    }
  });

  test("is installable: a manifest with the hero's icons and no installability errors",
       kTestLimit, async () => {
    const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'roundedit-profile-'));
    const context = await launchProfile(profile);
    try {
      const page = await openEditor(context, served.server.url);
      await page.evaluate(() => navigator.serviceWorker.ready);
      const cdp = await context.newCDPSession(page);
      const { url, errors, data } = await cdp.send('Page.getAppManifest');
      assert.match(url, /manifest\.webmanifest$/);
      assert.deepEqual(errors, []);
      const manifest = JSON.parse(data);
      assert.equal(manifest.display, 'standalone');
      assert.equal(manifest.name, 'roundedit');
      const icons = manifest.icons.map((icon) => [icon.src, icon.sizes]);
      assert.deepEqual(icons, [['icon-192.png', '192x192'], ['icon-512.png', '512x512']]);
      for (const [file, sizes] of icons) {
        const png = fs.readFileSync(path.join(site, file));
        assert.equal(`${png.readUInt32BE(16)}x${png.readUInt32BE(20)}`, sizes, file);
      }
      const { installabilityErrors } = await cdp.send('Page.getInstallabilityErrors');
      assert.deepEqual(installabilityErrors, []);
    } finally {
      await context.close();
      fs.rmSync(profile, { recursive: true, force: true });
    }
  });

  test('keeps a first visit within its download budget, asking for each file once',
       kTestLimit, async () => {
    const sizes = gzippedSizes(site);
    const total = sizes.reduce((sum, { bytes }) => sum + bytes, 0);
    assert.ok(total <= kFirstVisitBudget_bytes,
              `${total} bytes gzipped: ${JSON.stringify(sizes)}`);
    // A preload the page's own fetch does not match would be a second download.
    const context = await served.browser.newContext();
    const asked = [];
    context.on('request', (request) => {
      if (!request.serviceWorker()) asked.push(new URL(request.url()).pathname);
    });
    const page = await openEditor(context, served.server.url);
    await settled(page);
    assert.ok(asked.includes('/roundedit.wasm'), JSON.stringify(asked));
    assert.deepEqual(asked.filter((name, index) => asked.indexOf(name) !== index), [],
                     `asked for more than once: ${JSON.stringify(asked)}`);
    assert.deepEqual(page.errors, []);
    await context.close();
  });
});

