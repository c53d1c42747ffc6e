// A small W3C WebDriver client over fetch, for WebKitGTK's driver (Debian's webkit2gtk-driver):
// `startWebKitDriver(display)` runs WebKitWebDriver on a free loopback port against the X display
// given (Xvfb), `WebDriverSession.start(driver.url, capabilities)` opens a browser, and the
// session's methods are the few commands the browser tests use. Only 127.0.0.1 is ever asked.
import { spawn } from 'node:child_process';
import { createServer } from 'node:net';

export class WebDriverSession {
  constructor(base, id) {
    this.base = base;
    this.id = id;
  }

  static async start(base, capabilities) {
    const value = await command(base, 'POST', '/session', { capabilities: { alwaysMatch: capabilities } });
    return new WebDriverSession(base, value.sessionId);
  }

  send(method, path, body) {
    return command(this.base, method, `/session/${this.id}${path}`, body);
  }

  navigate(url) { return this.send('POST', '/url', { url }); }
  back() { return this.send('POST', '/back', {}); }
  refresh() { return this.send('POST', '/refresh', {}); }
  setWindowSize(width, height) { return this.send('POST', '/window/rect', { width, height }); }

  /// Runs `fn(...args)` in the page; a promise it returns is waited for.
  execute(fn, args) {
    return this.send('POST', '/execute/sync', { script: `return (${fn}).apply(null, arguments);`, args });
  }

  /// Presses at (x, y) of the viewport with a pointer of `type`, holds `holdMs`, lifts.
  async press(x, y, { type = 'mouse', holdMs = 150 } = {}) {
    const pointer = {
      type: 'pointer', id: 'finger', parameters: { pointerType: type },
      actions: [{ type: 'pointerMove', x: Math.round(x), y: Math.round(y), origin: 'viewport', duration: 0 },
        { type: 'pointerDown', button: 0 }, { type: 'pause', duration: holdMs }, { type: 'pointerUp', button: 0 }],
    };
    await this.send('POST', '/actions', { actions: [pointer] });
    await this.send('DELETE', '/actions');
  }

  close() { return this.send('DELETE', ''); }
}

async function command(base, method, path, body) {
  const response = await fetch(base + path, {
    method,
    headers: body === undefined ? {} : { 'Content-Type': 'application/json' },
    body: body === undefined ? undefined : JSON.stringify(body),
  });
  const reply = await response.json();
  if (!response.ok || (reply.value && reply.value.error)) {
    throw new Error(`webdriver ${method} ${path}: ${reply.value?.error}: ${reply.value?.message}`);
  }
  return reply.value;
}

async function freePort() {
  const probe = createServer();
  await new Promise((resolve) => probe.listen(0, '127.0.0.1', resolve));
  const port = probe.address().port;
  await new Promise((resolve) => probe.close(resolve));
  return port;
}

/// WebKitWebDriver against X display `display`, on a free loopback port; `close()` ends it.
export async function startWebKitDriver(display, executable = process.env.WEBKIT_DRIVER || 'WebKitWebDriver') {
  const port = await freePort();
  const child = spawn(executable, [`--port=${port}`, '--host=127.0.0.1'],
    { stdio: 'ignore', env: { ...process.env, DISPLAY: display } });
  const failed = new Promise((resolve, reject) => child.once('error', reject));
  const url = `http://127.0.0.1:${port}`;
  for (let tries = 0; ; tries++) {
    const ready = await Promise.race([
      fetch(url + '/status').then((r) => r.json()).then((r) => r.value && r.value.ready, () => false), failed]);
    if (ready) break;
    if (tries > 100 || child.exitCode !== null) { child.kill(); throw new Error(`${executable} did not start`); }
    await new Promise((resolve) => setTimeout(resolve, 50));
  }
  return { url, pid: child.pid, close: () => { child.kill(); } };
}
