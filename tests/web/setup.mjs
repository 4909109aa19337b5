// What the browser tests share: the environment scripts/web-test.sh sets,
// the native editor's runs, and the checks of the canvas and of files.
//
// Environment: ROUNDEDIT_WEB_SITE (the built site), ROUNDEDIT_NATIVE (the
// native roundedit), ROUNDEDIT_PICTURES (its picture files), ROUNDEDIT_GOLDEN
// (tests/golden), ROUNDEDIT_WEB_OUT (where a mismatch leaves NAME-actual.pbm).
import assert from 'node:assert/strict';
import fs from 'node:fs';
import path from 'node:path';
import { after, before } from 'node:test';

import { kScreenWidth, runNative, writePbm } from './native.mjs';
import { launchBrowser, readCanvas, serveSite } from './page_driver.mjs';

const environment = (name) => {
  const value = process.env[name];
  if (!value) throw new Error(`${name} is not set (scripts/web-test.sh sets it)`);
  return path.resolve(value);
};
export const site = environment('ROUNDEDIT_WEB_SITE');
export const nativeBinary = environment('ROUNDEDIT_NATIVE');
export const pictures = environment('ROUNDEDIT_PICTURES');
export const golden = environment('ROUNDEDIT_GOLDEN');
export const out = environment('ROUNDEDIT_WEB_OUT');
fs.mkdirSync(out, { recursive: true });

// The native headless run of `keys` with `files` in its folder, the
// command line `args` and the variables `env`.
export const native = (keys, files, args, env) =>
  runNative(nativeBinary, pictures, keys, files, args, env);

// '' when the canvas shows `expected`; otherwise how it differs, and the
// canvas is left as NAME-actual.pbm.
export function screenDifference(canvas, expected, name) {
  if (canvas.width !== kScreenWidth || canvas.height !== 400) {
    return `the canvas is ${canvas.width} x ${canvas.height}`;
  }
  let differing = 0;
  let first = null;
  for (let i = 0; i < expected.length; ++i) {
    const diff = canvas.bits[i] ^ expected[i];
    if (!diff) continue;
    for (let bit = 0; bit < 8; ++bit) {
      if (!(diff & (0x80 >> bit))) continue;
      differing++;
      first ??= { x: (i % 80) * 8 + bit, y: Math.floor(i / 80) };
    }
  }
  if (!differing && !canvas.other) return '';
  writePbm(path.join(out, `${name}-actual.pbm`), canvas.bits);
  return `${differing} pixels differ` + (first ? ` (the first at ${first.x}, ${first.y})` : '') +
    `; ${canvas.other} canvas pixels are neither black nor white`;
}

export async function assertScreen(page, expected, name) {
  assert.equal(screenDifference(await readCanvas(page), expected, name), '', name);
}

export function assertSameBytes(actual, expected, what) {
  assert.ok(actual, `${what} is missing`);
  assert.equal(Buffer.from(actual).compare(Buffer.from(expected)), 0, `${what} differs`);
}


// The site served and Chromium started for the tests of the file that
// calls it: { server, browser } once its tests run.
export function serveAndLaunch() {
  const served = {};
  before(async () => {
    served.server = await serveSite(site);
    served.browser = await launchBrowser();
  });
  after(async () => {
    await served.browser?.close();
    served.server?.close();
  });
  return served;
}
