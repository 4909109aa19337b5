import { launchBrowser, openEditor, serveSite, settled } from './page_driver.mjs';
const server = await serveSite(process.env.ROUNDEDIT_WEB_SITE);
const browser = await launchBrowser();
for (const opts of [{ viewport: { width: 390, height: 844 }, isMobile: true, hasTouch: true }, { viewport: { width: 1024, height: 500 } }]) {
const context = await browser.newContext(opts);
const page = await openEditor(context, server.url);
await settled(page);
const seen = [];
for (let i = 0; i < 14; ++i) { await page.keyboard.press('Tab'); seen.push(await page.evaluate(() => { const e = document.activeElement; const b = e.getBoundingClientRect(); return `${e.tagName}#${e.id}:${Math.round(b.width)}x${Math.round(b.height)}`; })); }
console.log(seen.join(' '));
console.log(await page.evaluate(() => [...document.querySelectorAll('#files button, #files input, #files a')].map((e) => `${e.id||e.textContent}:${Math.round(e.getBoundingClientRect().height)}`).join(' ')));
console.log(await page.evaluate(() => { const f = document.getElementById('files'); return [f.scrollHeight, f.clientHeight, document.body.className]; }));
await page.screenshot({ path: `/tmp/x29/tab-${opts.viewport.width}.png` });
await context.close();
}
await browser.close(); server.close();
