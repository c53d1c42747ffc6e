// What every browser test needs: the page from build/web/ served on this machine's loopback
// (gzip where the browser takes it, as a phone's server would), and Debian's chromium, headless,
// driven by puppeteer-core. Nothing here reaches beyond 127.0.0.1.
import { createServer } from 'node:http';
import { readFile, stat } from 'node:fs/promises';
import { extname, join, normalize } from 'node:path';
import { gzipSync } from 'node:zlib';
import { fileURLToPath } from 'node:url';
import puppeteer from 'puppeteer-core';

export const pageDir = fileURLToPath(new URL('../../build/web/', import.meta.url));
const types = {
  '.html': 'text/html', '.js': 'text/javascript', '.wasm': 'application/wasm', '.json': 'application/json',
  '.webmanifest': 'application/manifest+json', '.svg': 'image/svg+xml', '.png': 'image/png',
  '.wav': 'audio/wav', '.otf': 'font/otf', '.ttf': 'font/ttf',
};
const packable = new Set(['.html', '.js', '.wasm', '.json', '.webmanifest', '.svg', '.wav']);

/// Serves the page; `requests` lists every path asked for. `root` (changeable) is the folder served;
/// `answer(path, query, reply)` may change a reply ({status, body, headers}) before it goes, or
/// return a promise of it.
export async function servePage({ root = pageDir, answer = (path, query, reply) => reply } = {}) {
  const requests = [];
  const packed = new Map();  // each file compressed once, as a server with packed copies would
  const server = createServer(async (req, res) => {
    const path = decodeURIComponent(req.url.split('?')[0]);
    requests.push(path);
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
  const served = { root, origin, requests, close: () => new Promise((resolve) => server.close(resolve)) };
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
