// The web page in the three browser engines a phone or tablet runs: Debian's chromium (headless),
// firefox-esr (over WebDriver BiDi, touch events on as on Android) and WebKitGTK (through its
// WebDriver); firefox and WebKitGTK draw on an Xvfb display this file starts and ends. Each plays
// the same cases: a served customer, progress across a reload, offline play after one visit,
// leaving and coming back by a new visit (WebKit keeps the left page frozen in its back/forward
// cache), and the browser's back opening the exit prompt.
//
// What an engine cannot do here, and what stands in for it:
// - WebKitGTK's driver sends pointer actions as mouse events, not touches: its cases tap with the
//   mouse. Its driver reports no uncaught page errors either, so only the other two check them.
// - Firefox's and WebKitGTK's windows here would go full screen at the first touch, growing the
//   viewport in the same frame as the touch ends, and that first tap is then sometimes lost: their
//   full screen is switched off, so they keep the phone's viewport as headless chromium does.
// - The network is cut by the test server dropping every connection (no engine's offline switch
//   is common to all three drivers); the browser still believes it is online.
// - Firefox draws about 24 frames a second here (software GL under Xvfb), and a touch that starts
//   and ends between two frames, as a driver's instant tap does, is lost: every engine's tap holds
//   the finger 150 ms, as a child's does.
//
// Run: `npm test` (with the other browser tests), or `node --test tests/web/engines.test.mjs`;
// SALADBAR_ENGINES=firefox,webkit picks engines. Needs build/web from tools/web.sh.
import { describe, test, before, after, afterEach } from 'node:test';
import assert from 'node:assert/strict';
import { servePage, startDisplay, openEngine, engineNames, phone, desktop } from './support.mjs';

const engines = (process.env.SALADBAR_ENGINES || engineNames.join(',')).split(',');
const cases = { timeout: 120000 };
let server, display;

before(async () => {
  server = await servePage();
  if (engines.some((name) => name !== 'chromium')) display = await startDisplay();
});

after(async () => {
  display?.close();
  await server?.close();
});

/// Waits until `fn(...args)` is true in the tab's page, asking every 50 ms.
async function waitFor(tab, fn, args = [], timeout = 20000, what = String(fn)) {
  for (const end = Date.now() + timeout; ;) {
    if (await tab.evaluate(fn, ...args).catch(() => false)) return;
    if (Date.now() > end) throw new Error(`waited ${timeout} ms for ${what}`);
    await new Promise((resolve) => setTimeout(resolve, 50));
  }
}

const read = (tab, target) => tab.evaluate((t) => saladbar.read(t), target);
const running = (tab, timeout) => waitFor(tab, () => Boolean(globalThis.saladbar && saladbar.frames() > 0), [], timeout,
  'the first game frame');
const until = (tab, target, value, timeout) => waitFor(tab, (t, v) => saladbar.read(t) === v, [target, value], timeout,
  `${target} = ${value}`);

async function frames(tab, count) {
  const start = await tab.evaluate(() => saladbar.frames());
  await waitFor(tab, (n) => saladbar.frames() >= n, [start + count], 30000, `${count} frames`);
}

async function tapObject(tab, name) {
  await waitFor(tab, (n) => saladbar.locate(n) !== null, [name], 20000, `${name} on the stage`);
  const spot = await tab.evaluate((n) => saladbar.locate(n), name);
  await tab.tap(spot[0], spot[1]);
}

/// In the page: whether the stored copy of the store (IndexedDB) holds `path` with `text` in it.
const holds = (path, text) => new Promise((resolve) => {
  const open = indexedDB.open('/store');
  open.onerror = () => resolve(false);
  open.onsuccess = () => {
    if (!open.result.objectStoreNames.contains('FILE_DATA')) { open.result.close(); resolve(false); return; }
    const get = open.result.transaction('FILE_DATA').objectStore('FILE_DATA').get(path);
    get.onsuccess = () => {
      open.result.close();
      resolve(Boolean(get.result && new TextDecoder().decode(get.result.contents).includes(text)));
    };
  };
});

/// The privacy notice confirmed by a tap, and written through to the stored copy.
async function confirmPrivacy(tab) {
  await until(tab, 'PrivacyBox.active', 'true');
  await tapObject(tab, 'PrivacyOkay');
  await until(tab, 'pref Privacy', '1');
  await waitFor(tab, holds, ['/store/prefs.txt', 'Privacy 1'], 10000, 'the choice in IndexedDB');
}

// The first customer's salad, by the ingredients its recipe takes.
const recipes = { Salad1: ['ItemBtn1', 'ItemBtn3', 'ItemBtn8'], Salad2: ['ItemBtn2', 'ItemBtn11', 'ItemBtn4'] };

for (const name of engines) {
  describe(name, () => {
    let engine;
    const tabs = [];
    const open = async (viewport = phone) => {
      const tab = await engine.tab(viewport);
      tabs.push(tab);
      return tab;
    };
    /// A fresh tab at the game, once it runs.
    const start = async (query = '', viewport = phone) => {
      const tab = await open(viewport);
      await tab.goto(`${server.origin}/index.html${query}`);
      await running(tab);
      return tab;
    };
    const done = async (tab) => {
      assert.deepEqual(tab.problems, [], 'no uncaught error or unhandled rejection');
      tabs.splice(tabs.indexOf(tab), 1);
      await tab.close();
    };

    before(async () => { engine = await openEngine(name, display?.display); });
    afterEach(async () => {  // what a failed case left open
      for (const tab of tabs.splice(0)) await tab.close().catch(() => {});
    });
    after(() => engine?.close());

    test('level 2: the dish a seated customer ordered is served and its coin counts', cases, async () => {
      const tab = await start('?level=2&seed=3', desktop);
      assert.equal(await read(tab, 'scene'), '2');
      await until(tab, 'LaterBtn.active', 'true');
      await tapObject(tab, 'LaterBtn');
      await until(tab, 'TargetBox.active', 'true');
      await frames(tab, 42);
      await tapObject(tab, 'ContinueBtn');
      await until(tab, 'P1/CustomersCount1.exists', 'true');
      const wanted = await read(tab, 'CustomersCount1.tag');
      assert.ok(recipes[wanted], `a recipe for ${wanted}`);
      const coins = await read(tab, 'Coins.text');
      for (const item of recipes[wanted]) {
        await tapObject(tab, item);
        await frames(tab, 3);
      }
      await tapObject(tab, 'CreatBtn');
      const dish = `CustomersCount1/Dish${wanted.slice('Salad'.length)}/#0`;
      await until(tab, `${dish}.exists`, 'true');
      await tapObject(tab, dish);
      await waitFor(tab, (before) => saladbar.read('Coins.text') !== before, [coins], 10000, 'a coin');
      assert.equal(await read(tab, 'HappyCount.text'), '1');
      await done(tab);
    });

    test('the privacy choice is kept across a reload', cases, async () => {
      const tab = await start();
      await confirmPrivacy(tab);
      await tab.reload();
      await running(tab);
      assert.equal(await read(tab, 'pref Privacy'), '1');
      assert.equal(await read(tab, 'PrivacyBox.active'), 'false');
      await done(tab);
    });

    test('after one visit the page loads and plays with the network cut', cases, async () => {
      const tab = await start();
      await waitFor(tab, () => navigator.serviceWorker.controller !== null, [], 30000, 'the service worker');
      const asked = server.requests.length;
      server.cut(true);
      try {
        await tab.reload();
        await running(tab);
        await frames(tab, 30);
        await confirmPrivacy(tab);
        // (Browsers ask on their own for the site's icon, and for the worker's script to look for
        // an update.)
        const own = new Set(['/favicon.ico', '/sw.js']);
        assert.deepEqual(server.requests.slice(asked).filter((path) => !own.has(path)), [],
          'nothing the page needs went to the network');
      } finally {
        server.cut(false);
      }
      await done(tab);
    });

    test('leaving after a save and coming back by a new visit starts the game with the choice kept', cases, async () => {
      const tab = await start();
      await confirmPrivacy(tab);
      await tab.goto(`${server.origin}/icon.svg`);  // the game's page may stay frozen behind it
      await tab.goto(`${server.origin}/index.html`);
      await running(tab, 30000);
      assert.equal(await read(tab, 'pref Privacy'), '1');
      assert.equal(await read(tab, 'PrivacyBox.active'), 'false');
      await done(tab);
    });

    test("the browser's back opens the exit prompt, and its yes goes back where the player came from", cases, async () => {
      const tab = await open();
      await tab.goto(`${server.origin}/icon.svg`);  // where the player came from
      await tab.goto(`${server.origin}/index.html`);
      await running(tab);
      await tapObject(tab, 'PrivacyOkay');  // the player's first gesture
      await until(tab, 'Play.active', 'true');
      await tab.back();
      await until(tab, 'ExitPopBg.active', 'true', 10000);
      await tapObject(tab, 'NoButton');
      await until(tab, 'ExitPopBg.active', 'false');
      await tab.back();
      await until(tab, 'ExitPopBg.active', 'true', 10000);
      await tapObject(tab, 'YesButton');
      await waitFor(tab, () => location.pathname.endsWith('/icon.svg'), [], 10000, 'the page before the game');
      await done(tab);
    });
  });
}
