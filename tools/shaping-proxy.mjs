// A phone's network in front of a local web server: a TCP proxy on 127.0.0.1 that carries every
// byte through one shared link of a given bandwidth (each direction its own) and a given round
// trip. A new connection pays its handshake (the request reaches the server 1.5 round trips after
// the connection opened), every later packet half a round trip each way, and the response's
// bytes queue behind every other connection's on the shared link. TCP's slow start and losses are
// not modelled. It listens only on loopback, forwards only to the one upstream it was given,
// holds at most `maxBuffered` bytes per connection (then reads the server more slowly) and takes
// at most `maxConnections` at once.
//
// By hand, in front of the page as a plain static host would serve it:
//   node tools/shaping-proxy.mjs --serve build/web --mbit 1.6 --rtt 150 [--port 8100] [--seconds 600]
//   (starts `python3 -m http.server -d build/web` on a free loopback port behind the proxy), or
//   node tools/shaping-proxy.mjs --upstream 127.0.0.1:8000 --mbit 9 --rtt 60 --port 8100
// Then open http://127.0.0.1:8100/. It prints the bytes it carried when it stops (Ctrl-C).
//
// From a script:
//   import { startShapingProxy, startStaticServer } from '../../tools/shaping-proxy.mjs';
//   const host = await startStaticServer('build/web');
//   const proxy = await startShapingProxy({ upstream: host.port, mbit: 9, rttMs: 60 });
//   ... proxy.origin, proxy.bytesDown(), proxy.bytesDownBy(epochMs), proxy.close(); host.close();
import { createServer, connect } from 'node:net';
import { spawn } from 'node:child_process';
import { fileURLToPath } from 'node:url';

/// One direction of the link, shared by every connection: it sends one piece at a time at `mbit`,
/// taking turns between the connections that have something queued, and each piece arrives
/// `oneWayMs` after it was sent. A connection that closes takes its queued pieces with it, so the
/// link never spends time on bytes nobody will read.
class Link {
  constructor(mbit, oneWayMs) {
    this.msPerByte = 8 / (mbit * 1000);
    this.oneWayMs = oneWayMs;
    this.senders = [];
    this.clock = 0;  // when the piece on the link now has been sent, in epoch ms
    this.sending = false;
  }

  /// A connection's queue on this link: `deliver(data)` hears each piece as it arrives.
  open(deliver) {
    const sender = { pieces: [], deliver };
    this.senders.push(sender);
    return {
      send: (data) => { sender.pieces.push(data); this.next(); },
      queued: () => sender.pieces.reduce((sum, data) => sum + (data ? data.length : 0), 0),
      close: () => { this.senders = this.senders.filter((s) => s !== sender); },
    };
  }

  next() {
    if (this.sending) return;
    const turn = this.senders.findIndex((s) => s.pieces.length > 0);
    if (turn < 0) return;
    // Taking turns: the one that sent goes to the back.
    const [sender] = this.senders.splice(turn, 1);
    this.senders.push(sender);
    const data = sender.pieces.shift();
    this.clock = Math.max(Date.now(), this.clock) + (data ? data.length : 0) * this.msPerByte;
    this.sending = true;
    setTimeout(() => {
      this.sending = false;
      setTimeout(() => sender.deliver(data), this.oneWayMs);
      this.next();
    }, Math.max(0, this.clock - Date.now()));
  }
}

const piece = 16 * 1024;  // a response is carried in pieces of this size, so connections interleave

export async function startShapingProxy({ upstream, upstreamHost = '127.0.0.1', port = 0, mbit, rttMs,
  maxConnections = 64, maxBuffered = 1 << 20 }) {
  if (!(mbit > 0) || !(rttMs >= 0)) throw new Error('shaping proxy: needs mbit > 0 and rttMs >= 0');
  const down = new Link(mbit, rttMs / 2), up = new Link(mbit, rttMs / 2);
  const carried = [];  // [epoch ms, bytes delivered to the browser so far]
  let delivered = 0;
  const sockets = new Set();

  // Hands what `from` sends to `to` over `link`, in order (its end too), holding `from` while too
  // much is queued. `opensAt`: nothing is sent before then. Returns what to call when the
  // connection is gone.
  const relay = (from, to, link, opensAt) => {
    const queue = link.open((data) => {
      if (to.destroyed) return;
      if (data === null) return to.end();
      to.write(data);
      if (link === down) {
        delivered += data.length;
        carried.push([Date.now(), delivered]);
      }
      if (queue.queued() <= maxBuffered) from.resume();
    });
    const send = (data) => {
      const wait = opensAt - Date.now();
      if (wait > 0) setTimeout(() => queue.send(data), wait);
      else queue.send(data);
    };
    from.on('data', (data) => {
      for (let at = 0; at < data.length; at += piece) send(data.subarray(at, at + piece));
      if (queue.queued() > maxBuffered) from.pause();
    });
    from.on('end', () => send(null));
    return queue.close;
  };

  const server = createServer((client) => {
    const opened = Date.now();
    const server = connect(upstream, upstreamHost);
    sockets.add(client).add(server);
    const closers = [];
    const drop = () => {
      client.destroy(); server.destroy(); sockets.delete(client); sockets.delete(server);
      for (const close of closers.splice(0)) close();
    };
    // The server closes after its last byte, which may still be on the link: only the browser's
    // side closing, or a failure, ends both at once.
    client.on('error', drop).on('close', drop);
    server.on('error', drop).on('close', () => sockets.delete(server));
    // The handshake: a request reaches the server no sooner than 1.5 round trips after opening.
    closers.push(relay(client, server, up, opened + rttMs * 1.5), relay(server, client, down, 0));
  });
  server.maxConnections = maxConnections;
  await new Promise((resolve, reject) => server.once('error', reject).listen(port, '127.0.0.1', resolve));
  const listening = server.address().port;
  return {
    port: listening,
    origin: `http://127.0.0.1:${listening}`,
    bytesDown: () => delivered,
    /// Bytes delivered to the browser up to the epoch time `ms`.
    bytesDownBy(ms) {
      let bytes = 0;
      for (const [at, total] of carried) { if (at > ms) break; bytes = total; }
      return bytes;
    },
    close() {
      for (const socket of sockets) socket.destroy();
      return new Promise((resolve) => server.close(resolve));
    },
  };
}

/// `python3 -m http.server` of `folder` on a free loopback port, as a plain static host.
export async function startStaticServer(folder) {
  const probe = createServer();
  await new Promise((resolve) => probe.listen(0, '127.0.0.1', resolve));
  const port = probe.address().port;
  await new Promise((resolve) => probe.close(resolve));
  const child = spawn('python3', ['-m', 'http.server', '-b', '127.0.0.1', '-d', folder, String(port)],
    { stdio: 'ignore' });
  const exited = new Promise((resolve) => child.once('exit', resolve));
  for (let tries = 0; ; tries++) {
    const up = await new Promise((resolve) => {
      const socket = connect(port, '127.0.0.1', () => { socket.destroy(); resolve(true); }).on('error', () => resolve(false));
    });
    if (up) break;
    if (tries > 100 || child.exitCode !== null) { child.kill(); throw new Error('static server: python3 http.server did not start'); }
    await new Promise((resolve) => setTimeout(resolve, 50));
  }
  return { port, close: () => { child.kill(); return exited; } };
}

if (process.argv[1] === fileURLToPath(import.meta.url)) {
  const args = process.argv.slice(2);
  const option = (name, fallback) => {
    const at = args.indexOf('--' + name);
    return at >= 0 && at + 1 < args.length ? args[at + 1] : fallback;
  };
  const mbit = Number(option('mbit', '9')), rttMs = Number(option('rtt', '60'));
  const seconds = Number(option('seconds', '3600'));
  const folder = option('serve', null);
  const host = folder ? await startStaticServer(folder) : null;
  const upstream = host ? host.port : Number(String(option('upstream', '')).split(':').pop());
  if (!(upstream > 0)) { console.error('shaping proxy: give --serve FOLDER or --upstream HOST:PORT'); process.exit(2); }
  const proxy = await startShapingProxy({ upstream, port: Number(option('port', '8100')), mbit, rttMs });
  console.log(`shaping proxy: ${proxy.origin} -> 127.0.0.1:${upstream}, ${mbit} Mbit/s, ${rttMs} ms round trip`);
  const stop = async () => {
    console.log(`shaping proxy: carried ${proxy.bytesDown()} bytes to the browser`);
    await proxy.close();
    await host?.close();
    process.exit(0);
  };
  process.on('SIGINT', stop).on('SIGTERM', stop);
  setTimeout(stop, seconds * 1000).unref();
}
