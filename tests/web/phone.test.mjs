// The page on a phone, by touch alone: the zoomed view over the place of
// action, taps at any speed, touch words, the pad's region keys, the page's
// controls at a finger's size, and what a screen reader hears and reaches.
// Every screen is compared with the native headless screen of the keys the
// gestures stand for.
import assert from 'node:assert/strict';
import { describe, test } from 'node:test';

import { openEditor, readWorkFile, settled } from './page_driver.mjs';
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

// The view's box of a picture rectangle, checked to be a finger's target
// with text large enough to read.
async function target(page, rectangle, what) {
  const box = await page.evaluate((r) => window.roundeditPage.viewBox(...r), rectangle);
  const scale = await page.evaluate(() => window.roundeditPage.viewScale());
  assert.ok(box && box.width >= kTarget_px && box.height >= kTarget_px,
            `${what}: ${JSON.stringify(box)}`);
  assert.ok(scale * 8 >= kLeastText_px, `${what}: the view's 8-pixel text is ${scale * 8} px`);
  return box;
}

// A tap at the middle of a target in the view; waits until the program has
// taken its touch and its lift.
async function tapView(page, rectangle, what, taps = 1) {
  const box = await target(page, rectangle, what);
  const before = await pointers(page);
  for (let i = 0; i < taps; ++i) await page.touchscreen.tap(box.x + box.width / 2, box.y + box.height / 2);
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
      const question = await page.evaluate(() => window.roundeditPage.viewScale());
      assert.ok(question * 8 >= kLeastText_px, `the question's text: ${question * 8} px`);
      await step('the answers', enter('1') + enter('12') + enter('300'),
                 () => tapPad(page, '1', 'Enter', '1', '2, down', 'Enter', '3', '0, place', '0, place',
                              'Enter'));
      await step('Enter leaves', kEnter, () => tapPad(page, 'Enter'));
      await step('0.quit', enter('0'), () => answer(kEditMenu, '0.quit'));
      await step('1.file', enter('1'), () => answer(kMainMenu, '1.file'));
      await step('2.save background', enter('2'), () => answer(kFileMenu, '2.save background'));
      assert.match(await said(page), /^File name: /);
      await step("the phone's keyboard names it", kBackspace.repeat(7) + 'phone.1' + kEnter, async () => {
        await page.waitForFunction(() => document.activeElement?.id === 'typing');
        for (let i = 0; i < 'round.1'.length; ++i) await page.keyboard.press('Backspace');
        await page.keyboard.type('phone.1');
        await page.keyboard.press('Enter');
        await page.waitForFunction(() => document.activeElement?.id !== 'typing');
        await settled(page);
      });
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
                   await page.waitForFunction(() => document.activeElement?.id === 'typing');
                   for (let i = 0; i < 'phone.1'.length; ++i) await page.keyboard.press('Backspace');
                   await page.keyboard.type('phone.1');
                   await page.keyboard.press('Enter');
                   await settled(page);
                 });
      const expected = native(keys);
      assertSameBytes(await readWorkFile(page, 'phone.1'), expected.files['phone.1'], 'phone.1');
      assert.deepEqual(page.errors, []);
      await context.close();
    });
  }
});
