// The web page's figures, by hand (not a test): `node tests/web/figures.mjs` after tools/web.sh.
// Each visit is Debian's chromium with a fresh profile, at a phone's landscape viewport, opening
// http://127.0.0.1:PORT/ of a plain `python3 -m http.server -d build/web` behind the shaping proxy
// (tools/shaping-proxy.mjs: the browser's own network emulation does not slow the page's fetch()).
// Timed figures are medians of `--runs` visits (5 by default). It prints:
//   - first game frame of a first visit (performance.now() when saladbar.frames() first counts),
//     at 9 Mbit/s with 60 ms round trips and at 1.6 Mbit/s with 150 ms;
//   - the first paint that is not one flat colour (screencast frames: more than 1% of the pixels
//     away from the first pixel's colour), after navigation;
//   - the bytes the proxy carried to the browser by the first game frame;
//   - the first game frame of a repeat visit in the same profile once the service worker controls
//     the page (9 Mbit/s, 60 ms);
//   - build/web on disk without its .gz/.br copies, and saladbar.wasm gzipped (-9);
//   - page memory after 60 s of play at level 2 (wasm memory plus the backing stores of every JS
//     ArrayBuffer, after a garbage collection), unshaped;
//   - game steps per wall second in a busy restaurant (level 20, every seat taken, ten seconds).
// Options: --runs N, --only first,memory,sizes,busy (default all), --slow-runs N (the 1.6 Mbit/s
// visits take about two minutes each today).
import { readFileSync, readdirSync, statSync } from 'node:fs';
import { join } from 'node:path';
import { gzipSync, inflateSync } from 'node:zlib';
import { launchBrowser, openGame, tapObject, until, phone, pageDir } from './support.mjs';
import { startShapingProxy, startStaticServer } from '../../tools/shaping-proxy.mjs';

const args = process.argv.slice(2);
const option = (name, fallback) => (args.includes('--' + name) ? args[args.indexOf('--' + name) + 1] : fallback);
const runs = Number(option('runs', '5'));
const slowRuns = Number(option('slow-runs', String(runs)));
const only = new Set(option('only', 'first,memory,sizes,busy').split(','));
const median = (values) => [...values].sort((a, b) => a - b)[Math.floor((values.length - 1) / 2)];
const seconds = (ms) => `${(ms / 1000).toFixed(2)} s`;
const mb = (bytes) => `${(bytes / 1e6).toFixed(2)} MB (${(bytes / 1048576).toFixed(2)} MiB)`;

/// The RGBA pixels of a PNG as chromium writes them (8 bits a channel, RGB or RGBA, not interlaced).
function pngPixels(png) {
  const width = png.readUInt32BE(16), height = png.readUInt32BE(20), type = png[25];
  if (png[24] !== 8 || (type !== 2 && type !== 6) || png[28] !== 0) throw new Error('figures: unexpected PNG kind');
  const channels = type === 6 ? 4 : 3, stride = width * channels;
  const parts = [];
  for (let at = 8; at < png.length;) {
    const length = png.readUInt32BE(at), kind = png.toString('latin1', at + 4, at + 8);
    if (kind === 'IDAT') parts.push(png.subarray(at + 8, at + 8 + length));
    at += 12 + length;
  }
  const raw = inflateSync(Buffer.concat(parts));
  const out = Buffer.alloc(height * stride);
  for (let y = 0; y < height; y++) {
    const filter = raw[y * (stride + 1)], row = raw.subarray(y * (stride + 1) + 1, (y + 1) * (stride + 1));
    for (let x = 0; x < stride; x++) {
      const a = x >= channels ? out[y * stride + x - channels] : 0, b = y ? out[(y - 1) * stride + x] : 0;
      const c = x >= channels && y ? out[(y - 1) * stride + x - channels] : 0;
      const p = a + b - c, pa = Math.abs(p - a), pb = Math.abs(p - b), pc = Math.abs(p - c);
      const predicted = [0, a, b, (a + b) >> 1, pa <= pb && pa <= pc ? a : pb <= pc ? b : c][filter];
      out[y * stride + x] = (row[x] + predicted) & 255;
    }
  }
  return { channels, data: out };
}

function flat(png) {
  const { channels, data } = pngPixels(png);
  let off = 0;
  for (let i = 0; i < data.length; i += channels) {
    if (Math.abs(data[i] - data[0]) > 8 || Math.abs(data[i + 1] - data[1]) > 8 || Math.abs(data[i + 2] - data[2]) > 8) off++;
  }
  return off / (data.length / channels) <= 0.01;
}

/// Records, in the page, when the first game frame counted (performance.now()).
const watchFirstFrame = () => {
  const look = () => {
    if (globalThis.saladbar && saladbar.frames() > 0) globalThis.firstGameFrame = performance.now();
    else requestAnimationFrame(look);
  };
  requestAnimationFrame(look);
};

/// Waits for `condition` in the page by asking it every 100 ms (a slow link takes minutes, longer
/// than one protocol call may).
async function poll(page, condition, timeout = 600000) {
  for (const until = Date.now() + timeout; !(await page.evaluate(condition));) {
    if (Date.now() > until) throw new Error('figures: the page never got there: ' + condition);
    await new Promise((resolve) => setTimeout(resolve, 100));
  }
}

async function visit(page, origin) {
  const paints = [];
  const cdp = await page.createCDPSession();
  cdp.on('Page.screencastFrame', (frame) => {
    paints.push({ at: frame.metadata.timestamp * 1000, png: frame.data });
    cdp.send('Page.screencastFrameAck', { sessionId: frame.sessionId }).catch(() => {});
  });
  await cdp.send('Page.startScreencast', { format: 'png', everyNthFrame: 1 });
  await page.goto(`${origin}/`, { waitUntil: 'domcontentloaded', timeout: 0 });
  await poll(page, () => globalThis.firstGameFrame !== undefined);
  const [origin0, first] = await page.evaluate(() => [performance.timeOrigin, globalThis.firstGameFrame]);
  await new Promise((resolve) => setTimeout(resolve, 500));  // the first frame's own paint
  await cdp.send('Page.stopScreencast').catch(() => {});
  await cdp.detach();
  const painted = paints.find((p) => !flat(Buffer.from(p.png, 'base64')));
  return { first, firstAt: origin0 + first, paint: painted ? painted.at - origin0 : NaN };
}

async function firstVisits(host, mbit, rttMs, count, repeat) {
  const proxy = await startShapingProxy({ upstream: host.port, mbit, rttMs });
  const firsts = [], paints = [], bytes = [], repeats = [];
  try {
    for (let i = 0; i < count; i++) {
      const browser = await launchBrowser();  // a fresh profile each time
      try {
        const page = await browser.newPage();
        await page.setViewport(phone);
        await page.evaluateOnNewDocument(watchFirstFrame);
        const from = proxy.bytesDown();
        const seen = await visit(page, proxy.origin);
        firsts.push(seen.first);
        paints.push(seen.paint);
        bytes.push(proxy.bytesDownBy(seen.firstAt) - from);
        if (repeat) {
          await poll(page, () => navigator.serviceWorker.controller !== null);
          // The worker's own install fetches finish before the repeat visit starts.
          await page.evaluate(() => navigator.serviceWorker.ready.then(() => undefined));
          repeats.push((await visit(page, proxy.origin)).first);
        }
      } finally {
        await browser.close();
      }
      console.error(`  ${mbit} Mbit/s run ${i + 1}: first frame ${seconds(firsts.at(-1))}, paint ${seconds(paints.at(-1))}` +
        `, ${bytes.at(-1)} bytes${repeat ? `, repeat ${seconds(repeats.at(-1))}` : ''}`);
    }
  } finally {
    await proxy.close();
  }
  const link = `${mbit} Mbit/s, ${rttMs} ms round trip`;
  console.log(`first game frame, first visit, ${link}: median ${seconds(median(firsts))} (${firsts.map(seconds).join(', ')})`);
  console.log(`first non-flat paint after navigation, ${link}: median ${seconds(median(paints))}`);
  console.log(`bytes fetched before the first frame, ${link}: median ${mb(median(bytes))}`);
  if (repeat) console.log(`first game frame, repeat visit, ${link}: median ${seconds(median(repeats))} (${repeats.map(seconds).join(', ')})`);
}

async function memoryAfterPlay(host, count) {
  const totals = [];
  for (let i = 0; i < count; i++) {
    const browser = await launchBrowser();
    try {
      const page = await browser.newPage();
      // Every wasm memory the page makes or is given, to read its size later.
      await page.evaluateOnNewDocument(() => {
        const memories = globalThis.wasmMemories = [];
        const keep = (result) => {
          const instance = result.instance || result;
          for (const value of Object.values(instance.exports || {})) if (value instanceof WebAssembly.Memory) memories.push(value);
          return result;
        };
        for (const name of ['instantiate', 'instantiateStreaming']) {
          const original = WebAssembly[name];
          WebAssembly[name] = (...a) => original.apply(WebAssembly, a).then(keep);
        }
      });
      await page.setViewport(phone);
      await page.goto(`http://127.0.0.1:${host.port}/index.html?level=2&seed=3`);
      await page.waitForFunction(() => globalThis.saladbar && saladbar.frames() > 0, { timeout: 60000 });
      await until(page, 'LaterBtn.active', 'true');
      await tapObject(page, 'LaterBtn');
      await until(page, 'TargetBox.active', 'true');
      await new Promise((resolve) => setTimeout(resolve, 800));
      await tapObject(page, 'ContinueBtn');
      await new Promise((resolve) => setTimeout(resolve, 60000));
      const cdp = await page.createCDPSession();
      await cdp.send('HeapProfiler.collectGarbage');
      const heap = await cdp.send('Runtime.getHeapUsage');
      const wasm = await page.evaluate(() => wasmMemories.reduce((sum, m) => sum + m.buffer.byteLength, 0));
      totals.push({ wasm, buffers: heap.backingStorageSize, sum: wasm + heap.backingStorageSize });
      console.error(`  memory run ${i + 1}: wasm ${mb(wasm)}, ArrayBuffers ${mb(heap.backingStorageSize)}`);
    } finally {
      await browser.close();
    }
  }
  const middle = totals.find((t) => t.sum === median(totals.map((x) => x.sum)));
  console.log(`page memory after 60 s of play: median ${mb(middle.sum)} (wasm memory ${mb(middle.wasm)}` +
    ` + ArrayBuffers ${mb(middle.buffers)})`);
}

async function busyRestaurant(host) {
  const browser = await launchBrowser();
  try {
    const page = await openGame(browser, `http://127.0.0.1:${host.port}`, { query: '?level=20&seed=9', viewport: phone });
    await until(page, 'LaterBtn.active', 'true');
    await tapObject(page, 'LaterBtn');
    await until(page, 'TargetBox.active', 'true');
    await new Promise((resolve) => setTimeout(resolve, 800));
    await tapObject(page, 'ContinueBtn');
    await until(page, 'P4/CustomersCount4.exists', 'true', 30000);
    const from = await page.evaluate(() => [saladbar.frames(), performance.now()]);
    await new Promise((resolve) => setTimeout(resolve, 10000));
    const to = await page.evaluate(() => [saladbar.frames(), performance.now()]);
    console.log(`busy restaurant (level 20, four seated): ${((to[0] - from[0]) / ((to[1] - from[1]) / 1000)).toFixed(1)} steps/s`);
  } finally {
    await browser.close();
  }
}

function onDisk(folder) {
  let bytes = 0;
  for (const entry of readdirSync(folder, { withFileTypes: true })) {
    const path = join(folder, entry.name);
    if (entry.isDirectory()) bytes += onDisk(path);
    else if (!/\.(gz|br)$/.test(entry.name)) bytes += statSync(path).size;
  }
  return bytes;
}

const host = await startStaticServer(pageDir);
try {
  if (only.has('sizes')) {
    const wasm = readFileSync(pageDir + 'saladbar.wasm');
    console.log(`build/web on disk without .gz/.br copies: ${mb(onDisk(pageDir))}`);
    console.log(`saladbar.wasm: ${mb(wasm.length)}, gzipped -9 ${mb(gzipSync(wasm, { level: 9 }).length)}`);
  }
  if (only.has('first')) {
    await firstVisits(host, 9, 60, runs, true);
    if (slowRuns > 0) await firstVisits(host, 1.6, 150, slowRuns, false);
  }
  if (only.has('memory')) await memoryAfterPlay(host, runs);
  if (only.has('busy')) await busyRestaurant(host);
} finally {
  await host.close();
}
