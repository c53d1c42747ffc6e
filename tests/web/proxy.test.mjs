// The shaping proxy the page's figures are measured through (tools/shaping-proxy.mjs), in front
// of a plain python3 http.server of build/web: what it carries arrives whole, and no sooner than
// its link allows. Only lower bounds on time are checked, so a busy machine cannot fail them.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import { join } from 'node:path';
import { pageDir } from './support.mjs';
import { startShapingProxy, startStaticServer } from '../../tools/shaping-proxy.mjs';

let host;
before(async () => { host = await startStaticServer(pageDir); });
after(() => host?.close());

test('files fetched at once through one link all arrive whole, at most at its bandwidth', async () => {
  const mbit = 40, rttMs = 100;
  const proxy = await startShapingProxy({ upstream: host.port, mbit, rttMs, maxBuffered: 64 * 1024 });
  try {
    const names = ['saladbar.wasm', 'saladbar.js', 'index.html', 'saladbar.wasm'];
    const started = Date.now();
    const firstBytes = [];
    const bodies = await Promise.all(names.map(async (name) => {
      const response = await fetch(`${proxy.origin}/${name}`);
      firstBytes.push(Date.now() - started);
      return Buffer.from(await response.arrayBuffer());
    }));
    const elapsed = Date.now() - started;
    names.forEach((name, i) => assert.ok(bodies[i].equals(readFileSync(join(pageDir, name))), `${name} arrived whole`));
    // A new connection's first byte comes after its handshake and one request's round trip.
    assert.ok(Math.min(...firstBytes) >= 2 * rttMs - 5, `first byte after ${Math.min(...firstBytes)} ms`);
    const carried = proxy.bytesDown();
    assert.ok(carried > bodies.reduce((sum, body) => sum + body.length, 0), 'the bodies and their headers counted');
    assert.ok(elapsed >= (carried * 8) / (mbit * 1000), `${carried} bytes in ${elapsed} ms`);
    assert.equal(proxy.bytesDownBy(started - 1), 0);
  } finally {
    await proxy.close();
  }
});

test('a download the browser gives up on no longer holds up the link', async () => {
  // At 2 Mbit/s the wasm takes some 8 s; it is dropped after half a second, and the small page
  // asked for next must not wait behind the bytes nobody will read.
  const mbit = 2, rttMs = 20;
  const proxy = await startShapingProxy({ upstream: host.port, mbit, rttMs });
  try {
    const dropped = new AbortController();
    const big = fetch(`${proxy.origin}/saladbar.wasm`, { signal: dropped.signal })
      .then((response) => response.arrayBuffer()).catch(() => null);
    await new Promise((resolve) => setTimeout(resolve, 500));
    dropped.abort();
    await big;
    const started = Date.now();
    const body = Buffer.from(await (await fetch(`${proxy.origin}/index.html`)).arrayBuffer());
    const elapsed = Date.now() - started;
    assert.ok(body.equals(readFileSync(join(pageDir, 'index.html'))), 'index.html arrived whole');
    const wasm = readFileSync(join(pageDir, 'saladbar.wasm')).length;
    const wasmMs = (wasm * 8) / (mbit * 1000);
    assert.ok(elapsed < wasmMs / 2, `index.html took ${elapsed} ms behind a dropped ${wasmMs.toFixed(0)} ms download`);
  } finally {
    await proxy.close();
  }
});
