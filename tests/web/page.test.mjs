// The web page in Debian's headless chromium, played by real touch events: the first start, the
// store across reloads and damage, offline play, a served customer, the hidden page, portrait,
// the page's requests, and the restaurant drawn as the native screenshot draws it.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { readFileSync, mkdtempSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { servePage, launchBrowser, openGame, waitRunning, frames, tapObject, until, phone, desktop } from './support.mjs';

let server, browser;
const foreign = [];  // every request any page made to another origin

before(async () => {
  server = await servePage();
  browser = await launchBrowser();
  browser.on('targetcreated', async (target) => {
    const page = await target.page().catch(() => null);
    if (page) page.on('request', (r) => { if (!sameOrigin(r.url())) foreign.push(r.url()); });
  });
});

after(async () => {
  await browser?.close();
  await server?.close();
});

function sameOrigin(url) {
  return url.startsWith(server.origin + '/') || url.startsWith('data:') || url.startsWith('blob:');
}

async function closeContext(page) {
  assert.deepEqual(page.problems, [], 'no uncaught error or unhandled rejection');
  await page.browserContext().close();
}

/// The stored copy of the store, as the page's IndexedDB holds it (path -> text).
function storedFiles(page) {
  return page.evaluate(() => new Promise((resolve, reject) => {
    const open = indexedDB.open('/store');
    open.onerror = () => reject(open.error);
    open.onsuccess = () => {
      const files = {};
      const cursor = open.result.transaction('FILE_DATA').objectStore('FILE_DATA').openCursor();
      cursor.onsuccess = () => {
        const c = cursor.result;
        if (!c) { open.result.close(); resolve(files); return; }
        if (c.value.contents) files[c.key] = new TextDecoder().decode(c.value.contents);
        c.continue();
      };
    };
  }));
}

test('the privacy notice is confirmed by touch and the choice survives a reload', async () => {
  const page = await openGame(browser, server.origin, { viewport: phone });
  assert.equal(await page.evaluate(() => saladbar.read('scene')), '0');
  await until(page, 'PrivacyBox.active', 'true');
  await tapObject(page, 'PrivacyOkay');
  await until(page, 'pref Privacy', '1');
  assert.equal(await page.evaluate(() => saladbar.read('PrivacyBox.active')), 'false');
  // Written through at once: the stored copy has it before any reload.
  await page.waitForFunction(() => true);
  const stored = await storedFiles(page);
  assert.match(stored['/store/prefs.txt'] || '', /Privacy/);
  await page.reload();
  await waitRunning(page);
  assert.equal(await page.evaluate(() => saladbar.read('pref Privacy')), '1');
  assert.equal(await page.evaluate(() => saladbar.read('PrivacyBox.active')), 'false');
  await closeContext(page);
});

test("the browser's back is the game's back key, and the exit prompt's yes leaves the page", async () => {
  const context = await browser.createBrowserContext();
  const page = await context.newPage();
  page.problems = [];
  page.on('pageerror', (error) => page.problems.push(String(error)));
  await page.setViewport(phone);
  await page.goto(`${server.origin}/icon.svg`);  // where the player came from
  await page.goto(`${server.origin}/index.html`);
  await waitRunning(page);
  await tapObject(page, 'PrivacyOkay');
  await until(page, 'Play.active', 'true');
  await page.goBack({ waitUntil: 'commit' }).catch(() => {});
  await until(page, 'ExitPopBg.active', 'true');
  await tapObject(page, 'NoButton');
  await until(page, 'ExitPopBg.active', 'false');
  await page.goBack({ waitUntil: 'commit' }).catch(() => {});
  await until(page, 'ExitPopBg.active', 'true');
  await tapObject(page, 'YesButton');
  await page.waitForFunction(() => location.pathname.endsWith('/icon.svg'), { timeout: 10000 });
  assert.deepEqual(page.problems, []);
  await context.close();
});

test('a damaged stored copy falls back to the backup with one console line', async () => {
  const page = await openGame(browser, server.origin, { viewport: desktop });
  await until(page, 'PrivacyBox.active', 'true');
  await tapObject(page, 'PrivacyOkay');
  await until(page, 'pref Privacy', '1');
  // A second save pushes the first one into the backup.
  await page.waitForFunction(() => saladbar.read('ShowPrivacy.active') === 'true', { timeout: 20000 });
  await tapObject(page, 'ShowPrivacy');
  await until(page, 'PrivacyBox.active', 'true');
  await tapObject(page, 'ConsentBtn');
  await until(page, 'consentPanel.active', 'true');
  await tapObject(page, 'Decline');
  await until(page, 'pref ConsentSet', '0');
  await page.waitForFunction(() => new Promise((resolve) => {
    const open = indexedDB.open('/store');
    open.onsuccess = () => {
      const get = open.result.transaction('FILE_DATA').objectStore('FILE_DATA').get('/store/prefs.txt.bak');
      get.onsuccess = () => { open.result.close(); resolve(Boolean(get.result)); };
    };
  }), { polling: 100, timeout: 10000 });
  const before = await storedFiles(page);
  assert.match(before['/store/prefs.txt.bak'], /Privacy/);
  // Damage the stored file: one changed digit, so the checksum no longer matches.
  await page.evaluate(() => new Promise((resolve) => {
    const open = indexedDB.open('/store');
    open.onsuccess = () => {
      const store = open.result.transaction('FILE_DATA', 'readwrite').objectStore('FILE_DATA');
      const get = store.get('/store/prefs.txt');
      get.onsuccess = () => {
        const entry = get.result;
        const text = new TextDecoder().decode(entry.contents).replace('Privacy 1', 'Privacy 7');
        entry.contents = new TextEncoder().encode(text);
        store.put(entry, '/store/prefs.txt').onsuccess = () => { open.result.close(); resolve(); };
      };
    };
  }));
  page.lines.length = 0;
  await page.reload();
  await waitRunning(page);
  // One line for the fallback; the first save after it may add one saying where the damaged copy went.
  const notes = page.lines.filter((line) => line.includes('using the backup'));
  assert.equal(notes.length, 1, notes.join('\n'));
  assert.equal(await page.evaluate(() => saladbar.read('pref Privacy')), '1');
  await closeContext(page);
});

test('without storage, and in a second tab, the game plays and says progress is not kept', async () => {
  const context = await browser.createBrowserContext();
  const first = await openGame(browser, server.origin, { context });
  const second = await openGame(browser, server.origin, { context });
  assert.ok(second.lines.some((line) => line.includes('open in another tab')), second.lines.join('\n'));
  assert.ok(!first.lines.some((line) => line.includes('open in another tab')));
  const bare = await context.newPage();
  bare.problems = [];
  bare.lines = [];
  bare.on('pageerror', (error) => bare.problems.push(String(error)));
  bare.on('console', (message) => bare.lines.push(message.text()));
  await bare.evaluateOnNewDocument(() => Object.defineProperty(globalThis, 'indexedDB', { value: undefined }));
  await first.close();
  await second.close();
  await bare.goto(`${server.origin}/index.html`);
  await waitRunning(bare);
  assert.ok(bare.lines.some((line) => line.includes('progress will not be kept')), bare.lines.join('\n'));
  await tapObject(bare, 'PrivacyOkay');
  await until(bare, 'pref Privacy', '1');
  assert.deepEqual([...first.problems, ...second.problems], []);
  await closeContext(bare);
});

test('after one visit the page loads and plays with the network cut', async () => {
  const page = await openGame(browser, server.origin, { viewport: phone });
  await page.evaluate(() => navigator.serviceWorker.ready.then(() => undefined));
  await page.waitForFunction(() => navigator.serviceWorker.controller !== null, { timeout: 30000 });
  const asked = server.requests.length;
  await page.setOfflineMode(true);
  await page.reload();
  await waitRunning(page);
  await frames(page, 30);
  assert.deepEqual(server.requests.slice(asked), [], 'nothing reached the server');
  assert.equal(await page.evaluate(() => saladbar.read('scene')), '0');
  await tapObject(page, 'PrivacyOkay');
  await until(page, 'pref Privacy', '1');
  await page.setOfflineMode(false);
  await closeContext(page);
});

// The first customer's salad, by the ingredients its recipe takes.
const recipes = { Salad1: ['ItemBtn1', 'ItemBtn3', 'ItemBtn8'], Salad2: ['ItemBtn2', 'ItemBtn11', 'ItemBtn4'] };

test('level 2: the dish a seated customer ordered is served and its coin counts', async () => {
  const page = await openGame(browser, server.origin, { query: '?level=2&seed=3', viewport: desktop });
  assert.equal(await page.evaluate(() => saladbar.read('scene')), '2');
  // A new player is first asked for a rating.
  await until(page, 'LaterBtn.active', 'true');
  await tapObject(page, 'LaterBtn');
  await until(page, 'TargetBox.active', 'true');
  await frames(page, 42);
  await tapObject(page, 'ContinueBtn');
  await until(page, 'P1/CustomersCount1.exists', 'true');
  const wanted = await page.evaluate(() => saladbar.read('CustomersCount1.tag'));
  assert.ok(recipes[wanted], `a recipe for ${wanted}`);
  const coins = await page.evaluate(() => saladbar.read('Coins.text'));
  for (const item of recipes[wanted]) {
    await tapObject(page, item);
    await frames(page, 3);
  }
  await tapObject(page, 'CreatBtn');
  const dish = 'Dish' + wanted.slice('Salad'.length);
  await until(page, `CustomersCount1/${dish}/#0.exists`, 'true', 20000);
  await tapObject(page, `CustomersCount1/${dish}/#0`);
  await page.waitForFunction((before) => saladbar.read('Coins.text') !== before, { timeout: 10000 }, coins);
  assert.equal(await page.evaluate(() => saladbar.read('HappyCount.text')), '1');
  await closeContext(page);
});

test('a hidden page steps no frame and the shown page resumes without catching up', async () => {
  const page = await openGame(browser, server.origin, { viewport: phone });
  const setHidden = (hidden) => page.evaluate((h) => {
    Object.defineProperty(document, 'visibilityState', { configurable: true, get: () => (h ? 'hidden' : 'visible') });
    document.dispatchEvent(new Event('visibilitychange'));
  }, hidden);
  await frames(page, 10);
  await setHidden(true);
  const hiddenAt = await page.evaluate(() => saladbar.frames());
  await new Promise((resolve) => setTimeout(resolve, 1000));
  assert.ok(await page.evaluate(() => saladbar.frames()) - hiddenAt <= 1, 'no steps while hidden');
  await setHidden(false);
  const shownAt = await page.evaluate(() => saladbar.frames());
  const startedAt = Date.now();
  await frames(page, 10);
  const stepped = await page.evaluate(() => saladbar.frames()) - shownAt;
  const allowed = Math.ceil(((Date.now() - startedAt) / 1000) * 60) + 6;
  assert.ok(stepped <= allowed, `${stepped} steps in ${Date.now() - startedAt} ms: the hidden second was not made up`);
  await closeContext(page);
});

test('portrait shows the turn picture', async () => {
  const page = await openGame(browser, server.origin, { viewport: { width: 390, height: 844, deviceScaleFactor: 3, isMobile: true, hasTouch: true } });
  assert.equal(await page.$eval('#turn', (e) => getComputedStyle(e).display), 'flex');
  await page.setViewport(phone);
  await page.waitForFunction(() => getComputedStyle(document.getElementById('turn')).display === 'none');
  await closeContext(page);
});

test('the restaurant with the rating prompt is drawn as the native screenshot draws it', async () => {
  const native = new URL(`../../${process.env.SALADBAR_NATIVE_BUILD || 'build/web-bake'}/saladbar`, import.meta.url).pathname;
  const dir = mkdtempSync(join(tmpdir(), 'saladbar-web-'));
  const script = join(dir, 'target.play');
  writeFileSync(script, 'wait 1.5\n');
  execFileSync(native, ['--screenshot', join(dir, 'native.png'), '--level', '2', '--seed', '3', '--size', '1280x720',
    '--script', script], { stdio: 'inherit' });
  const page = await openGame(browser, server.origin, { query: '?level=2&seed=3', viewport: desktop });
  await page.waitForFunction(() => saladbar.frames() >= 90, { polling: 'raf' });
  const web = await page.screenshot({ encoding: 'base64' });
  if (process.env.SALADBAR_SHOTS) writeFileSync(join(process.env.SALADBAR_SHOTS, 'web.png'), Buffer.from(web, 'base64'));
  const nativePng = readFileSync(join(dir, 'native.png')).toString('base64');
  // Both pictures compared in the page itself: the share of pixels that differ by more than a
  // small step in any channel.
  const differ = await page.evaluate(async (a, b) => {
    const pixels = async (data) => {
      const image = new Image();  // (the page's policy lets images, not fetches, read data: addresses)
      image.src = 'data:image/png;base64,' + data;
      await image.decode();
      const canvas = new OffscreenCanvas(image.width, image.height);
      const context = canvas.getContext('2d');
      context.drawImage(image, 0, 0);
      return context.getImageData(0, 0, image.width, image.height).data;
    };
    const x = await pixels(a), y = await pixels(b);
    if (x.length !== y.length) return 1;
    let off = 0;
    for (let i = 0; i < x.length; i += 4) {
      if (Math.abs(x[i] - y[i]) > 24 || Math.abs(x[i + 1] - y[i + 1]) > 24 || Math.abs(x[i + 2] - y[i + 2]) > 24) off++;
    }
    return off / (x.length / 4);
  }, web, nativePng);
  console.log(`web and native screenshots: ${(differ * 100).toFixed(2)}% of the pixels differ`);
  assert.ok(differ < 0.05, `${(differ * 100).toFixed(2)}% of the pixels differ`);
  await closeContext(page);
});

test('every request the pages made was to their own origin', () => {
  assert.deepEqual(foreign, []);
});
