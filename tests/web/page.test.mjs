// The web page in Debian's headless chromium, played by real touch events: the first start, the
// store across reloads, damage, a full quota and a second tab, offline play, updates, files that
// fail or arrive damaged, the loading and try-again pictures, refused query values, the exit
// prompt, a served customer, the hidden and the upright page, the page's requests, no make-believe
// adverts, and the restaurant drawn as the native screenshot draws it. (The sound's suspension
// while paused is not read here: the audio context lives out of the page's reach.)
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { readFileSync, mkdtempSync, writeFileSync, mkdirSync, copyFileSync, appendFileSync, statSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { servePage, pageDir, launchBrowser, openGame, waitRunning, frames, tapObject, until, phone, desktop } from './support.mjs';

const repo = new URL('../../', import.meta.url).pathname;
const nativeBuild = join(repo, process.env.SALADBAR_NATIVE_BUILD || 'build/web-bake');
const portrait = { width: 390, height: 844, deviceScaleFactor: 3, isMobile: true, hasTouch: true };
const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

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

const origins = [];  // every server a test started
function sameOrigin(url) {
  return [server, ...origins].some((s) => url.startsWith(s.origin + '/')) || url.startsWith('data:') || url.startsWith('blob:');
}

/// A server of its own for one test, with `answer` changing its replies (see servePage).
async function serveOwn(options) {
  const own = await servePage(options);
  origins.push(own);
  return own;
}

/// A page in a fresh context (or `context`) that collects its problems and console lines, as
/// openGame's do, but goes nowhere yet.
async function blankPage(context, viewport = phone) {
  const page = await (context || await browser.createBrowserContext()).newPage();
  page.problems = [];
  page.lines = [];
  page.on('pageerror', (error) => page.problems.push(String(error)));
  page.on('console', (message) => page.lines.push(message.text()));
  await page.setViewport(viewport);
  return page;
}

/// The console lines that contain `text`, once there are at least `count` of them.
async function linesWith(page, text, count = 1, timeout = 10000) {
  const deadline = Date.now() + timeout;
  for (;;) {
    const found = page.lines.filter((line) => line.includes(text));
    if (found.length >= count || Date.now() > deadline) return found;
    await sleep(50);
  }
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

/// Waits until the stored copy of prefs.txt matches `pattern`; returns it.
async function storedPrefs(page, pattern, timeout = 10000) {
  const deadline = Date.now() + timeout;
  for (;;) {
    const text = (await storedFiles(page))['/store/prefs.txt'] || '';
    if (pattern.test(text) || Date.now() > deadline) return text;
    await sleep(100);
  }
}

/// A change of the store after the privacy notice: the consent is declined from the main menu.
async function declineConsent(page) {
  await page.waitForFunction(() => saladbar.read('ShowPrivacy.active') === 'true', { timeout: 20000 });
  await tapObject(page, 'ShowPrivacy');
  await until(page, 'PrivacyBox.active', 'true');
  await tapObject(page, 'ConsentBtn');
  await until(page, 'consentPanel.active', 'true');
  await tapObject(page, 'Decline');
  await until(page, 'pref ConsentSet', '0');
}

/// After a pause, the game steps again, and no faster than the clock: the time away is not made up.
async function resumesWithoutCatchingUp(page) {
  const shownAt = await page.evaluate(() => saladbar.frames());
  const startedAt = Date.now();
  await frames(page, 10);
  const stepped = await page.evaluate(() => saladbar.frames()) - shownAt;
  const allowed = Math.ceil(((Date.now() - startedAt) / 1000) * 60) + 6;
  assert.ok(stepped <= allowed, `${stepped} steps in ${Date.now() - startedAt} ms: the time away was not made up`);
}

/// Puts decodePicture(base64 PNG) -> RGBA bytes into the page, where pictures are compared.
async function withDecoder(page) {
  await page.evaluate(() => {
    globalThis.decodePicture = async (data) => {
      const image = new Image();  // (the page's policy lets images, not fetches, read data: addresses)
      image.src = 'data:image/png;base64,' + data;
      await image.decode();
      const canvas = new OffscreenCanvas(image.width, image.height);
      const context = canvas.getContext('2d');
      context.drawImage(image, 0, 0);
      return context.getImageData(0, 0, image.width, image.height).data;
    };
  });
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
  await declineConsent(page);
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
  // The main file is written again from the backup at once, not at the next change.
  assert.match(await storedPrefs(page, /Privacy 1/), /Privacy 1/);
  await closeContext(page);
});

test('a second tab shows the progress and plays without writing the store', async () => {
  const context = await browser.createBrowserContext();
  const first = await openGame(browser, server.origin, { context });
  await tapObject(first, 'PrivacyOkay');
  const kept = await storedPrefs(first, /Privacy/);
  const second = await openGame(browser, server.origin, { context });
  assert.equal((await linesWith(second, 'open in another tab')).length, 1, second.lines.join('\n'));
  assert.ok(!first.lines.some((line) => line.includes('open in another tab')));
  assert.equal(await second.evaluate(() => saladbar.read('pref Privacy')), '1');
  assert.equal(await second.evaluate(() => saladbar.read('PrivacyBox.active')), 'false');
  await declineConsent(second);
  await sleep(500);
  assert.equal((await storedFiles(first))['/store/prefs.txt'], kept, 'the second tab wrote nothing');
  assert.deepEqual([...first.problems, ...second.problems], []);
  await context.close();
});

for (const [what, breakIt, line] of [
  ['without storage', () => Object.defineProperty(globalThis, 'indexedDB', { value: undefined }), 'progress will not be kept'],
  ['with a store that never opens', () => { IDBFactory.prototype.open = () => ({}); }, 'did not open in time'],
]) {
  test(`${what}, the game plays and says progress is not kept`, async () => {
    const page = await blankPage();
    await page.evaluateOnNewDocument(breakIt);
    await page.goto(`${server.origin}/index.html`);
    await waitRunning(page);
    assert.equal((await linesWith(page, line)).length, 1, page.lines.join('\n'));
    await tapObject(page, 'PrivacyOkay');
    await until(page, 'pref Privacy', '1');
    await closeContext(page);
  });
}

test('a save the browser aborts (a full quota) is one console line, and the next change saves', async () => {
  const page = await openGame(browser, server.origin, { viewport: desktop });
  // A full quota aborts a write's transaction as it commits. (Chromium's quota override reaches
  // neither this context nor the page's own view of its quota, so the abort is made here.)
  const setFull = (full) => page.evaluate((on) => {
    if (!IDBObjectStore.prototype.realPut) IDBObjectStore.prototype.realPut = IDBObjectStore.prototype.put;
    IDBObjectStore.prototype.put = on ? function (...args) {
      const request = this.realPut(...args);
      this.transaction.abort();
      return request;
    } : IDBObjectStore.prototype.realPut;
  }, full);
  await setFull(true);
  await tapObject(page, 'PrivacyOkay');
  await until(page, 'pref Privacy', '1');
  assert.ok((await linesWith(page, 'could not be saved')).length >= 1, page.lines.join('\n'));
  await sleep(500);
  assert.doesNotMatch((await storedFiles(page))['/store/prefs.txt'] || '', /Privacy/);
  const failed = page.lines.filter((l) => l.includes('could not be saved')).length;
  await setFull(false);
  await declineConsent(page);
  const stored = await storedPrefs(page, /ConsentSet/);
  assert.match(stored, /Privacy 1/);
  assert.match(stored, /ConsentSet 0/);
  assert.equal(page.lines.filter((l) => l.includes('could not be saved')).length, failed, 'the later saves went through');
  assert.ok(!page.lines.some((l) => l.includes('in flight')), page.lines.join('\n'));
  await closeContext(page);
});

test('a record the store cannot read is set aside with one line, and the store works again', async () => {
  const page = await openGame(browser, server.origin, { viewport: desktop });
  await tapObject(page, 'PrivacyOkay');
  await storedPrefs(page, /Privacy/);
  // A timestamp the file system cannot read as a date.
  await page.evaluate(() => new Promise((resolve) => {
    const open = indexedDB.open('/store');
    open.onsuccess = () => {
      const put = open.result.transaction('FILE_DATA', 'readwrite').objectStore('FILE_DATA')
        .put({ timestamp: 'yesterday', mode: 'file' }, '/store/notes.txt');
      put.onsuccess = () => { open.result.close(); resolve(); };
    };
  }));
  page.lines.length = 0;
  await page.reload();
  await waitRunning(page);
  assert.equal((await linesWith(page, 'set aside')).length, 1, page.lines.join('\n'));
  assert.equal(await page.evaluate(() => saladbar.read('pref Privacy')), '1');
  const left = await page.evaluate(() => new Promise((resolve) => {
    const open = indexedDB.open('/store');
    open.onsuccess = () => {
      const count = open.result.transaction('FILE_DATA').objectStore('FILE_DATA').count('/store/notes.txt');
      count.onsuccess = () => { open.result.close(); resolve(count.result); };
    };
  }));
  assert.equal(left, 0, 'the record is no longer in the store');
  await declineConsent(page);
  assert.match(await storedPrefs(page, /ConsentSet/), /ConsentSet 0/);
  await closeContext(page);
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

test('the page shows no make-believe advert unless ?ads= asks for one', async () => {
  // A first-time child chooses level 1: an interstitial on the way would cover the screen.
  for (const [query, shown] of [['?scene=1', 'false'], ['?scene=1&ads=succeed', 'true']]) {
    const page = await openGame(browser, server.origin, { query, viewport: phone });
    await frames(page, 90);
    await tapObject(page, 'Level1');
    if (shown === 'true') await until(page, 'AdInterstitial.active', 'true');
    else await frames(page, 480);
    assert.equal(await page.evaluate(() => saladbar.read('AdInterstitial.active')), shown, query);
    if (shown === 'false') assert.equal(await page.evaluate(() => saladbar.read('AdBanner.active')), 'false', query);
    await closeContext(page);
  }
});

// The first customer's salad, by the ingredients its recipe takes.
const recipes = { Salad1: ['ItemBtn1', 'ItemBtn3', 'ItemBtn8'], Salad2: ['ItemBtn2', 'ItemBtn11', 'ItemBtn4'] };

test('level 2: the dish a seated customer ordered is served and its coin counts', async () => {
  const page = await openGame(browser, server.origin, { query: '?level=2&seed=3', viewport: desktop });
  assert.equal(await page.evaluate(() => saladbar.read('scene')), '2');
  // The choice is kept at once, as the desktop keeps it: a reload would find it.
  assert.match(await storedPrefs(page, /ActiveLevel 2/), /ActiveLevel 2/, 'the store was written at the start');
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
  await sleep(1000);
  assert.ok(await page.evaluate(() => saladbar.frames()) - hiddenAt <= 1, 'no steps while hidden');
  await setHidden(false);
  await resumesWithoutCatchingUp(page);
  await closeContext(page);
});

test('upright, the turn picture covers the game and nothing steps; turned back, it resumes without catching up', async () => {
  const page = await openGame(browser, server.origin, { viewport: phone });
  await frames(page, 10);
  await page.setViewport(portrait);
  await page.waitForFunction(() => getComputedStyle(document.getElementById('turn')).display === 'flex');
  const turnedAt = await page.evaluate(() => saladbar.frames());
  await sleep(1000);
  assert.ok(await page.evaluate(() => saladbar.frames()) - turnedAt <= 1, 'no steps while upright');
  await page.setViewport(phone);
  await page.waitForFunction(() => getComputedStyle(document.getElementById('turn')).display === 'none');
  await resumesWithoutCatchingUp(page);
  await closeContext(page);
});

test('the restaurant with the rating prompt is drawn as the native screenshot draws it', async () => {
  const native = join(nativeBuild, 'saladbar');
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
  await withDecoder(page);
  const differ = await page.evaluate(async (a, b) => {
    const x = await decodePicture(a), y = await decodePicture(b);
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

test("the exit prompt's yes in a tab the game opened first plays on from the main menu", async () => {
  const page = await blankPage();
  // The game replaces the tab's blank first entry: there is nothing to go back to.
  await Promise.all([page.waitForNavigation(), page.evaluate((url) => location.replace(url), `${server.origin}/index.html`)]);
  await waitRunning(page);
  await tapObject(page, 'PrivacyOkay');
  await until(page, 'Play.active', 'true');
  assert.equal(await page.evaluate(() => history.length), 2, 'the game and its own entry, nothing before them');
  await page.goBack({ waitUntil: 'commit' }).catch(() => {});
  await until(page, 'ExitPopBg.active', 'true');
  await tapObject(page, 'YesButton');
  await until(page, 'ExitPopBg.active', 'false', 5000);
  await until(page, 'Play.active', 'true');
  await frames(page, 30);
  // And the back button still opens the prompt.
  await page.goBack({ waitUntil: 'commit' }).catch(() => {});
  await until(page, 'ExitPopBg.active', 'true');
  assert.match(page.url(), /index\.html$/);
  await closeContext(page);
});

test('a query value the game refuses is one console line, and the game starts as without it', async () => {
  for (const query of ['?level=999', '?level=-1', '?level=abc', '?level=', '?scene=9', '?ads=maybe']) {
    const page = await openGame(browser, server.origin, { query, viewport: desktop });
    const notes = await linesWith(page, 'plays on without');
    assert.equal(notes.length, 1, `${query}: ${page.lines.join('\n')}`);
    assert.equal(await page.evaluate(() => saladbar.read('scene')), '0', query);
    await closeContext(page);
  }
});

// How a file goes wrong on its way: an error, or a copy cut short as a dropped link leaves it.
const refused = (reply) => ({ ...reply, status: 503, body: Buffer.alloc(0) });
const cut = (reply) => ({ ...reply, body: reply.body.subarray(0, reply.body.length >> 1) });

for (const [what, fault] of [['answered with an error', refused], ['cut short', cut]]) {
  test(`a file ${what} is fetched again, and the offline copy never keeps a damaged one`, async () => {
    const file = '/assets/pages/0.png';
    let pageAsks = 0, workerAsks = 0;
    // The page asks under the build's name and fails twice; the worker asks without it and always fails.
    const host = await serveOwn({ answer: (path, query, reply) => {
      if (path !== file) return reply;
      if (query.get('build')) return ++pageAsks <= 2 ? fault(reply) : reply;
      workerAsks++;
      return fault(reply);
    } });
    try {
      const page = await openGame(browser, host.origin);
      assert.equal((await linesWith(page, file.slice(1), 2)).length, 2, page.lines.join('\n'));
      assert.equal(pageAsks, 3);
      // The worker registers after the first frame and asks once its install starts.
      for (const deadline = Date.now() + 30000; workerAsks === 0 && Date.now() < deadline;) await sleep(50);
      assert.ok(workerAsks > 0, 'the worker asked for the file');
      await page.waitForFunction(() => navigator.serviceWorker.getRegistration().then((r) => !r || (!r.installing && !r.active)),
        { timeout: 30000, polling: 200 });
      const cached = await page.evaluate((name) => caches.keys().then((names) => Promise.all(names.map((n) =>
        caches.open(n).then((c) => c.match(name)).then((hit) => (hit ? hit.arrayBuffer().then((b) => b.byteLength) : -1))))),
      file.slice(1));
      const whole = statSync(join(pageDir, file)).size;
      assert.ok(cached.every((size) => size === -1 || size === whole), `cached sizes ${cached} of ${whole}`);
      assert.equal(await page.evaluate(() => navigator.serviceWorker.controller), null);
      await closeContext(page);
    } finally {
      await host.close();
    }
  });
}

test('a file that keeps failing shows the try-again picture, and a tap tries again', async () => {
  let broken = true;
  const host = await serveOwn({ answer: (path, query, reply) => (path === '/saladbar.wasm' && broken ? refused(reply) : reply) });
  try {
    const page = await blankPage();
    await page.goto(`${host.origin}/index.html`);
    await page.waitForFunction(() => document.documentElement.classList.contains('stuck'), { timeout: 20000 });
    assert.equal(await page.$eval('#again', (e) => getComputedStyle(e).display), 'flex');
    assert.equal(await page.evaluate(() => globalThis.saladbar), undefined);
    broken = false;
    await page.touchscreen.tap(phone.width / 2, phone.height / 2);
    await waitRunning(page);
    assert.equal(await page.evaluate(() => document.documentElement.classList.contains('stuck')), false);
    await closeContext(page);
  } finally {
    await host.close();
  }
});

test('the loading picture is drawn within a second and stays until the first frame', async () => {
  let release;
  const held = new Promise((resolve) => { release = resolve; });
  const host = await serveOwn({ answer: (path, query, reply) => (path === '/saladbar.wasm' ? held.then(() => reply) : reply) });
  try {
    const page = await blankPage(undefined, { width: 640, height: 360, deviceScaleFactor: 1 });
    const startedAt = Date.now();
    await page.goto(`${host.origin}/index.html`, { waitUntil: 'domcontentloaded' });
    const shot = await page.screenshot({ encoding: 'base64' });
    const took = Date.now() - startedAt;
    assert.ok(took < 1000, `${took} ms to the first picture`);
    await withDecoder(page);
    const colours = await page.evaluate(async (data) => {
      const pixels = await decodePicture(data);
      const seen = new Set();
      for (let i = 0; i < pixels.length; i += 4) seen.add((pixels[i] << 16) | (pixels[i + 1] << 8) | pixels[i + 2]);
      return seen.size;
    }, shot);
    assert.ok(colours > 3, `${colours} colours: more than a flat page`);
    // The bytes of the start fill the bar while the game's code is held back; the offline copy waits.
    await page.waitForFunction(() => parseFloat(getComputedStyle(document.documentElement).getPropertyValue('--loaded')) > 0.1);
    assert.equal(await page.evaluate(() => navigator.serviceWorker.getRegistration().then((r) => r === undefined)), true);
    assert.equal(await page.$eval('#loading', (e) => getComputedStyle(e).display), 'flex');
    release();
    await waitRunning(page);
    await page.waitForFunction(() => getComputedStyle(document.getElementById('loading')).display === 'none');
    await closeContext(page);
  } finally {
    release();
    await host.close();
  }
});

test('an update reaches a returning player whole, though the host lets the browser keep .js for an hour', async () => {
  // Two builds: the second is the same game with one more line in its script.
  const dir = mkdtempSync(join(tmpdir(), 'saladbar-update-'));
  const game = join(repo, 'build/web-game');
  const next = join(dir, 'next-game');
  mkdirSync(next);
  copyFileSync(join(game, 'saladbar.wasm'), join(next, 'saladbar.wasm'));
  copyFileSync(join(game, 'saladbar.js'), join(next, 'saladbar.js'));
  appendFileSync(join(next, 'saladbar.js'), '\n// the next build\n');
  const layOut = (from, to) => execFileSync(join(repo, 'tools/web-page.sh'), [from, join(nativeBuild, 'assets'), to])
    .toString().trim();
  const first = layOut(game, join(dir, 'first')), second = layOut(next, join(dir, 'second'));
  // As a plain static host: no word on caching, except an hour for scripts.
  const host = await serveOwn({ root: join(dir, 'first') + '/', answer: (path, query, reply) => ({
    ...reply, headers: { 'Content-Type': reply.headers['Content-Type'], ...(path.endsWith('.js') ? { 'Cache-Control': 'max-age=3600' } : {}) },
  }) });
  try {
    const page = await openGame(browser, host.origin);
    assert.equal(await page.evaluate(() => saladbar.build), first);
    await page.waitForFunction(() => navigator.serviceWorker.controller !== null, { timeout: 30000 });
    host.root = join(dir, 'second') + '/';
    await page.reload();
    await waitRunning(page);
    await page.waitForFunction((name) => caches.keys().then((k) => k.length === 1 && k[0] === name),
      { timeout: 30000, polling: 200 }, 'saladbar-' + second);
    await page.reload();
    await waitRunning(page);
    const running = await page.evaluate(() => ({
      build: saladbar.build,
      page: new URL(document.querySelector('script[src]').src).searchParams.get('build'),
    }));
    assert.deepEqual(running, { build: second, page: second });
    const kept = await page.evaluate((name) => caches.open(name).then((c) => c.match('saladbar.js')).then((r) => r.text()),
      'saladbar-' + second);
    assert.equal(kept, readFileSync(join(dir, 'second', 'saladbar.js'), 'utf8'), 'the offline copy holds the new script');
    await closeContext(page);
  } finally {
    await host.close();
  }
});

test('every request the pages made was to their own origin', () => {
  assert.deepEqual(foreign, []);
});
