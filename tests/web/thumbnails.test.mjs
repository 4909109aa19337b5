// The folder list's pictures against the native editor: each round's
// picture is the native round view of that round (the screen after its load
// over a black title), its cells' area reduced by 4 x 4 to the mean grey;
// a click on one loads it as the file menu's keys do; the pictures follow
// another tab's save; the sheet is one PNG of them all. The environment is
// setup.mjs's.
import assert from 'node:assert/strict';
import fs from 'node:fs';
import { describe, test } from 'node:test';

import { openEditor, settled, typeKeys } from './page_driver.mjs';
import { assertScreen, native, serveAndLaunch } from './setup.mjs';
import { enter, kRoundEdits, loadFrom, saveAs } from './sessions.mjs';

const served = serveAndLaunch();
const kTestLimit = { timeout: 240000 };

const kWidth = 152;
const kHeight = 90;

// 931 bytes of a seeded generator: every field takes any value.
function randomRound(seed) {
  let state = seed * 2654435761 >>> 0 || 1;
  return Buffer.from(Array.from({ length: 931 }, () => {
    state ^= state << 13;
    state ^= state >>> 17;
    state ^= state << 5;
    return (state >>> 0) & 0xff;
  }));
}

// The native round view of `bytes`, reduced: over a black title the
// screen after the load shows nothing but the round in the cells' area.
function nativePicture(bytes) {
  const run = native(loadFrom('r'), { r: bytes, title: Buffer.alloc(32000) });
  const grey = [];
  for (let y = 0; y < kHeight; ++y) {
    for (let x = 0; x < kWidth; ++x) {
      let white = 0;
      for (let k = 0; k < 16; ++k) {
        const px = 16 + 4 * x + k % 4;
        const py = 18 + 4 * y + (k >> 2);
        white += run.screen[py * 80 + (px >> 3)] >> (7 - px % 8) & 1;
      }
      grey.push(Math.floor((255 * white + 8) / 16));
    }
  }
  return grey;
}

async function freshEditor(context) {
  return openEditor(context ?? await served.browser.newContext({ viewport: { width: 1400, height: 1000 } }),
                    served.server.url);
}

async function putRounds(page, rounds) {
  await page.setInputFiles('#upload', rounds.map(([name, buffer]) =>
    ({ name, mimeType: 'application/octet-stream', buffer })));
  await page.waitForFunction((count) => document.querySelectorAll('#rounds canvas').length === count,
                             rounds.length);
  await page.evaluate(() => window.roundedit.synced());
}

// The picture of `name` once it is drawn (scrolled into view for it), as
// grey levels; null when it is not all opaque grey.
async function shownPicture(page, name) {
  const canvas = page.getByRole('button', { name, exact: true }).locator('canvas');
  await canvas.scrollIntoViewIfNeeded();
  await page.waitForFunction((text) => {
    const shown = Array.from(document.querySelectorAll('#rounds canvas')).find((c) => c.textContent === text);
    return shown.getContext('2d').getImageData(0, 0, 1, 1).data[3] === 255;
  }, name);
  return canvas.evaluate((shown) => {
    const rgba = shown.getContext('2d').getImageData(0, 0, shown.width, shown.height).data;
    const grey = [];
    for (let i = 0; i < rgba.length; i += 4) {
      if (rgba[i] !== rgba[i + 1] || rgba[i] !== rgba[i + 2] || rgba[i + 3] !== 255) return null;
      grey.push(rgba[i]);
    }
    return grey;
  });
}

// Every picture of the list, each scrolled into view until it is drawn, as
// grey levels (one character each); null for one not all opaque grey.
function everyShownPicture(page) {
  return page.evaluate(async () => {
    const drawn = (canvas) => canvas.getContext('2d').getImageData(0, 0, 1, 1).data[3] === 255;
    const shown = {};
    for (const canvas of document.querySelectorAll('#rounds canvas')) {
      canvas.scrollIntoView();
      while (!drawn(canvas)) await new Promise((resolve) => requestAnimationFrame(resolve));
      const rgba = canvas.getContext('2d').getImageData(0, 0, canvas.width, canvas.height).data;
      let grey = '';
      for (let i = 0; i < rgba.length && grey !== null; i += 4) {
        const opaqueGrey = rgba[i] === rgba[i + 1] && rgba[i] === rgba[i + 2] && rgba[i + 3] === 255;
        grey = opaqueGrey ? grey + String.fromCharCode(rgba[i]) : null;
      }
      shown[canvas.textContent] = grey;
    }
    return shown;
  });
}

async function assertPicturesOf(page, rounds) {
  const shown = await everyShownPicture(page);
  assert.equal(Object.keys(shown).length, rounds.length);
  for (const [name, bytes] of rounds) {
    const expected = String.fromCharCode(...nativePicture(bytes));
    if (shown[name] !== expected) assert.deepEqual(await shownPicture(page, name), nativePicture(bytes), name);
  }
}

describe('the folder list as pictures', () => {
  test('shows three rounds as the native view draws them, loads one on a click, follows another tab',
       kTestLimit, async () => {
    const page = await freshEditor();
    const rounds = [['round.10', randomRound(10)], ['round.2', randomRound(2)], ['zeta', randomRound(3)]];
    await putRounds(page, rounds);
    // In the list's order, round.2 before round.10; each named for whoever
    // does not see it.
    assert.deepEqual(await page.locator('#rounds canvas').allTextContents(), ['round.2', 'round.10', 'zeta']);
    for (const [name] of rounds) assert.equal(await page.getByRole('button', { name, exact: true }).count(), 1);
    await assertPicturesOf(page, rounds);

    // Away from the main menu a click only says where to go.
    await typeKeys(page, enter('2'));
    await page.getByRole('button', { name: 'round.10', exact: true }).click();
    await settled(page);
    assert.match(await page.locator('#status').textContent(), /Load round\.10 at the main menu/);
    await assertScreen(page, native(enter('2')).screen, 'edit menu kept');
    await typeKeys(page, enter('0'));

    await page.getByRole('button', { name: 'round.10', exact: true }).click();
    await settled(page);
    const loaded = native(loadFrom('round.10'), { 'round.10': rounds[0][1] });
    await assertScreen(page, loaded.screen, 'round.10 loaded by its picture');

    // Another tab's save redraws this tab's picture of the round.
    const other = await freshEditor(page.context());
    await typeKeys(other, loadFrom('round.2') + kRoundEdits + enter('') + enter('0') + saveAs('round.2', '1'));
    await other.evaluate(() => window.roundedit.synced());
    const saved = Buffer.from(await other.evaluate(() => Array.from(Module.FS.readFile('/rounds/round.2'))));
    assert.notDeepEqual(saved, rounds[1][1]);
    const expected = nativePicture(saved);
    await page.getByRole('button', { name: 'round.2', exact: true }).scrollIntoViewIfNeeded();
    await page.waitForFunction((grey) => {
      const shown = Array.from(document.querySelectorAll('#rounds canvas')).find((c) => c.textContent === 'round.2');
      const rgba = shown.getContext('2d').getImageData(0, 0, shown.width, shown.height).data;
      return grey.every((level, i) => rgba[4 * i] === level);
    }, expected, { timeout: 20000 });
    assert.deepEqual(await shownPicture(page, 'round.2'), expected, 'round.2 after the other tab saved it');

    // The sheet: every picture with its name under it in one PNG, two
    // columns of two rows here.
    const [download] = await Promise.all([page.waitForEvent('download'),
                                          page.getByRole('button', { name: 'sheet', exact: true }).click()]);
    assert.equal(download.suggestedFilename(), 'roundedit-sheet.png');
    const png = fs.readFileSync(await download.path());
    assert.equal(png.subarray(1, 4).toString(), 'PNG');
    assert.deepEqual([png.readUInt32BE(16), png.readUInt32BE(20)], [2 * kWidth, 2 * (kHeight + 12)]);
    assert.deepEqual(page.errors, []);
    await page.context().close();
  });

  test('lists 500 rounds at once and draws each as it comes into view', kTestLimit, async () => {
    let page = await freshEditor();
    const rounds = Array.from({ length: 500 }, (_, k) => ['r.' + (k + 1), randomRound(1000 + k)]);
    await putRounds(page, rounds);
    // A visit with the 500 in the store: the time from the program's first
    // picture to the whole list, for the measurements (not asserted).
    await page.reload();
    await page.waitForFunction(() => document.querySelectorAll('#rounds canvas').length === 500);
    const listed_ms = await page.evaluate(() => performance.now() - window.roundedit.probe.firstPresentTime_ms);
    console.log(`500 rounds listed ${listed_ms.toFixed(0)} ms after the program's first picture`);
    await assertPicturesOf(page, rounds);
    assert.deepEqual(page.errors, []);
    await page.context().close();
  });
});
