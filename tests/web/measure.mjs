// Figures of the browser build, measured in headless Chromium (not a test:
// `node measure.mjs` with the environment of scripts/web-test.sh):
// the gzipped transfer size, page load to first frame against the same page
// showing a plain canvas without wasm (medians of 10, the two pages in turn)
// on a first visit and on a repeat visit, and key press to canvas updated
// over 200 keys (median and p95).
import fs from 'node:fs';
import path from 'node:path';

import { gzippedSizes, kFirstVisitBudget_bytes } from './site_size.mjs';
import { launchBrowser, openEditor, serveSite, settled, typeKeys } from './page_driver.mjs';

const site = path.resolve(process.env.ROUNDEDIT_WEB_SITE);
const kRuns = Number(process.env.ROUNDEDIT_MEASURE_RUNS) || 10;
const kKeys = 200;

const median = (values) => quantile(values, 0.5);
function quantile(values, q) {
  const sorted = [...values].sort((a, b) => a - b);
  return sorted[Math.min(sorted.length - 1, Math.floor(q * sorted.length))];
}
const ms = (value) => value.toFixed(1) + ' ms';
// Each editor visit against the plain visit right after it, so that a
// machine that slows down or speeds up during the runs moves both: their
// median and quartiles.
function pairedRatios(editor, plain) {
  const ratios = editor.map((time, run) => time / plain[run]);
  const [low, middle, high] = [0.25, 0.5, 0.75].map((q) => quantile(ratios, q).toFixed(2));
  return `; visit by visit ${middle} (quartiles ${low} to ${high})`;
}

function transferSize() {
  let total = 0;
  for (const { name, bytes } of gzippedSizes(site)) {
    console.log(`  ${name}: ${bytes} bytes gzipped`);
    total += bytes;
  }
  console.log(`transfer size, gzipped: ${total} bytes (${(total / 1024).toFixed(1)} KiB; ` +
              `the budget ${kFirstVisitBudget_bytes})`);
}

// The same page, style sheet and scripts, without the program: page.js
// fills the canvas black as soon as it runs.
function writePlainPage(folder) {
  fs.mkdirSync(folder, { recursive: true });
  for (const name of fs.readdirSync(site).filter((n) => /\.(css|js)$/.test(n) && !n.startsWith('roundedit.'))) {
    fs.copyFileSync(path.join(site, name), path.join(folder, name));
  }
  // Without the program nothing waits for a first picture: the page's
  // scripts run where index.html names them.
  const html = fs.readFileSync(path.join(site, 'index.html'), 'utf8').split('\n')
    .filter((line) => !/roundedit\.|roundeditEarly/.test(line))
    .map((line) => line.replace(/<script [^>]*data-src="([^"]+)"[^>]*><\/script>/,
                                '<script src="$1"></script>'))
    .join('\n');
  fs.writeFileSync(path.join(folder, 'index.html'), html);
}

// A first visit: a fresh context, so nothing is cached or stored yet.
async function firstFrame(browser, url, read) {
  const context = await browser.newContext();
  const page = await context.newPage();
  await page.goto(url);
  await page.waitForFunction(read, null, { timeout: 20000 });
  const time = await page.evaluate(read);
  await context.close();
  return time;
}

// The two pages in turn, so that neither gets the browser's warm-up alone.
async function firstFrames(browser, editorUrl, plainUrl) {
  const editor = [];
  const plain = [];
  await firstFrame(browser, plainUrl, plainFrame);  // the browser's own first start
  for (let run = 0; run < kRuns; ++run) {
    editor.push(await firstFrame(browser, editorUrl, editorFrame));
    plain.push(await firstFrame(browser, plainUrl, plainFrame));
  }
  return { editor, plain };
}
// Repeat visits: each page visited once in a context of its own (the
// editor's service worker installed and active), then visited again, in
// turn, and timed.
async function repeatFrames(browser, editorUrl, plainUrl) {
  const open = async (url, read) => {
    const context = await browser.newContext();
    const page = await context.newPage();
    await page.goto(url);
    await page.waitForFunction(read, null, { timeout: 20000 });
    return { context, page };
  };
  const editor = await open(editorUrl, editorFrame);
  // A site without a worker (an older build, for comparison) is timed as it is.
  if (fs.existsSync(path.join(site, 'sw.js'))) await editor.page.evaluate(async () => {
    const registration = await navigator.serviceWorker.ready;
    for (;;) {
      const cached = await caches.keys();
      if (registration.active.state === 'activated' && cached.length) return;
      await new Promise((resolve) => setTimeout(resolve, 20));
    }
  });
  const plain = await open(plainUrl, plainFrame);
  const visit = async ({ page }, url, read) => {
    await page.goto(url);
    await page.waitForFunction(read, null, { timeout: 20000 });
    return page.evaluate(read);
  };
  const times = { editor: [], plain: [] };
  for (let run = 0; run < kRuns; ++run) {
    times.editor.push(await visit(editor, editorUrl, editorFrame));
    times.plain.push(await visit(plain, plainUrl, plainFrame));
  }
  await editor.context.close();
  await plain.context.close();
  return times;
}

const editorFrame = () => window.roundedit?.probe.firstPresentTime_ms;
const plainFrame = () => window.roundedit?.probe.pageFrameTime_ms;

async function keyLatency(browser, url) {
  const context = await browser.newContext();
  const page = await openEditor(context, url);
  await typeKeys(page, '2\r1\r');  // the background editor: keypad 6 and 4 move the frame
  await page.evaluate(() => {
    window.roundedit.probe.keyToPresent_ms = [];
    window.roundedit.probe.keyToFrame_ms = [];
  });
  for (let i = 0; i < kKeys; ++i) {
    await page.keyboard.press(i % 2 ? 'Numpad4' : 'Numpad6');
    await settled(page);
    await page.waitForFunction((count) => window.roundedit.probe.keyToFrame_ms.length > count, i);
  }
  const { keyToPresent_ms, keyToFrame_ms } = await page.evaluate(() => window.roundedit.probe);
  await context.close();
  return { toPresent: keyToPresent_ms, toFrame: keyToFrame_ms };
}

transferSize();
const server = await serveSite(site);
const plainDir = path.join(process.env.ROUNDEDIT_WEB_OUT || '/tmp', 'plain-page');
writePlainPage(plainDir);
const plain = await serveSite(plainDir);
const browser = await launchBrowser();
try {
  const { editor, plain: bare } = await firstFrames(browser, server.url, plain.url);
  console.log(`first visit, page load to first frame: editor median ${ms(median(editor))}, ` +
              `plain canvas median ${ms(median(bare))}, ratio ${(median(editor) / median(bare)).toFixed(2)}` +
              pairedRatios(editor, bare));
  const again = await repeatFrames(browser, server.url, plain.url);
  console.log(`repeat visit, page load to first frame: editor median ${ms(median(again.editor))}, ` +
              `plain canvas median ${ms(median(again.plain))}, ` +
              `ratio ${(median(again.editor) / median(again.plain)).toFixed(2)}` +
              pairedRatios(again.editor, again.plain));
  const { toPresent, toFrame } = await keyLatency(browser, server.url);
  console.log(`key press to canvas drawn (${toPresent.length} keys): median ${ms(median(toPresent))}, ` +
              `p95 ${ms(quantile(toPresent, 0.95))}`);
  console.log(`key press to the animation frame that shows it: median ${ms(median(toFrame))}, ` +
              `p95 ${ms(quantile(toFrame, 0.95))}`);
} finally {
  await browser.close();
  server.close();
  plain.close();
}
