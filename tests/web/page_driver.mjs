// The page in headless Chromium: a local static server for the site, key
// scripts typed as real key presses, the canvas read back as screen bits.
import fs from 'node:fs';
import http from 'node:http';
import path from 'node:path';
import { chromium } from 'playwright-core';

const kContentTypes = {
  '.html': 'text/html', '.js': 'text/javascript', '.css': 'text/css',
  '.wasm': 'application/wasm', '.data': 'application/octet-stream',
  '.webmanifest': 'application/manifest+json', '.png': 'image/png',
};

// Serves `siteDir` on 127.0.0.1 at a free port, as any static host would:
// no special headers. `serveFrom` puts another folder (a new build) there.
export async function serveSite(firstDir) {
  let siteDir = firstDir;
  const server = http.createServer((request, response) => {
    const name = decodeURIComponent(new URL(request.url, 'http://host').pathname);
    const file = path.join(siteDir, path.normalize(name === '/' ? '/index.html' : name));
    if (!file.startsWith(siteDir) || !fs.existsSync(file) || !fs.statSync(file).isFile()) {
      response.writeHead(404).end();
      return;
    }
    response.writeHead(200, { 'Content-Type': kContentTypes[path.extname(file)] || 'text/plain' });
    fs.createReadStream(file).pipe(response);
  });
  await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
  return {
    url: `http://127.0.0.1:${server.address().port}/`,
    close: () => server.close(),
    serveFrom: (dir) => { siteDir = dir; },
  };
}

// Debian's Chromium, not a browser of Playwright's own; without the
// background-networking switches it keeps trying to reach the internet.
const kBrowserOptions = {
  executablePath: process.env.ROUNDEDIT_CHROMIUM || '/usr/bin/chromium',
  args: ['--disable-background-networking', '--disable-component-update', '--disable-sync',
         '--no-first-run', '--disable-quic', '--autoplay-policy=no-user-gesture-required'],
};
export function launchBrowser() {
  return chromium.launch(kBrowserOptions);
}

// A browser profile of its own in `userDataDir`, not the private one of a
// new context (where nothing can be installed).
export function launchProfile(userDataDir, options = {}) {
  return chromium.launchPersistentContext(userDataDir, { ...kBrowserOptions, ...options });
}

export async function openEditor(context, url) {
  const page = await context.newPage();
  page.errors = [];
  page.on('pageerror', (error) => page.errors.push(error.message));
  await page.goto(url);
  await waitUntilRunning(page);
  return page;
}

// Closes the page as the user would; true when the browser asked first (and
// the page was then kept).
export async function leaveAsks(page) {
  const outcome = new Promise((resolve) => {
    page.once('close', () => resolve(false));
    page.once('dialog', async (dialog) => {
      await dialog.dismiss();
      resolve(dialog.type() === 'beforeunload');
    });
  });
  await page.close({ runBeforeUnload: true });
  return outcome;
}

export async function waitUntilRunning(page) {
  await page.waitForFunction(() => window.roundedit && window.roundedit.running, null,
                             { timeout: 20000 });
}

// The key a code of a script stands for. Digits are keypad keys (or the
// main row's), Num Lock on or off; `extended` is the scan code after a 0.
const kExtendedKeys = { 75: 'ArrowLeft', 77: 'ArrowRight', 72: 'ArrowUp', 80: 'ArrowDown',
                        59: 'F1', 134: 'F12' };
const kPlainKeys = { '\r': 'Enter', '\b': 'Backspace', '\x1b': 'Escape', '\t': 'Tab',
                     '.': 'NumpadDecimal' };
// What the keypad sends with the host's Num Lock off: KeyboardEvent.key and
// the Windows virtual key code, the key's place staying Numpad0..9.
const kKeypadNumLockOff = {
  0: ['Insert', 45], 1: ['End', 35], 2: ['ArrowDown', 40], 3: ['PageDown', 34],
  4: ['ArrowLeft', 37], 5: ['Clear', 12], 6: ['ArrowRight', 39], 7: ['Home', 36],
  8: ['ArrowUp', 38], 9: ['PageUp', 33], '.': ['Delete', 46],
};

function keyNames(script, digits) {
  const names = [];
  for (let i = 0; i < script.length; ++i) {
    const c = script[i];
    const code = c.charCodeAt(0);
    if (code === 0) {
      const scan = script.charCodeAt(++i);
      if (!kExtendedKeys[scan]) throw new Error(`no key for the scan code ${scan}`);
      names.push(kExtendedKeys[scan]);
    } else if (c >= '0' && c <= '9') {
      names.push(digits === 'main' ? 'Digit' + c : 'Numpad' + c);
    } else if (kPlainKeys[c]) {
      names.push(kPlainKeys[c]);
    } else if (code >= 1 && code <= 26) {
      names.push('Control+' + String.fromCharCode(96 + code));
    } else {
      names.push(c);
    }
  }
  return names;
}

async function pressWithNumLockOff(cdp, name) {
  const digit = name === 'NumpadDecimal' ? '.' : name.slice('Numpad'.length);
  const [key, virtualKey] = kKeypadNumLockOff[digit];
  const event = { code: name, key, windowsVirtualKeyCode: virtualKey, nativeVirtualKeyCode: virtualKey };
  await cdp.send('Input.dispatchKeyEvent', { type: 'rawKeyDown', ...event });
  await cdp.send('Input.dispatchKeyEvent', { type: 'keyUp', ...event });
}

// Presses the keys of a script, without waiting for the program to take them.
export async function pressKeys(page, script, { digits = 'keypad', numLock = 'on' } = {}) {
  const cdp = numLock === 'off' ? await page.context().newCDPSession(page) : null;
  for (const name of keyNames(script, digits)) {
    if (cdp && /^Numpad(\d|Decimal)$/.test(name)) await pressWithNumLockOff(cdp, name);
    else await page.keyboard.press(name);
  }
}

// Types a script and waits until the program has taken every key and waits
// for the next (or has ended).
export async function typeKeys(page, script, options = {}) {
  await pressKeys(page, script, options);
  await settled(page);
}

export function settled(page) {
  return page.evaluate(() => (window.roundedit.probe.ended ? null : window.roundedit.idle()));
}

// The canvas as screen bits (1 = white), and how many of its pixels are
// neither opaque black nor opaque white.
export function readCanvas(page) {
  return page.evaluate(() => {
    const canvas = document.getElementById('screen');
    const rgba = canvas.getContext('2d').getImageData(0, 0, canvas.width, canvas.height).data;
    const bits = new Array(canvas.width / 8 * canvas.height).fill(0);
    let other = 0;
    for (let p = 0; p < canvas.width * canvas.height; ++p) {
      const [r, g, b, a] = rgba.subarray(4 * p, 4 * p + 4);
      const white = r === 255 && g === 255 && b === 255 && a === 255;
      if (!white && !(r === 0 && g === 0 && b === 0 && a === 255)) other++;
      if (white) bits[p >> 3] |= 0x80 >> (p & 7);
    }
    return { width: canvas.width, height: canvas.height, bits, other };
  });
}

export function readWorkFile(page, name) {
  return page.evaluate((file) => {
    try {
      return Array.from(Module.FS.readFile('/rounds/' + file));
    } catch (error) {
      return null;
    }
  }, name);
}

// A name typed with a phone's own keyboard into the page's typing field
// once the program asks for it: `erase` Backspaces, the name and Enter.
export async function typeOnPhone(page, erase, name) {
  await page.waitForFunction(() => document.activeElement?.id === 'typing');
  for (let i = 0; i < erase; ++i) await page.keyboard.press('Backspace');
  await page.keyboard.type(name);
  await page.keyboard.press('Enter');
  await page.waitForFunction(() => document.activeElement?.id !== 'typing');
  await settled(page);
}
