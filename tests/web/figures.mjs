// The web page's figures, by hand (not a test): `node tests/web/figures.mjs` after tools/web.sh.
// Prints the first game frame after navigation (best and median of five fresh visits, phone
// viewport), the game steps per wall second in a busy restaurant (level 20, every seat taken,
// for ten seconds) and the size of the .wasm as the server sends it, gzipped.
import { readFileSync } from 'node:fs';
import { gzipSync } from 'node:zlib';
import { servePage, launchBrowser, openGame, tapObject, until, phone, desktop, pageDir } from './support.mjs';

const server = await servePage();
const browser = await launchBrowser();
try {
  const firsts = [];
  for (let i = 0; i < 5; i++) {
    const context = await browser.createBrowserContext();
    const page = await context.newPage();
    await page.setViewport(phone);
    await page.goto(`${server.origin}/index.html?level=2&seed=3`);
    await page.waitForFunction(() => globalThis.saladbar && saladbar.frames() > 0, { polling: 'raf' });
    firsts.push(await page.evaluate(() => performance.now()));
    await context.close();
  }
  firsts.sort((a, b) => a - b);
  console.log(`first game frame after navigation: best ${firsts[0].toFixed(0)} ms, median ${firsts[2].toFixed(0)} ms`);

  const viewport = process.env.VIEWPORT === 'desktop' ? desktop : phone;
  const page = await openGame(browser, server.origin, { query: '?level=20&seed=9', viewport });
  await until(page, 'LaterBtn.active', 'true');
  await tapObject(page, 'LaterBtn');
  await until(page, 'TargetBox.active', 'true');
  await new Promise((resolve) => setTimeout(resolve, 800));
  await tapObject(page, 'ContinueBtn');
  await until(page, 'P4/CustomersCount4.exists', 'true', 30000);
  const from = await page.evaluate(() => [saladbar.frames(), performance.now()]);
  await new Promise((resolve) => setTimeout(resolve, 10000));
  const to = await page.evaluate(() => [saladbar.frames(), performance.now()]);
  const objects = await page.evaluate(() => saladbar.read('count name CustomersCount1'));
  console.log(`busy restaurant (level 20, four seated): ${((to[0] - from[0]) / ((to[1] - from[1]) / 1000)).toFixed(1)} steps/s` +
    ` (customer 1 present: ${objects})`);
  await page.browserContext().close();
} finally {
  await browser.close();
  await server.close();
}
const wasm = readFileSync(pageDir + 'saladbar.wasm');
console.log(`saladbar.wasm: ${wasm.length} bytes, ${gzipSync(wasm, { level: 9 }).length} gzipped`);
