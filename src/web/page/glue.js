// The page's side of the game, built into the one script of the page. Before the game starts it
// reads the query string into options, loads the baked assets into the game's file system and
// opens the store (IndexedDB); then it tells the game when the page is hidden or shown, when the
// browser's back gesture comes and when the network comes and goes, saves the store whenever the
// game changed it, and gives the page window.saladbar to read the game with. Nothing here loads
// anything from another origin.
'use strict';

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

// The store lives in IndexedDB as the same text file the desktop writes, with its backup beside it.
// One tab at a time keeps it: a second tab plays without saving.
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
  return firstTab.then((first) => {
    if (!first) return withoutStore('the game is open in another tab, this one plays without saving');
    FS.mkdir(storeFolder);
    FS.mount(IDBFS, {}, storeFolder);
    return new Promise((resolve) => {
      FS.syncfs(true, (error) => {
        if (!error) { resolve(true); return; }
        FS.unmount(storeFolder);
        resolve(noStorage());
      });
    });
  }).catch(noStorage);
}

// Every file the manifest lists, fetched from this origin while the game's code compiles, then
// written into /assets.
function fetchAssets() {
  const files = (node, into) => {
    if (Array.isArray(node)) node.forEach((n) => files(n, into));
    else if (node && typeof node === 'object') {
      for (const key of Object.keys(node)) {
        if (key === 'file' && typeof node[key] === 'string') into.push(node[key]);
        else files(node[key], into);
      }
    }
    return into;
  };
  const bytes = (name) => fetch('assets/' + name).then((r) => {
    if (!r.ok) throw new Error('cannot load assets/' + name + ' (' + r.status + ')');
    return r.arrayBuffer();
  });
  return bytes('manifest.json').then((manifest) => {
    const listed = files(JSON.parse(new TextDecoder().decode(manifest)), []);
    return Promise.all(listed.map((name) => bytes(name).then((data) => ({ name, data }))))
      .then((loaded) => [{ name: 'manifest.json', data: manifest }].concat(loaded));
  });
}
const assetsFetched = fetchAssets();

function writeAssets(loaded) {
  FS.mkdir('/assets');
  for (const file of loaded) {
    let folder = '/assets';
    for (const part of file.name.split('/').slice(0, -1)) {
      folder += '/' + part;
      if (!FS.analyzePath(folder).exists) FS.mkdir(folder);
    }
    FS.writeFile('/assets/' + file.name, new Uint8Array(file.data));
  }
}

let storeKept = false;
Module['preRun'] = [() => {
  addRunDependency('saladbar-start');
  Promise.all([openStore(), assetsFetched.then(writeAssets)]).then((ready) => {
    storeKept = ready[0];
    if (storeKept) options.push('--prefs', storeFolder + '/prefs.txt');
    removeRunDependency('saladbar-start');
  }).catch((error) => console.error('saladbar: ' + error.message));
}];

// Saving: one write to IndexedDB at a time; a change during a write is written right after it.
let saving = false, saveAgain = false;
function save() {
  if (!storeKept) return;
  if (saving) { saveAgain = true; return; }
  saving = true;
  FS.syncfs(false, (error) => {
    if (error) console.warn('saladbar: the store could not be saved (' + error + ')');
    saving = false;
    if (saveAgain) { saveAgain = false; save(); }
  });
}

// What the page's own events mean to the game.
function listen() {
  const audioContext = () => Module['SDL2'] && Module['SDL2'].audioContext;
  const hidden = () => {
    const away = document.visibilityState === 'hidden';
    Module._saladbar_set_hidden(away ? 1 : 0);
    const audio = audioContext();
    if (audio) (away ? audio.suspend() : audio.resume()).catch(() => {});
  };
  document.addEventListener('visibilitychange', hidden);
  hidden();
  addEventListener('pagehide', save);
  addEventListener('online', () => Module._saladbar_set_online(1));
  addEventListener('offline', () => Module._saladbar_set_online(0));
  // The back gesture or button comes back to this entry of the history: it is the game's back key.
  history.pushState({ saladbar: true }, '');
  addEventListener('popstate', () => {
    if (leaving) return;
    Module._saladbar_back();
    history.pushState({ saladbar: true }, '');
  });
  // The first touch may ask for what only a touch can: full screen, landscape and sound. A touch
  // counts as the player's own gesture once the finger lifts.
  const firstTouch = () => {
    removeEventListener('pointerup', firstTouch, true);
    const stage = document.documentElement;
    if (stage.requestFullscreen) {
      stage.requestFullscreen({ navigationUI: 'hide' }).then(() => {
        if (screen.orientation && screen.orientation.lock) return screen.orientation.lock('landscape');
      }).catch(() => {});
    }
    const audio = audioContext();
    if (audio && audio.state === 'suspended') audio.resume().catch(() => {});
  };
  addEventListener('pointerup', firstTouch, true);
  // Only the game sees touches: no scrolling, zooming or long-press menu.
  for (const type of ['touchstart', 'touchmove', 'gesturestart', 'contextmenu']) {
    document.addEventListener(type, (e) => e.preventDefault(), { passive: false });
  }
}

let leaving = false;
// What the game calls (EM_ASM in the host); it lives in the module's scope, out of the page's reach.
const saladbarPage = {
  save,
  // The exit prompt's yes: back to the page before the game.
  leave() {
    leaving = true;
    save();
    history.go(-2);
  },
  running() {
    listen();
    const read = cwrap('saladbar_read', 'string', ['string']);
    const locate = cwrap('saladbar_locate', 'string', ['string']);
    Object.defineProperty(globalThis, 'saladbar', {
      value: Object.freeze({
        frames: () => Module._saladbar_frames(),
        read: (target) => read(String(target)),
        locate: (name) => JSON.parse(locate(String(name))),
      }),
      writable: false,
      configurable: false,
    });
  },
};
