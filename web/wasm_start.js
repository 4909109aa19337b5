// The program's side of the page until page.js is there: what roundedit.js
// reads as it runs, the canvas its pictures go to and the key it waits for,
// which page.js takes over when it comes (roundeditPage.up). roundedit.js
// runs before page.js (index.html names it right after the canvas), and
// the program starts at once where its first picture does not need the
// folder; where it does (a link's round, picture files of the user's own)
// the start waits for page.js and the folder. The program's code is
// compiled from the moment the page is read; a host that serves it without
// the wasm type, or a browser without streaming compilation, gets it
// compiled from its bytes.
'use strict';

(function () {
  const kScreenWidth = 640;
  const kScreenHeight = 400;
  const { folder: kWorkFolder, ownPicturesKey: kOwnPicturesKey } = window.roundeditStore;
  const kBundledFolder = '/bundled';  // the pictures in the program's memory
  const kPictureNames = ['title', 'back.fnt', 'item.fnt'];
  const kRecording = '/session.roundedit';  // session.js hands it over

  const streamed = window.WebAssembly && WebAssembly.compileStreaming
    ? WebAssembly.compileStreaming(fetch('roundedit.wasm'))
    : Promise.reject(new Error('no streaming compilation'));
  streamed.catch(() => {});
  const compiled = () => streamed.catch(() => fetch('roundedit.wasm')
    .then((response) => response.arrayBuffer()).then((bytes) => WebAssembly.compile(bytes)));

  // What came before page.js, for it to take over.
  const early = window.roundeditEarly = {
    failures: [],  // error and unhandledrejection events
    presents: 0,
    firstPresentTime_ms: 0,
    lastPresentTime_ms: 0,
    keyRequest: null,  // the program's wait for its first key
    messages: [],
    errors: [],
    ending: '',  // the page hook the program's end called
    runtimeUp: false,
  };
  // The page's own scripts (page.js, as index.html names it) run once the
  // program has drawn its first picture, so that the picture does not wait
  // behind them; at once where the start waits for them or something
  // failed, and at the latest a second after the page is read.
  const kPageAtTheLatest_ms = 1000;
  let pageLoading = false;
  function loadPage() {
    if (pageLoading) return;
    pageLoading = true;
    const run = () => {
      const script = document.createElement('script');
      script.src = document.getElementById('page-script').dataset.src;
      document.body.append(script);
    };
    if (document.readyState === 'loading') document.addEventListener('DOMContentLoaded', run);
    else run();
  }
  document.addEventListener('DOMContentLoaded', () => setTimeout(loadPage, kPageAtTheLatest_ms));
  const keep = (event) => {
    if (early.failures) early.failures.push(event);
    loadPage();
  };
  window.addEventListener('error', keep, true);
  window.addEventListener('unhandledrejection', keep);

  function ownPicturesKept() {
    try {
      return localStorage.getItem(kOwnPicturesKey) === '1';
    } catch (error) {
      return true;  // nothing to go by: wait for the folder
    }
  }
  const waitsForFolder = ownPicturesKept() || new URLSearchParams(location.hash.slice(1)).has('r');
  if (waitsForFolder) loadPage();

  let context = null;
  const canvasContext = () =>
    (context ||= document.getElementById('screen').getContext('2d', { alpha: false }));
  // A canvas's first context and first picture cost more than a
  // millisecond each to set up: index.html has this done as soon as the
  // canvas is there, while roundedit.js is still on its way, so that the
  // program's first picture does not wait for it. One black pixel on the
  // opaque black canvas shows nothing.
  early.prepareCanvas = () => {
    canvasContext().putImageData(new ImageData(1, 1), 0, 0);
  };
  // The rows [firstRow, firstRow + rows) of the program's RGBA picture.
  early.draw = (heap, rgba, firstRow, rows) => {
    const pixels = new Uint8ClampedArray(heap.buffer, rgba, kScreenWidth * kScreenHeight * 4);
    canvasContext().putImageData(new ImageData(pixels, kScreenWidth, kScreenHeight),
                                 0, 0, 0, firstRow, kScreenWidth, rows);
  };

  // The folder's own picture files, where it has them, else the bundled ones.
  function linkBundledPictures() {
    const FS = Module.FS;
    for (const name of kPictureNames) {
      const path = kWorkFolder + '/' + name;
      if (!FS.analyzePath(path).exists) FS.symlink(kBundledFolder + '/' + name, path);
    }
  }

  window.Module = {
    // roundedit.js keeps this very array: a link's round is added to it.
    arguments: ['--record', kRecording],
    roundeditRecording: kRecording,
    roundeditWaitsForFolder: waitsForFolder,
    preInit: [() => {
      Module.FS.mkdir(kWorkFolder);
      if (waitsForFolder && !Module.pageUp) Module.addRunDependency('roundedit-page');
    }],
    onRuntimeInitialized: () => {
      linkBundledPictures();
      Module.FS.chdir(kWorkFolder);
      early.runtimeUp = true;
      if (Module.roundeditRuntimeUp) Module.roundeditRuntimeUp();
    },
    // A failure is left unhandled: page.js tells the user what failed.
    instantiateWasm: (imports, receiveInstance) => {
      compiled().then((module) => WebAssembly.instantiate(module, imports)
        .then((instance) => receiveInstance(instance, module)));
      return {};  // its exports come with receiveInstance
    },
    print: (text) => console.log(text),
    printErr: (text) => {
      console.error(text);
      if (Module.roundeditPrintErr) Module.roundeditPrintErr(text);
      else early.errors.push(text);
    },
    roundeditPresent: (...picture) => {
      early.draw(...picture);
      early.presents++;
      early.lastPresentTime_ms = performance.now();
      early.firstPresentTime_ms ||= early.lastPresentTime_ms;
      loadPage();
    },
    roundeditNextKey: () => new Promise((resolve) => { early.keyRequest = resolve; }),
    roundeditMessage: (text) => early.messages.push(text),
    roundeditTextMode: () => {
      early.ending = 'roundeditTextMode';
      loadPage();
    },
    roundeditClose: () => {
      early.ending = 'roundeditClose';
      loadPage();
    },
  };
})();
