import path from 'node:path';
import { launchBrowser, serveSite } from './page_driver.mjs';
const site = path.resolve(process.env.ROUNDEDIT_WEB_SITE);
const server = await serveSite(site);
const browser = await launchBrowser();
for (let run = 0; run < 4; ++run) {
  const context = await browser.newContext();
  const page = await context.newPage();
  await page.goto(server.url);
  await page.waitForFunction(() => window.roundedit?.probe.firstPresentTime_ms);
  const t = await page.evaluate(() => ({
    first: roundedit.probe.firstPresentTime_ms, pageFrame: roundedit.probe.pageFrameTime_ms,
    res: performance.getEntriesByType('resource').map((r) => [r.name.split('/').pop(), Math.round(r.startTime), Math.round(r.responseEnd)]),
    nav: performance.getEntriesByType('navigation').map((n) => [Math.round(n.responseEnd), Math.round(n.domContentLoadedEventEnd)]),
    marks: performance.getEntriesByType('mark').map((m) => [m.name, Math.round(m.startTime)]),
  }));
  console.log(JSON.stringify(t));
  await context.close();
}
await browser.close(); server.close();
