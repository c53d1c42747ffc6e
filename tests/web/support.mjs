// What every browser test needs: the page from build/web/ served on this machine's loopback
// (gzip where the browser takes it, as a phone's server would), and Debian's chromium, headless,
// driven by puppeteer-core. For the other engines: an X display of its own (Xvfb), Debian's
// firefox-esr driven by puppeteer-core over WebDriver BiDi, and WebKitGTK through its WebDriver
// (webdriver.mjs); `openEngine` gives all three one small interface of tabs. Nothing here reaches
// beyond 127.0.0.1.
import { createServer } from 'node:http';
import { spawn } from 'node:child_process';
import { readFile, stat } from 'node:fs/promises';
import { extname, join, normalize } from 'node:path';
import { gzipSync } from 'node:zlib';
import { fileURLToPath } from 'node:url';
import puppeteer from 'puppeteer-core';
import { WebDriverSession, startWebKitDriver } from './webdriver.mjs';

export const pageDir = fileURLToPath(new URL('../../build/web/', import.meta.url));
const types = {
  '.html': 'text/html', '.js': 'text/javascript', '.wasm': 'application/wasm', '.json': 'application/json',
  '.webmanifest': 'application/manifest+json', '.svg': 'image/svg+xml', '.png': 'image/png',
  '.wav': 'audio/wav', '.otf': 'font/otf', '.ttf': 'font/ttf',
};
const packable = new Set(['.html', '.js', '.wasm', '.json', '.webmanifest', '.svg', '.wav']);

/// Serves the page; `requests` lists every path asked for. `root` (changeable) is the folder served;
/// `answer(path, query, reply)` may change a reply ({status, body, headers}) before it goes, or
/// return a promise of it. `cut(true)` drops every connection as it comes (the network is gone),
/// `cut(false)` serves again.
export async function servePage({ root = pageDir, answer = (path, query, reply) => reply } = {}) {
  const requests = [];
  const packed = new Map();  // each file compressed once, as a server with packed copies would
  let cutOff = false;
  const server = createServer(async (req, res) => {
    const path = decodeURIComponent(req.url.split('?')[0]);
    requests.push(path);
    if (cutOff) { req.socket.destroy(); return; }
    const dir = served.root;
    const file = normalize(join(dir, path.endsWith('/') ? path + 'index.html' : path));
    if (!file.startsWith(dir)) { res.writeHead(403).end(); return; }
    try {
      if (!(await stat(file)).isFile()) throw new Error('not a file');
      const reply = await answer(path, new URLSearchParams(req.url.split('?')[1] || ''), {
        status: 200, body: await readFile(file),
        headers: { 'Content-Type': types[extname(file)] || 'application/octet-stream', 'Cache-Control': 'no-cache' },
      });
      let body = reply.body;
      const headers = reply.headers;
      if (reply.status !== 200) { res.writeHead(reply.status, headers).end(body); return; }
      if (packable.has(extname(file)) && /\bgzip\b/.test(req.headers['accept-encoding'] || '')) {
        const key = file + ':' + body.length;
        if (!packed.has(key)) packed.set(key, gzipSync(body, { level: 6 }));
        body = packed.get(key);
        headers['Content-Encoding'] = 'gzip';
      }
      res.writeHead(200, headers).end(body);
    } catch {
      res.writeHead(404).end();
    }
  });
  await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
  const origin = `http://127.0.0.1:${server.address().port}`;
  const served = {
    root, origin, requests,
    cut: (off) => { cutOff = off; server.closeIdleConnections(); },
    close: () => new Promise((resolve) => { server.closeAllConnections(); server.close(resolve); }),
  };
  return served;
}

export const phone = { width: 844, height: 390, deviceScaleFactor: 3, isMobile: true, hasTouch: true, isLandscape: true };
export const desktop = { width: 1280, height: 720, deviceScaleFactor: 1, hasTouch: true };

export async function launchBrowser() {
  const args = ['--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--autoplay-policy=no-user-gesture-required',
    '--no-first-run', '--disable-background-networking', '--disable-component-update', '--disable-dev-shm-usage'];
  if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');  // chromium refuses root otherwise
  return puppeteer.launch({ executablePath: process.env.CHROMIUM || '/usr/bin/chromium', headless: true, args });
}

/// Opens the page (with `query`) in a fresh context of `browser` at `viewport`; `page.problems`
/// collects every uncaught error and unhandled rejection, `page.lines` every console line.
export async function openGame(browser, origin, { query = '', viewport = phone, context } = {}) {
  const ctx = context || await browser.createBrowserContext();
  const page = await ctx.newPage();
  page.problems = [];
  page.lines = [];
  page.on('pageerror', (error) => page.problems.push(String(error)));
  page.on('console', (message) => page.lines.push(message.text()));
  await page.setViewport(viewport);
  await page.goto(`${origin}/index.html${query}`);
  await waitRunning(page);
  return page;
}

export async function waitRunning(page, timeout = 20000) {
  await page.waitForFunction(() => globalThis.saladbar && globalThis.saladbar.frames() > 0, { timeout });
}

/// Game frames pass: waits until `count` more have been stepped.
export async function frames(page, count) {
  const start = await page.evaluate(() => saladbar.frames());
  await page.waitForFunction((n) => saladbar.frames() >= n, { timeout: 30000, polling: 16 }, start + count);
}

export async function tapObject(page, name) {
  const spot = await page.waitForFunction((n) => saladbar.locate(n), { timeout: 20000 }, name).then((h) => h.jsonValue());
  await page.touchscreen.tap(spot[0], spot[1]);
  return spot;
}

export async function until(page, target, value, timeout = 20000) {
  await page.waitForFunction((t, v) => saladbar.read(t) === v, { timeout, polling: 50 }, target, value);
}

/// An X server of its own for the browsers that draw only on a display (firefox's WebGL needs one
/// here, WebKitGTK always does); `close()` ends it.
export async function startDisplay() {
  const child = spawn('Xvfb', ['-displayfd', '3', '-screen', '0', '1280x800x24', '-nolisten', 'tcp'],
    { stdio: ['ignore', 'ignore', 'ignore', 'pipe'] });
  const display = await new Promise((resolve, reject) => {
    let text = '';
    child.stdio[3].on('data', (data) => {
      text += data;
      if (text.includes('\n')) resolve(':' + text.trim());
    });
    child.once('error', reject);
    child.once('exit', () => reject(new Error('Xvfb did not start')));
  });
  return { display, pid: child.pid, close: () => { child.kill(); } };
}

// Touch events as on Android (firefox's desktop build has them off without a touch screen). Full
// screen off: the window would grow to the whole display at the first touch, so the tab keeps
// the viewport it was given, as headless chromium's does.
const firefoxPrefs = {
  'dom.w3c_touch_events.enabled': 1, 'dom.w3c_touch_events.legacy_apis.enabled': true,
  'full-screen-api.enabled': false, 'media.autoplay.default': 0,
};

/// Debian's firefox-esr on `display`, driven over WebDriver BiDi. It runs with a window on the
/// X display rather than headless: headless firefox finds no GL driver here, so no WebGL.
export function launchFirefox(display) {
  return puppeteer.launch({
    browser: 'firefox', protocol: 'webDriverBiDi', headless: false, extraPrefsFirefox: firefoxPrefs,
    executablePath: process.env.FIREFOX || '/usr/bin/firefox-esr', env: { ...process.env, DISPLAY: display },
  });
}

const hold = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

/// A tab of puppeteer's (chromium or firefox) in a context of its own, behind the engines' interface.
class PuppeteerTab {
  static async open(browser, viewport) {
    const context = await browser.createBrowserContext();
    const page = await context.newPage();
    const tab = new PuppeteerTab(page);
    page.on('pageerror', (error) => tab.problems.push(String(error)));
    page.on('console', (message) => tab.lines.push(message.text()));
    await page.setViewport(viewport);
    return tab;
  }

  constructor(page) {
    this.page = page;
    this.problems = [];
    this.lines = [];
  }

  goto(url) { return this.page.goto(url); }
  reload() { return this.page.reload(); }
  // The browser's back; the game's own entries navigate within the document, so no load is awaited.
  back() { return this.page.goBack({ timeout: 3000 }).catch(() => {}); }
  evaluate(fn, ...args) { return this.page.evaluate(fn, ...args); }
  // A finger held for a few frames (at 24 frames a second, as firefox draws here), as a child's tap is.
  async tap(x, y) {
    await this.page.touchscreen.touchStart(x, y);
    await hold(150);
    await this.page.touchscreen.touchEnd();
  }

  close() { return this.page.browserContext().close(); }
}

/// A WebKitGTK browser of its own (one WebDriver session), behind the engines' interface. Its
/// driver's pointer actions come to the page as mouse events, not touches; uncaught errors are
/// not reported by the driver, so `problems` stays empty. Full screen off, as for firefox.
class WebKitTab {
  static async open(driver, viewport) {
    const session = await WebDriverSession.start(driver.url, {
      'webkitgtk:browserOptions': {
        binary: process.env.WEBKIT_BROWSER || '/usr/lib/x86_64-linux-gnu/webkit2gtk-4.1/MiniBrowser',
        args: ['--automation', '--enable-fullscreen=false'],
      },
      timeouts: { pageLoad: 30000, script: 30000 },
    });
    const tab = new WebKitTab(session);
    await session.setWindowSize(viewport.width, viewport.height);
    return tab;
  }

  constructor(session) {
    this.session = session;
    this.problems = [];
    this.lines = [];
  }

  goto(url) { return this.session.navigate(url); }
  reload() { return this.session.refresh(); }
  back() { return this.session.back().catch(() => {}); }
  evaluate(fn, ...args) { return this.session.execute(fn, args); }
  tap(x, y) { return this.session.press(x, y); }
  close() { return this.session.close(); }
}

export const engineNames = ['chromium', 'firefox', 'webkit'];

/// One engine's browser: `tab(viewport)` opens a fresh tab (its own profile, as a first visit
/// has) with goto, reload, back, evaluate, tap, close, and `problems` (uncaught errors).
export async function openEngine(name, display) {
  if (name === 'chromium') {
    const browser = await launchBrowser();
    return { tab: (viewport) => PuppeteerTab.open(browser, viewport), close: () => browser.close() };
  }
  if (name === 'firefox') {
    const browser = await launchFirefox(display);
    return { tab: (viewport) => PuppeteerTab.open(browser, viewport), close: () => browser.close() };
  }
  if (name === 'webkit') {
    const driver = await startWebKitDriver(display);
    return { tab: (viewport) => WebKitTab.open(driver, viewport), close: () => driver.close() };
  }
  throw new Error(`no browser engine called ${name} (${engineNames.join(', ')})`);
}
