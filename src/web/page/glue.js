// The page's side of the game, built into the one script of the page. Before the game starts it
// reads the query string into options, fetches the game's code and the baked assets (each file
// checked, fetched again when it fails, the loading picture showing how far it got) and opens the
// store (IndexedDB); then it tells the game when the page is hidden, turned or shown, when the
// browser's back gesture comes and when the network comes and goes, saves the store whenever the
// game changed it, and gives the page window.saladbar to read the game with. Nothing here loads
// anything from another origin.
'use strict';

// What tools/web-page.sh wrote down for this build: its name, under which every file is asked for
// (so no cache hands this script another build's files), and the size and checksum of the files
// fetched before the asset manifest, which describes the rest.
const built = '@BUILT@';
const build = typeof built === 'object' ? built : { id: '', files: {} };
const asked = (name) => (build.id ? name + '?build=' + build.id : name);

const storeFolder = '/store';
const options = [];
const query = new URLSearchParams(location.search);
// (No destructuring in this file: emscripten's own JavaScript optimiser cannot read it.)
for (const key of ['level', 'scene', 'seed', 'ads']) {
  const value = query.get(key);
  if (value !== null) options.push('--' + key, value);
}
if (!navigator.onLine) options.push('--offline');
Module['arguments'] = options;  // the same array: --prefs joins it once the store is open
Module['canvas'] = document.getElementById('canvas');
Module['print'] = (text) => console.log(text);
Module['printErr'] = (text) => console.warn(text);

const pause = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

// The loading picture (drawn by index.html itself): the bar fills to nine tenths with the bytes
// of the start, the rest once the game starts, and the picture goes at the game's first frame.
const loading = {
  wanted: 0,
  here: 0,
  starting: false,
  want(bytes) { this.wanted += bytes; this.show(); },
  got(bytes) { this.here += bytes; this.show(); },
  started() { this.starting = true; this.show(); },
  show() {
    const bytes = this.wanted ? Math.min(1, this.here / this.wanted) : 0;
    const done = 0.9 * bytes + (this.starting ? 0.1 : 0);
    document.documentElement.style.setProperty('--loaded', done.toFixed(3));
  },
};

// The try-again picture: every file that gave up waits for the same tap.
let tapped = null;
function tryAgainTap() {
  if (!tapped) {
    const page = document.documentElement;
    tapped = new Promise((resolve) => {
      page.classList.add('stuck');
      document.getElementById('again').addEventListener('pointerup', () => {
        page.classList.remove('stuck');
        tapped = null;
        resolve();
      }, { once: true });
    });
  }
  return tapped;
}

// A body as it streams in, each piece counted on the loading picture and, when the size is known,
// laid straight into one buffer of that size; a link that goes quiet for `quiet` ms is given up.
const quiet = 15000;
function readBody(response, want, control, count) {
  const reader = response.body.getReader();
  const size = want && typeof want.bytes === 'number' ? want.bytes : -1;
  const whole = size >= 0 ? new Uint8Array(size) : null;
  const parts = [];
  let length = 0;
  let timer = 0;
  const pump = () => {
    clearTimeout(timer);
    timer = setTimeout(() => control.abort(), quiet);
    return reader.read().then((step) => {
      if (step.done) {
        if (whole) return length === size ? whole : whole.subarray(0, length);
        const bytes = new Uint8Array(length);
        let at = 0;
        for (const part of parts) { bytes.set(part, at); at += part.length; }
        return bytes;
      }
      if (whole && length + step.value.length > size) {
        control.abort();
        throw new Error('arrived damaged (more than ' + size + ' bytes)');
      }
      if (whole) whole.set(step.value, length);
      else parts.push(step.value);
      length += step.value.length;
      count(step.value.length);
      return pump();
    });
  };
  return pump().finally(() => clearTimeout(timer));
}

// The one place files arrive: `name` from this origin, checked against `want` ({bytes, crc32}).
// A failure or a damaged copy is asked for again past the HTTP cache, after a pause that doubles;
// after `tries` the try-again picture waits for a tap and the round starts over.
const tries = 4;
function fetchFile(name, want) {
  let attempt = 0;
  const once = () => {
    let counted = 0;
    const count = (n) => { counted += n; loading.got(n); };
    const control = new AbortController();
    return fetch(asked(name), { cache: attempt ? 'reload' : 'default', signal: control.signal })
      .then((response) => {
        if (!response.ok) throw new Error('answered ' + response.status);
        return readBody(response, want, control, count);
      })
      .then((bytes) => {
        const why = damage(bytes, want);
        if (why) throw new Error('arrived damaged (' + why + ')');
        return bytes;
      })
      .catch((error) => {
        loading.got(-counted);
        throw error;
      });
  };
  const next = () => once().catch((error) => {
    attempt++;
    const giveUp = attempt >= tries;
    console.warn('saladbar: ' + name + ' ' + error.message + (giveUp ? '; waiting for a tap' : '; asking again'));
    const wait = giveUp ? tryAgainTap().then(() => { attempt = 0; }) : pause(250 << attempt);
    return wait.then(next);
  });
  return next();
}

// The game's code, compiled from checked bytes.
const wasmFile = 'saladbar.wasm';
loading.want((build.files[wasmFile] || {}).bytes || 0);
const wasmFetched = fetchFile(wasmFile, build.files[wasmFile]);
Module['instantiateWasm'] = (imports, receive) => {
  wasmFetched.then((bytes) => WebAssembly.instantiate(bytes, imports))
    .then((compiled) => receive(compiled.instance, compiled.module))
    .catch((error) => {
      console.error('saladbar: the game cannot start (' + error.message + ')');
      saladbarPage.stuck();
    });
  return {};
};

// The assets. Before the start: the manifest, the text fonts and the pages and sounds of the scene
// the game opens on (as the query chose it: the bake wrote which scene each level opens on); all
// of it fetched while the game's code compiles, then written into /assets. The rest comes after the
// first frame, a few files at a time, each written as it arrives; a scene that opens before its
// files came waits for them on the loading picture, and they are fetched first.
const assetsFolder = '/assets';
const assetQueue = [];  // {name, want} still to fetch, the next first
let sceneFiles = [];    // by scene index: the names of the files that scene uses
function fetchAssets() {
  const listed = (node, into) => {
    if (Array.isArray(node)) node.forEach((n) => listed(n, into));
    else if (node && typeof node === 'object') {
      if (typeof node.file === 'string') into.push({ name: node.file, want: node });
      for (const key of Object.keys(node)) listed(node[key], into);
    }
    return into;
  };
  const manifestFile = 'assets/manifest.json';
  loading.want((build.files[manifestFile] || {}).bytes || 0);
  return fetchFile(manifestFile, build.files[manifestFile]).then((manifest) => {
    const m = JSON.parse(new TextDecoder().decode(manifest));
    const files = listed(m, []);
    sceneFiles = (m.scenes || []).map((use) => use.pages.map((page) => m.pages[page].file)
      .concat(use.sounds.map((sound) => m.sounds[sound].file)));
    const level = Number(query.get('level')), scene = Number(query.get('scene'));
    const levels = m.levelScenes || [];
    const opening = query.has('scene') && Number.isInteger(scene) ? scene
      : query.has('level') && Number.isInteger(level) && level >= 1 && level <= levels.length ? levels[level - 1]
        : m.firstScene;
    const early = new Set(listed(m.fonts || {}, []).map((file) => file.name).concat(sceneFiles[opening] || []));
    const start = files.filter((file) => early.has(file.name));
    for (const file of files) if (!early.has(file.name)) assetQueue.push(file);
    for (const file of start) loading.want(file.want.bytes || 0);
    return Promise.all(start.map((file) => fetchFile('assets/' + file.name, file.want)
      .then((data) => ({ name: file.name, data }))))
      .then((loaded) => [{ name: 'manifest.json', data: manifest }].concat(loaded));
  });
}
let assetsFetched = fetchAssets();

// One file into /assets; the memory file system keeps the fetched bytes themselves, no copy.
function writeAsset(file) {
  let folder = assetsFolder;
  for (const part of file.name.split('/').slice(0, -1)) {
    folder += '/' + part;
    if (!FS.analyzePath(folder).exists) FS.mkdir(folder);
  }
  FS.writeFile(assetsFolder + '/' + file.name, file.data, { canOwn: true });
}

function writeAssets(loaded) {
  FS.mkdir(assetsFolder);
  loaded.forEach(writeAsset);
  assetsFetched = null;  // nothing here holds the bytes any more
}

// The rest of the assets, a few at a time, each handed to the game as it arrives.
const assetsAtOnce = 4;
let assetsFetching = 0, restStarted = false;
function fetchRest() {
  restStarted = true;
  while (assetsFetching < assetsAtOnce && assetQueue.length) {
    const file = assetQueue.shift();
    assetsFetching++;
    fetchFile('assets/' + file.name, file.want).then((data) => {
      writeAsset({ name: file.name, data });
      Module._saladbar_assets_arrived();
      assetsFetching--;
      fetchRest();
    });
  }
}

// A scene waits for its files: they go to the front of the queue, and the queue starts if it had not.
function fetchFirst(scene) {
  const wanted = new Set(sceneFiles[scene] || []);
  const first = assetQueue.filter((file) => wanted.has(file.name));
  const later = assetQueue.filter((file) => !wanted.has(file.name));
  assetQueue.length = 0;
  first.concat(later).forEach((file) => assetQueue.push(file));
  fetchRest();
}

// The store lives in IndexedDB as the same text file the desktop writes, with its backup beside it.
// One tab at a time keeps it: a second tab reads it and plays without saving. The answer is
// 'write', 'read' or false (no store).
const storeTimeLimit = 5000;
function openStore() {
  const withoutStore = (why) => { console.warn('saladbar: ' + why); return false; };
  const noStorage = () => withoutStore('this browser keeps no storage here, progress will not be kept');
  if (typeof indexedDB === 'undefined' || !indexedDB) return Promise.resolve(noStorage());
  const firstTab = new Promise((resolve) => {
    if (!navigator.locks) { resolve(true); return; }
    navigator.locks.request('saladbar-store', { ifAvailable: true }, (lock) => {
      resolve(lock !== null);
      return lock ? new Promise(() => {}) : undefined;  // held for as long as the page lives
    }).catch(() => resolve(true));
  });
  let late = false, settled = false;
  const opened = firstTab.then((first) => setAsideMalformed().then(() => {
    FS.mkdir(storeFolder);
    FS.mount(IDBFS, {}, storeFolder);
    return new Promise((resolve) => {
      FS.syncfs(true, (error) => {
        if (late) return;
        if (error) {
          FS.unmount(storeFolder);
          resolve(noStorage());
          return;
        }
        watchAborts(IDBFS.dbs[storeFolder]);
        if (first) { resolve('write'); return; }
        console.warn('saladbar: the game is open in another tab, this one shows its progress and plays without saving');
        resolve('read');
      });
    });
  })).catch(noStorage).then((mode) => { settled = true; return mode; });
  // A store that does not open in time (a page frozen mid-write can hold it for good) is left closed.
  const tooLate = new Promise((resolve) => setTimeout(() => {
    if (settled) return;
    late = true;
    resolve(withoutStore('the store did not open in time, progress will not be kept this time'));
  }, storeTimeLimit));
  return Promise.race([opened, tooLate]);
}

// A record the file system cannot read would keep the whole store closed: it is moved into a
// database of its own, said in one line, and the store opens without it.
const asideName = 'saladbar-set-aside';
function setAsideMalformed() {
  const wellFormed = (key, value) => typeof key === 'string' && key.startsWith(storeFolder + '/') && value &&
    value.timestamp instanceof Date && !isNaN(value.timestamp.getTime()) && typeof value.mode === 'number' &&
    (FS.isDir(value.mode) || (FS.isFile(value.mode) && ArrayBuffer.isView(value.contents)));
  const request = (r) => new Promise((resolve, reject) => { r.onsuccess = () => resolve(r.result); r.onerror = () => reject(r.error); });
  const done = (t) => new Promise((resolve, reject) => { t.oncomplete = resolve; t.onerror = t.onabort = () => reject(t.error); });
  return request(indexedDB.open(storeFolder)).then((db) => {
    if (!db.objectStoreNames.contains('FILE_DATA')) { db.close(); return undefined; }
    const bad = [];
    const reading = db.transaction('FILE_DATA');
    const cursor = reading.objectStore('FILE_DATA').openCursor();
    cursor.onsuccess = () => {
      const c = cursor.result;
      if (!c) return;
      if (!wellFormed(c.key, c.value)) bad.push({ key: c.key, value: c.value });
      c.continue();
    };
    return done(reading).then(() => {
      if (!bad.length) return undefined;
      const opening = indexedDB.open(asideName, 1);
      opening.onupgradeneeded = () => opening.result.createObjectStore('records');
      return request(opening).then((aside) => {
        const keeping = aside.transaction('records', 'readwrite');
        const when = new Date().toISOString();
        for (const record of bad) keeping.objectStore('records').put(record.value, String(record.key) + ' ' + when);
        return done(keeping).then(() => aside.close());
      }).then(() => {
        const dropping = db.transaction('FILE_DATA', 'readwrite');
        for (const record of bad) {
          dropping.objectStore('FILE_DATA').delete(record.key);
          console.warn('saladbar: the store record ' + String(record.key) + ' could not be read; it is set aside in ' +
            asideName + ' and the store opens without it');
        }
        return done(dropping);
      });
    }).finally(() => db.close());
  }).catch(() => undefined);  // what cannot be checked is left to the file system to say
}

// The file system hears a request that fails but not a transaction the browser aborts as it
// commits (as a full quota does), and would count that write as running for good: such an abort
// ends the save it belongs to.
let abortedSave = null;
function watchAborts(db) {
  const transaction = db.transaction;
  db.transaction = function () {
    const started = transaction.apply(db, arguments);
    started.addEventListener('abort', () => {
      if (!abortedSave) return;
      FS.syncFSRequests--;
      abortedSave(started.error || new Error('aborted'));
    });
    return started;
  };
}

let storeMode = false;
Module['preRun'] = [() => {
  addRunDependency('saladbar-start');
  Promise.all([openStore(), assetsFetched.then(writeAssets)]).then((ready) => {
    storeMode = ready[0];
    if (storeMode) options.push('--prefs', storeFolder + '/prefs.txt');
    loading.started();
    removeRunDependency('saladbar-start');
  }).catch((error) => {
    console.error('saladbar: ' + error.message);
    saladbarPage.stuck();
  });
}];

// Saving: one write to IndexedDB at a time; a change during a write is written right after it. A
// failed write is one line, and the next change tries again. The first save asks the browser to
// keep the store through storage pressure.
let saving = false, saveAgain = false, persistAsked = false;
function save() {
  if (storeMode !== 'write') return;
  if (saving) { saveAgain = true; return; }
  saving = true;
  let ended = false;
  const end = (error) => {
    if (ended) return;
    ended = true;
    abortedSave = null;
    if (error) {
      console.warn('saladbar: the store could not be saved (' + (error.message || error.name || error) +
        '), the next change tries again');
    } else if (!persistAsked && navigator.storage && navigator.storage.persist) {
      persistAsked = true;
      navigator.storage.persist().catch(() => {});
    }
    saving = false;
    if (saveAgain) { saveAgain = false; save(); }
  };
  abortedSave = end;
  try {
    FS.syncfs(false, end);
  } catch (error) {
    end(error);
  }
}

// What the page's own events mean to the game.
let leaving = false, gone = false, pushed = false;
function listen() {
  const audioContext = () => Module['SDL2'] && Module['SDL2'].audioContext;
  // A hidden page and a page turned upright (the turn picture covers the game) both pause it.
  const upright = matchMedia('(orientation: portrait)');
  const paused = () => {
    const away = document.visibilityState === 'hidden' || upright.matches;
    Module._saladbar_set_hidden(away ? 1 : 0);
    const audio = audioContext();
    if (audio) (away ? audio.suspend() : audio.resume()).catch(() => {});
  };
  document.addEventListener('visibilitychange', paused);
  if (upright.addEventListener) upright.addEventListener('change', paused);
  else upright.addListener(paused);
  paused();
  // A page going into the back/forward cache is frozen as it goes: a write begun now would hold the
  // store for the next page for good. Every change was saved when it happened.
  addEventListener('pagehide', (event) => {
    gone = true;
    if (!event.persisted) save();
  });
  addEventListener('pageshow', (event) => {
    gone = false;
    if (event.persisted && leaving) saladbarPage.stay();
  });
  addEventListener('online', () => Module._saladbar_set_online(1));
  addEventListener('offline', () => Module._saladbar_set_online(0));
  // The back gesture or button comes back to this entry of the history: it is the game's back key.
  addEventListener('popstate', () => {
    if (leaving) return;
    Module._saladbar_back();
    history.pushState({ saladbar: true }, '');
  });
  // The first touch may ask for what only a touch can: the game's own history entry (a browser
  // skips one pushed without a gesture), full screen, landscape and sound. A touch counts as the
  // player's own gesture once the finger lifts.
  const firstTouch = () => {
    removeEventListener('pointerup', firstTouch, true);
    removeEventListener('keydown', firstTouch, true);
    if (!leaving) {
      history.pushState({ saladbar: true }, '');
      pushed = true;
    }
    const stage = document.documentElement;
    if (stage.requestFullscreen) {
      stage.requestFullscreen({ navigationUI: 'hide' }).then(() => {
        if (screen.orientation && screen.orientation.lock) return screen.orientation.lock('landscape');
      }).catch(() => {});
    }
    const audio = audioContext();
    if (audio && audio.state === 'suspended' && !upright.matches) audio.resume().catch(() => {});
  };
  addEventListener('pointerup', firstTouch, true);
  addEventListener('keydown', firstTouch, true);
  // Only the game sees touches: no scrolling, zooming or long-press menu.
  for (const type of ['touchstart', 'touchmove', 'gesturestart', 'contextmenu']) {
    document.addEventListener(type, (e) => e.preventDefault(), { passive: false });
  }
}

// The first frame is drawn: the loading picture goes, and only now do the rest of the assets come
// and the offline copy start filling, so neither competes with the start.
function whenDrawn() {
  if (Module._saladbar_frames() === 0) { requestAnimationFrame(whenDrawn); return; }
  document.documentElement.classList.remove('loading');
  if ('serviceWorker' in navigator) {
    navigator.serviceWorker.register('sw.js', { updateViaCache: 'none' })
      .catch((error) => console.warn('saladbar: no offline copy (' + error.message + ')'));
  }
  if (!restStarted) fetchRest();
}

// What the game calls (EM_ASM in the host); it lives in the module's scope, out of the page's reach.
const saladbarPage = {
  save,
  // The scene that opened waits for files still to come (1), or has them all now (0).
  waiting(on, scene) {
    document.documentElement.classList.toggle('loading', on !== 0);
    if (on) fetchFirst(scene);
  },
  // The exit prompt's yes: back to the page before the game; without one, the window closes where
  // the browser lets a page close it; when the page is still here a moment later, it plays on.
  leave() {
    leaving = true;
    save();
    const back = pushed ? 2 : 1;
    if (history.length > back) history.go(-back);
    else window.close();
    setTimeout(() => { if (leaving && !gone) saladbarPage.stay(); }, 1000);
  },
  stay() {
    leaving = false;
    Module._saladbar_stay();
  },
  // The game could not start: a tap loads the page again.
  stuck() {
    tryAgainTap().then(() => location.reload());
  },
  running() {
    listen();
    requestAnimationFrame(whenDrawn);
    const read = cwrap('saladbar_read', 'string', ['string']);
    const locate = cwrap('saladbar_locate', 'string', ['string']);
    Object.defineProperty(globalThis, 'saladbar', {
      value: Object.freeze({
        build: build.id,
        frames: () => Module._saladbar_frames(),
        read: (target) => read(String(target)),
        locate: (name) => JSON.parse(locate(String(name))),
      }),
      writable: false,
      configurable: false,
    });
  },
};
