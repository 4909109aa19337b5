// The page on a phone, by touch alone: the zoomed view over the place of
// action, taps at any speed, touch words, the pad's region keys, the page's
// controls at a finger's size, and what a screen reader hears and reaches.
// Every screen is compared with the native headless screen of the keys the
// gestures stand for.
import assert from 'node:assert/strict';
import { describe, test } from 'node:test';

import { openEditor, readWorkFile, settled, typeKeys, typeOnPhone } from './page_driver.mjs';
import {
  answerBox, answerPoint, cellBox, kEditMenu, kFileMenu, kMainMenu, pagePoint,
} from './screen_points.mjs';
import { enter, kBackspace, kEnter, right } from './sessions.mjs';
import { assertSameBytes, assertScreen, native, serveAndLaunch } from './setup.mjs';

const served = serveAndLaunch();
const kTestLimit = { timeout: 180000 };
const kPhones = [[390, 844], [320, 568]];
const kTarget_px = 44;
const kLeastText_px = 8;
const kMark = '\x0b';
const kCopy = '\x03';
const kPaste = '\x16';

async function phone([width, height]) {
  const context = await served.browser.newContext({
    viewport: { width, height }, deviceScaleFactor: 3, isMobile: true, hasTouch: true,
  });
  return { context, page: await openEditor(context, served.server.url) };
}

const pointers = (page) => page.evaluate(() => window.roundedit.probe.pointers);
const keyCount = (page) => page.evaluate(() => window.roundedit.probe.keys.length);

// Where the zoomed view shows the picture's rectangle [left, right) x [top,
// bottom) and takes taps on it (its widest part), in page pixels: a piece
// of a text line takes a tap anywhere on its row as one on its text.
function viewBox(view, [left, top, right, bottom]) {
  let best = null;
  for (const piece of view?.pieces ?? []) {
    const line = piece.hitY !== undefined;
    const from = Math.max(left, piece.sx);
    const to = Math.min(right, piece.sx + piece.width);
    const [high, low] = line ? [piece.sy, piece.sy + piece.height]
      : [Math.max(top, piece.sy), Math.min(bottom, piece.sy + piece.height)];
    if ((line && (piece.hitY < top || piece.hitY >= bottom)) || to <= from || low <= high) continue;
    const box = { x: view.box.left + (from - piece.sx) * view.scale,
                  y: view.box.top + (piece.y + high - piece.sy) * view.scale,
                  width: (to - from) * view.scale, height: (low - high) * view.scale };
    if (!best || box.width > best.width) best = box;
  }
  return best;
}
const viewScale = async (page) => (await page.evaluate(() => window.roundeditPage.view()))?.scale ?? 0;

// The view's box of a picture rectangle, checked to be a finger's target
// with text large enough to read.
async function target(page, rectangle, what) {
  const view = await page.evaluate(() => window.roundeditPage.view());
  const box = viewBox(view, rectangle);
  const scale = view?.scale ?? 0;
  assert.ok(box && box.width >= kTarget_px && box.height >= kTarget_px,
            `${what}: ${JSON.stringify(box)}`);
  assert.ok(scale * 8 >= kLeastText_px, `${what}: the view's 8-pixel text is ${scale * 8} px`);
  return box;
}

// A tap on a target in the view, near its top edge: the whole box must
// take it. Waits until the program has taken its touch and its lift.
async function tapView(page, rectangle, what, taps = 1) {
  const box = await target(page, rectangle, what);
  const before = await pointers(page);
  for (let i = 0; i < taps; ++i) await page.touchscreen.tap(box.x + box.width / 2, box.y + 3);
  await page.waitForFunction((n) => window.roundedit.probe.pointers >= n, before + 2 * taps);
  await settled(page);
}

// Taps pad keys by their names, each checked to be a finger's target.
async function tapPad(page, ...names) {
  for (const name of names) {
    const button = page.getByRole('button', { name, exact: true });
    const box = await button.boundingBox();
    assert.ok(box && box.width >= kTarget_px && box.height >= kTarget_px, `${name}: ${JSON.stringify(box)}`);
    const before = await keyCount(page);
    await button.tap();
    await page.waitForFunction((n) => window.roundedit.probe.keys.length > n, before);
  }
  await settled(page);
}

const said = (page) => page.textContent('#place');
// A cell's tile line, where a tap on the whole screen lands.
const cellPointOf = (row, column) => [16 + 32 * column + 16, 18 + 56 * row + 4];

describe('the page on a phone', () => {
  for (const size of kPhones) {
    test(`does a whole session by touch alone at ${size.join(' x ')}, every target a finger's ` +
         'and every text readable', kTestLimit, async () => {
      const { context, page } = await phone(size);
      let keys = '';
      const step = async (what, stands, gesture) => {
        await gesture();
        keys += stands;
        await assertScreen(page, native(keys).screen, `phone_${size[0]}_${what.replace(/\W+/g, '_')}`);
      };
      const answer = (prompt, word) => tapView(page, answerBox(prompt, word), word);
      await step('2.edit', enter('2'), () => answer(kMainMenu, '2.edit'));
      await step('1.background', enter('1'), () => answer(kEditMenu, '1.background'));
      assert.match(await said(page), /background editor - slot 0 .* - row 0, column 0: /);
      await step('slot 3', right(3), () => tapPad(page, ...Array(3).fill('Right, the slot after')));
      await step('a tap on a neighbouring cell', '266', () => tapView(page, cellBox(1, 2), 'cell 1, 2'));
      await step('a double tap places', '0', () => tapView(page, cellBox(1, 2), 'cell 1, 2', 2));
      await step('a region marked and copied', kMark + '66' + kCopy,
                 () => tapPad(page, 'Mark', '6, right', '6, right', 'Copy'));
      assert.doesNotMatch(await said(page), /region/, 'the copy drops the mark');
      await step('pasted two rows down', '22' + kPaste, () => tapPad(page, '2, down', '2, down', 'Paste'));
      await step('Enter leaves', kEnter, () => tapPad(page, 'Enter'));
      await step('2.item', enter('2'), () => answer(kEditMenu, '2.item'));
      await step('slot 2, placed: the first question', right(2) + '0',
                 () => tapPad(page, 'Right, the slot after', 'Right, the slot after', '0, place'));
      assert.match(await said(page), /^Question: .* item editor - slot 2 /);
      const question = await viewScale(page);
      assert.ok(question * 8 >= kLeastText_px, `the question's text: ${question * 8} px`);
      await step('the answers', enter('1') + enter('12') + enter('300'),
                 () => tapPad(page, '1', 'Enter', '1', '2, down', 'Enter', '3', '0, place', '0, place',
                              'Enter'));
      await step('Enter leaves', kEnter, () => tapPad(page, 'Enter'));
      await step('0.quit', enter('0'), () => answer(kEditMenu, '0.quit'));
      await step('1.file', enter('1'), () => answer(kMainMenu, '1.file'));
      await step('2.save background', enter('2'), () => answer(kFileMenu, '2.save background'));
      assert.match(await said(page), /^File name: /);
      await step("the phone's keyboard names it", kBackspace.repeat(7) + 'phone.1' + kEnter,
                 () => typeOnPhone(page, 'round.1'.length, 'phone.1'));
      await step('0.quit', enter('0'), () => answer(kFileMenu, '0.quit'));
      await step('2.edit and the background editor, an empty round elsewhere', enter('2') + enter('1') + '.',
                 async () => {
                   await answer(kMainMenu, '2.edit');
                   await answer(kEditMenu, '1.background');
                   await tapPad(page, '., delete');
                 });
      await step('back to the file menu', kEnter + enter('0') + enter('1'), async () => {
        await tapPad(page, 'Enter');
        await answer(kEditMenu, '0.quit');
        await answer(kMainMenu, '1.file');
      });
      await step('1.load background, phone.1', enter('1') + kBackspace.repeat(7) + 'phone.1' + kEnter,
                 async () => {
                   await answer(kFileMenu, '1.load background');
                   await typeOnPhone(page, 'phone.1'.length, 'phone.1');
                 });
      // Saved again over itself: the view shows the question in the message box, not the menu line.
      await step('2.save background, the name offered', enter('2') + kEnter, async () => {
        await answer(kFileMenu, '2.save background');
        await tapPad(page, 'Enter');
      });
      const asked = await page.evaluate(() => window.roundeditPage.view());
      assert.ok(asked.pieces.every((piece) => piece.hitY > 200 && piece.hitY < 240) &&
                asked.scale * 8 >= kLeastText_px, JSON.stringify(asked));
      await step('1, Enter replaces it', enter('1'), () => tapPad(page, '1', 'Enter'));
      const expected = native(keys);
      assertSameBytes(await readWorkFile(page, 'phone.1'), expected.files['phone.1'], 'phone.1');
      assert.deepEqual(page.errors, []);
      await context.close();
    });
  }

  test('takes every tap of a quick series, and a double tap only on the same cell of an editor',
       kTestLimit, async () => {
    const { context, page } = await phone(kPhones[0]);
    // [what, the keys it stands for, the screen points tapped in quick
    // succession]; 2.edit and 1.background are at the same place.
    const steps = [
      ['2.edit, then at once 1.background under the same finger', enter('2') + enter('1'),
       [answerPoint(kMainMenu, '2.edit'), [answerPoint(kMainMenu, '2.edit')[0], 8]]],
      ['two quick taps on two cells move twice', '266' + '2',
       [cellPointOf(1, 2), cellPointOf(2, 2)]],
      ['two quick taps on one cell place', '0', [cellPointOf(2, 2), cellPointOf(2, 2)]],
    ];
    let keys = '';
    for (const [what, stands, points] of steps) {
      const before = await pointers(page);
      for (const point of points) await page.touchscreen.tap(...await pagePoint(page, point));
      await page.waitForFunction((n) => window.roundedit.probe.pointers >= n, before + 2 * points.length);
      await settled(page);
      keys += stands;
      await assertScreen(page, native(keys).screen, what.replace(/\W+/g, '_'));
    }
    assert.deepEqual(page.errors, []);
    await context.close();
  });

  test('zooms the page by two fingers on the zoomed view and on the screen, which the program ' +
       'never hears', kTestLimit, async () => {
    const { context, page } = await phone(kPhones[0]);
    const keys = enter('2') + enter('1') + '2' + '66';
    await typeKeys(page, keys);
    const cdp = await context.newCDPSession(page);
    const touch = (type, points) => cdp.send('Input.dispatchTouchEvent', {
      type, touchPoints: points.map(([x, y], id) => ({ x, y, id })) });
    // Both fingers land together, as a pinch starts; they spread a frame at
    // a time, and lift.
    const frame = () => page.evaluate(() => new Promise(requestAnimationFrame));
    const pinch = async ([x, y]) => {
      await touch('touchStart', [[x - 20, y], [x + 20, y]]);
      for (let step = 1; step <= 6; ++step) {
        await frame();
        await touch('touchMove', [[x - 20 - 20 * step, y], [x + 20 + 20 * step, y]]);
      }
      await touch('touchEnd', []);
      await page.waitForFunction(() => window.visualViewport.scale > 1.2);
      await cdp.send('Emulation.setPageScaleFactor', { pageScaleFactor: 1 });
    };
    const before = await pointers(page);
    const view = await page.locator('#zoom').boundingBox();
    await pinch([view.x + view.width / 2, view.y + view.height / 2]);
    await pinch(await pagePoint(page, [320, 200]));
    await settled(page);
    assert.equal(await pointers(page), before, 'the pinches gave the program events');
    await assertScreen(page, native(keys).screen, 'after_pinches');
    assert.deepEqual(page.errors, []);
    await context.close();
  });

  test('speaks of touch on a touch screen and of keys on a keyboard', kTestLimit, async () => {
    const kKeyboardWords = /keyboard|keypad|number row|F12|F1\b|Tab|Num Lock/i;
    const words = (page) => page.evaluate(() => [document.getElementById('status').textContent,
      document.getElementById('hints').textContent,
      document.getElementById('screen').getAttribute('aria-label')]);
    const { context, page } = await phone(kPhones[1]);
    for (const text of await words(page)) {
      assert.doesNotMatch(text, kKeyboardWords);
      assert.match(text, /tap|pad|pinch/i);
    }
    await context.close();
    const desktop = await served.browser.newContext({ viewport: { width: 1366, height: 768 } });
    const typed = await openEditor(desktop, served.server.url);
    for (const text of await words(typed)) assert.match(text, /keyboard|keypad|number row/i);
    await desktop.close();
  });

  test("marks a region by Select and a finger's drag, as Shift and the mouse do", kTestLimit,
       async () => {
    const { context, page } = await phone(kPhones[0]);
    await typeKeys(page, enter('2') + enter('1') + right(3) + '0' + '6' + '0');
    let keys = enter('2') + enter('1') + right(3) + '0' + '6' + '0';
    const cdp = await context.newCDPSession(page);
    const touch = (type, points) => cdp.send('Input.dispatchTouchEvent', {
      type, touchPoints: points.map(([x, y]) => ({ x, y })) });
    const viewCenter = async (row, column) => {
      const box = await target(page, cellBox(row, column), `cell ${row}, ${column}`);
      return [box.x + box.width / 2, box.y + box.height / 2];
    };
    await page.getByRole('button', { name: 'Select by dragging' }).tap();
    const before = await pointers(page);
    const path = [await viewCenter(0, 1), await viewCenter(1, 1), await viewCenter(1, 0)];
    await touch('touchStart', [path[0]]);
    for (const point of path.slice(1)) await touch('touchMove', [point]);
    await touch('touchEnd', []);
    await page.waitForFunction((n) => window.roundedit.probe.pointers >= n, before + 4);
    await settled(page);
    keys += kMark + '24';  // the press marks the frame's cell; the frame follows the finger
    assert.match(await said(page), /region 2 × 2/);
    await tapPad(page, 'Copy', '2, down', '2, down', 'Paste');
    keys += kCopy + '22' + kPaste;
    await assertScreen(page, native(keys).screen, 'select_drag_copy_paste');
    // Select is for one stroke: the next paints as before.
    assert.equal(await page.getByRole('button', { name: 'Select by dragging' }).getAttribute('aria-pressed'),
                 'false');
    assert.deepEqual(page.errors, []);
    await context.close();
  });

  test("shows the pad on a computer without touch, where the mouse answers a question", kTestLimit,
       async () => {
    const context = await served.browser.newContext({ viewport: { width: 1366, height: 768 } });
    const page = await openEditor(context, served.server.url);
    assert.equal(await page.getByRole('button', { name: 'Enter', exact: true }).isVisible(), false);
    await page.click('#show-pad');
    const click = async (...names) => {
      for (const name of names) {
        const before = await keyCount(page);
        await page.getByRole('button', { name, exact: true }).click();
        await page.waitForFunction((n) => window.roundedit.probe.keys.length > n, before);
      }
      await settled(page);
    };
    await click('2, down', 'Enter', '1', 'Enter', 'Right, the slot after', 'Right, the slot after',
                'Right, the slot after', 'Right, the slot after', 'Right, the slot after',
                'Right, the slot after', 'Right, the slot after', '0, place', '1', 'Enter');
    const keys = enter('2') + enter('1') + right(7) + '0' + enter('1');
    await assertScreen(page, native(keys).screen, 'pad_by_mouse');
    const shown = await page.locator('#screen').boundingBox();
    assert.ok(shown.width >= 640 && shown.y + shown.height <= 768, JSON.stringify(shown));
    assert.deepEqual(page.errors, []);
    await context.close();
  });

  test("has the page's controls at a finger's size on touch, and all of them in a short window",
       kTestLimit, async () => {
    const controls = (page) => page.evaluate(() => [...document.querySelectorAll(
      '#files :is(a[href], button, input)')].map((control) => {
      const box = control.getBoundingClientRect();
      return { name: control.id || control.textContent, height: box.height, bottom: box.bottom };
    }));
    const { context, page } = await phone(kPhones[0]);
    await page.setInputFiles('#upload', [{ name: 'one', mimeType: 'application/octet-stream',
                                           buffer: Buffer.alloc(931) }]);
    await page.waitForFunction(() => document.querySelector('#rounds a[download="one"]'));
    await page.click('#copy-link');
    await page.waitForFunction(() => document.getElementById('round-link').href);
    const touchControls = await controls(page);
    assert.ok(touchControls.length >= 7, JSON.stringify(touchControls));
    for (const control of touchControls) assert.ok(control.height >= kTarget_px, JSON.stringify(control));
    await context.close();

    const short = await served.browser.newContext({ viewport: { width: 1024, height: 500 } });
    const window = await openEditor(short, served.server.url);
    const files = await window.evaluate(() => {
      const list = document.getElementById('files');
      return { scroll: list.scrollHeight, shown: list.clientHeight };
    });
    assert.ok(files.scroll <= files.shown, `the list scrolls: ${JSON.stringify(files)}`);
    for (const control of await controls(window)) assert.ok(control.bottom <= 500, JSON.stringify(control));
    const screen = await window.locator('#screen').boundingBox();
    assert.ok(screen.width >= 640 && screen.y + screen.height <= 500, JSON.stringify(screen));
    await short.close();
  });

  test('lets a screen reader follow the editor, names the pad\'s keys by what they do, and ' +
       'stops Tab only on what is shown', kTestLimit, async () => {
    const { context, page } = await phone(kPhones[0]);
    const cdp = await context.newCDPSession(page);
    const tree = async () => (await cdp.send('Accessibility.getFullAXTree')).nodes
      .filter((node) => !node.ignored);
    const named = (nodes, role) => nodes.filter((node) => node.role?.value === role)
      .map((node) => node.name?.value);
    const buttons = named(await tree(), 'button');
    for (const name of ['8, up', '2, down', '4, left', '6, right', '0, place', '., delete',
                        'Left, the slot before', 'Right, the slot after', 'Mark', 'Copy', 'Cut',
                        'Paste', 'Fill', 'Mirror', 'Select by dragging', 'Zoom']) {
      assert.ok(buttons.includes(name), `${name}: ${JSON.stringify(buttons)}`);
    }
    // The live region says the title's state line as it changes.
    const live = async () => (await tree()).find((node) =>
      node.properties?.some((p) => p.name === 'live' && p.value.value === 'polite'));
    const spoken = async () => {
      const region = await live();
      const nodes = await tree();
      const text = nodes.filter((node) => region.childIds?.includes(node.nodeId))
        .map((node) => node.name?.value).join('');
      return text;
    };
    assert.match(await spoken(), /^round\.1 - main menu$/);
    await tapPad(page, '2, down', 'Enter', '1', 'Enter', '6, right');
    assert.match(await spoken(), /^round\.1 - background editor - slot 0 BLANK .* - row 0, column 1: /);
    await tapPad(page, 'Mark', '2, down');
    assert.match(await spoken(), /region 2 × 1 - row 1, column 1/);
    await tapPad(page, 'Esc, drop the mark', 'Right, the slot after', 'Right, the slot after',
                 'Right, the slot after', 'Right, the slot after', 'Right, the slot after',
                 'Right, the slot after', 'Right, the slot after', '0, place');
    assert.match(await spoken(), /^Question: .* slot 7 /);

    // Tab and Shift+Tab go round the canvas and the shown controls only.
    const stops = [];
    await page.focus('#screen');
    for (const key of [...Array(9).fill('Tab'), ...Array(9).fill('Shift+Tab')]) {
      await page.keyboard.press(key);
      stops.push(await page.evaluate(() => {
        const stop = document.activeElement;
        const box = stop.getBoundingClientRect();
        return { name: stop.id || stop.tagName, width: box.width, height: box.height,
                 opacity: getComputedStyle(stop).opacity };
      }));
    }
    for (const stop of stops) {
      assert.ok(stop.name !== 'BODY' && stop.width > 1 && stop.height > 1 && stop.opacity !== '0',
                JSON.stringify(stops));
    }
    assert.ok(stops.some((stop) => stop.name === 'screen'), 'Tab comes round to the canvas');
    assert.deepEqual(page.errors, []);
    await context.close();
  });
});
