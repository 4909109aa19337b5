// The page around the editor: the canvas at a whole-number scale, the
// keyboard, the WebAudio tone, and the editor's folder kept in IndexedDB.
// It defines the Module object before roundedit.js runs; the program calls
// the roundedit* hooks through src/platform/browser/browser_backend.cpp.
'use strict';

(function () {
  const kScreenWidth = 640;
  const kScreenHeight = 400;
  // The editor's working folder, persisted with IDBFS (index.html names it,
  // since it already opens the folder's database).
  const kWorkFolder = window.roundeditStore.folder;
  // The bundled picture files, preloaded with roundedit.data.
  const kBundledFolder = '/bundled';
  const kPictureNames = ['title', 'back.fnt', 'item.fnt'];
  // A quiet square wave: at full scale it would be harsh in headphones.
  const kToneGain = 0.08;
  // How far ahead of the audio clock a tone after silence starts, so that
  // its first sample is never in the past.
  const kToneLead_s = 0.005;
  // The editor reads at most 32000 bytes of a file; anything far larger is
  // surely not meant for it, and would only fill the browser's store.
  const kLargestUpload_bytes = 1 << 20;

  const canvas = document.getElementById('screen');
  const context = canvas.getContext('2d', { alpha: false });
  const statusLine = document.getElementById('status');
  const roundList = document.getElementById('rounds');
  const upload = document.getElementById('upload');

  // What tests and measurements read: the events the program sent, the
  // tones as scheduled on the audio clock, and when pictures were shown.
  const probe = {
    events: [],
    tones: [],
    presents: 0,
    lastKeyTime_ms: 0,
    lastPresentTime_ms: 0,
    firstPresentTime_ms: 0,
    keyToPresent_ms: [],
    keyToFrame_ms: [],
    keys: [],  // what the program was given, as browser_keys encodes it
    pointers: 0,  // pointer events given to it
    audio: 'none',  // 'playing' once the first key press made the AudioContext
    ended: false,
    syncs: 0,
  };

  function setStatus(text) { statusLine.textContent = text; }


  // ------------------------------------------------------------------
  // The picture

  function fitCanvas() {
    const ratio = window.devicePixelRatio || 1;
    const room = document.getElementById('stage').getBoundingClientRect();
    let scale = Math.max(1, Math.floor(Math.min(room.width * ratio / kScreenWidth,
                                                room.height * ratio / kScreenHeight)));
    // A phone: whole device pixels would leave much of its width unused.
    if (scale * kScreenWidth / ratio < 0.9 * room.width &&
        room.width * kScreenHeight / kScreenWidth <= room.height) {
      scale = room.width * ratio / kScreenWidth;
    }
    canvas.style.width = (kScreenWidth * scale / ratio) + 'px';
    canvas.style.height = (kScreenHeight * scale / ratio) + 'px';
  }
  window.addEventListener('resize', fitCanvas);
  fitCanvas();
  context.fillStyle = '#000';
  context.fillRect(0, 0, kScreenWidth, kScreenHeight);
  probe.pageFrameTime_ms = performance.now();  // what the page alone shows, for comparison

  function present(heap, rgba, firstRow, rows) {
    const pixels = new Uint8ClampedArray(heap.buffer, rgba, kScreenWidth * kScreenHeight * 4);
    context.putImageData(new ImageData(pixels, kScreenWidth, kScreenHeight),
                         0, 0, 0, firstRow, kScreenWidth, rows);
    probe.presents++;
    probe.lastPresentTime_ms = performance.now();
    probe.firstPresentTime_ms ||= probe.lastPresentTime_ms;
    const keyTime_ms = probe.lastKeyTime_ms;
    if (keyTime_ms) {
      probe.keyToPresent_ms.push(probe.lastPresentTime_ms - keyTime_ms);
      // The next animation frame is the one that shows the change.
      requestAnimationFrame(() => probe.keyToFrame_ms.push(performance.now() - keyTime_ms));
      probe.lastKeyTime_ms = 0;
    }
  }

  // ------------------------------------------------------------------
  // Keys

  const keys = { queue: [], waiter: null, idleWaiters: [], waiting: false };
  let keyTextBuffer = 0;  // in the program's memory: two strings of 64 bytes
  const kKeyTextBytes = 64;

  function modifierFlags(event) {
    return (event.ctrlKey ? 1 : 0) | (event.altKey ? 2 : 0) | (event.shiftKey ? 4 : 0) |
           (event.metaKey ? 8 : 0);
  }

  // Asks the program's own table (src/platform/browser/browser_keys.cpp).
  function keyCodes(event) {
    if (!keyTextBuffer) keyTextBuffer = Module._malloc(2 * kKeyTextBytes);
    Module.stringToUTF8(event.code, keyTextBuffer, kKeyTextBytes);
    Module.stringToUTF8(event.key, keyTextBuffer + kKeyTextBytes, kKeyTextBytes);
    return Module._roundedit_key_codes(keyTextBuffer, keyTextBuffer + kKeyTextBytes,
                                       modifierFlags(event));
  }

  function settleIdle() {
    if (!keys.waiting || keys.queue.length) return;
    const waiters = keys.idleWaiters;
    keys.idleWaiters = [];
    waiters.forEach((resolve) => resolve());
  }

  function pushKey(codes) {
    if (keys.waiter) {
      const resolve = keys.waiter;
      keys.waiter = null;
      keys.waiting = false;
      resolve(codes);
    } else {
      keys.queue.push(codes);
    }
  }

  function nextKey() {
    forgetBundledLinks();
    if (keys.queue.length) return Promise.resolve(keys.queue.shift());
    return new Promise((resolve) => {
      keys.waiter = resolve;
      keys.waiting = true;
      settleIdle();
    });
  }

  // Keys typed into the file list's controls stay theirs.
  function isForThePage(event) {
    return event.target instanceof Element && event.target.closest('#files, .own-keys') !== null;
  }

  window.addEventListener('keydown', (event) => {
    if (!running || isForThePage(event)) return;
    audioAfterThisKey();
    const codes = keyCodes(event);
    if (codes < 0) return;
    event.preventDefault();
    probe.lastKeyTime_ms = event.timeStamp;
    probe.keys.push(codes);
    pushKey(codes);
  });
  canvas.addEventListener('pointerdown', () => canvas.focus());

  // ------------------------------------------------------------------
  // The speaker: one square-wave oscillator whose frequency and gain are
  // set on the audio clock, which advances by the program's delays, so a
  // tone lasts exactly as long as the program asked, whatever the timers do.

  const audio = { context: null, pending: false, oscillator: null, gain: null, clock_s: 0, tone: null };

  // Made at the first key press: the browser lets a page sound only after a
  // gesture, and making it at the first tone would delay that tone. Making
  // it takes tens of milliseconds, so it waits until the key's picture is
  // on the screen; the gesture still counts then.
  function audioAfterThisKey() {
    if (audio.context) {
      if (audio.context.state === 'suspended') audio.context.resume();
      return;
    }
    if (audio.pending) return;
    audio.pending = true;
    requestAnimationFrame(() => setTimeout(startAudio, 0));
  }

  function startAudio() {
    if (audio.context) return;
    const AudioContextType = window.AudioContext || window.webkitAudioContext;
    if (!AudioContextType) return;
    try {
      audio.context = new AudioContextType();
      audio.gain = audio.context.createGain();
      audio.gain.gain.value = 0;
      audio.gain.connect(audio.context.destination);
      audio.oscillator = audio.context.createOscillator();
      audio.oscillator.type = 'square';
      audio.oscillator.connect(audio.gain);
      audio.oscillator.start();
      probe.audio = 'playing';
    } catch (error) {
      audio.context = null;  // no sound device: the editor runs silently
    }
  }

  function audioNow_s() {
    if (!audio.context) return audio.clock_s;
    if (!audio.tone) audio.clock_s = Math.max(audio.clock_s, audio.context.currentTime + kToneLead_s);
    return audio.clock_s;
  }

  function endTone() {
    if (!audio.tone) return;
    audio.tone.end_s = audio.clock_s;
    probe.tones.push(audio.tone);
    audio.tone = null;
  }

  function tone(freq_hz) {
    probe.events.push('sound ' + freq_hz);
    const at = audioNow_s();
    endTone();
    audio.tone = { tone_hz: freq_hz, start_s: at, end_s: at };
    if (!audio.context) return;
    audio.oscillator.frequency.setValueAtTime(freq_hz, at);
    audio.gain.gain.setValueAtTime(kToneGain, at);
  }

  function silence() {
    probe.events.push('nosound');
    const at = audioNow_s();
    endTone();
    if (audio.context) audio.gain.gain.setValueAtTime(0, at);
  }

  function wait(delay_ms) {
    probe.events.push('delay ' + delay_ms);
    if (audio.tone) audio.clock_s += delay_ms / 1000;
  }

  // ------------------------------------------------------------------
  // Files

  const FS = () => Module.FS;
  let running = false;
  let lastSignature = '';
  const sync = { busy: false, again: false };
  let downloadUrls = [];

  function workPath(name) { return kWorkFolder + '/' + name; }

  function folderEntries() {
    return FS().readdir(kWorkFolder).filter((name) => name !== '.' && name !== '..')
      .map((name) => ({ name, stat: FS().lstat(workPath(name)) }))
      .filter((entry) => FS().isFile(entry.stat.mode))
      .sort((a, b) => a.name.localeCompare(b.name));
  }

  function folderSignature() {
    return folderEntries().map((e) => e.name + ':' + e.stat.size + ':' + e.stat.mtime.getTime())
      .join('/');
  }

  function syncToStore() {
    if (sync.busy) {
      sync.again = true;
      return;
    }
    sync.busy = true;
    FS().syncfs(false, (error) => {
      sync.busy = false;
      probe.syncs++;
      if (error) setStatus('Could not keep the rounds in this browser: ' + error);
      if (sync.again) {
        sync.again = false;
        syncToStore();
      }
    });
  }

  // After every save of the program (src/platform/browser/browser_file_system.cpp).
  function saved() {
    lastSignature = folderSignature();
    syncToStore();
    listRounds();
  }

  // After the page's own changes, and when the page is hidden or left.
  function syncIfChanged() {
    const signature = folderSignature();
    if (signature === lastSignature) return;
    lastSignature = signature;
    syncToStore();
    listRounds();
  }

  function listRounds() {
    downloadUrls.forEach((url) => URL.revokeObjectURL(url));
    downloadUrls = [];
    roundList.replaceChildren();
    for (const entry of folderEntries()) {
      const url = URL.createObjectURL(new Blob([FS().readFile(workPath(entry.name))],
                                               { type: 'application/octet-stream' }));
      downloadUrls.push(url);
      const link = document.createElement('a');
      link.href = url;
      link.download = entry.name;
      link.textContent = entry.name;
      const remove = document.createElement('button');
      remove.type = 'button';
      remove.textContent = 'remove';
      remove.title = 'Remove ' + entry.name + ' from the editor\'s folder';
      remove.addEventListener('click', () => removeFile(entry.name));
      const item = document.createElement('li');
      item.append(link, ' (' + entry.stat.size + ' bytes) ', remove);
      roundList.append(item);
    }
    if (!roundList.childElementCount) roundList.append('none yet');
  }

  // The way out of a picture of the user's that the editor cannot start with.
  function removeFile(name) {
    FS().unlink(workPath(name));
    setStatus('Removed ' + name + ' from the editor\'s folder.');
    syncIfChanged();
    canvas.focus();
  }

  // The program reads its pictures from its working folder. Where the user
  // has not put pictures of their own there, links to the bundled ones stand
  // in until the program has read them; they never reach the store.
  function linkBundledPictures() {
    for (const name of kPictureNames) {
      if (!FS().analyzePath(workPath(name)).exists) {
        FS().symlink(kBundledFolder + '/' + name, workPath(name));
      }
    }
  }

  function forgetBundledLinks() {
    for (const name of kPictureNames) {
      const path = workPath(name);
      try {
        if (FS().isLink(FS().lstat(path).mode)) FS().unlink(path);
      } catch (error) {
        // not there: nothing to forget
      }
    }
  }

  // Only a plain name: the file lands in the editor's folder and nowhere else.
  function uploadName(name) {
    const base = name.split(/[\\/]/).pop();
    return base === '' || base === '.' || base === '..' ? null : base;
  }

  async function putUploads(files) {
    forgetBundledLinks();  // an upload must replace a link, not write through it
    const put = [];
    const refused = [];
    for (const file of files) {
      const name = uploadName(file.name);
      if (!name || file.size > kLargestUpload_bytes) {
        refused.push(file.name);
        continue;
      }
      FS().writeFile(workPath(name), new Uint8Array(await file.arrayBuffer()));
      put.push(name);
    }
    const pictures = put.filter((name) => kPictureNames.includes(name));
    setStatus('Put into the editor\'s folder: ' + (put.join(', ') || 'nothing') +
              (pictures.length ? '. Reload the page to draw with the new pictures.' : '.') +
              (refused.length ? ' Not taken (no plain name, or larger than 1 MiB): ' +
                                refused.join(', ') + '.' : ''));
    syncIfChanged();
    upload.value = '';
    canvas.focus();
  }
  upload.addEventListener('change', () => putUploads(Array.from(upload.files)));

  // Run as soon as roundedit.js has been read, so that reading the store
  // overlaps the compiling of the wasm (preRun would wait for it).
  function mountWorkFolder() {
    FS().mkdir(kWorkFolder);
    FS().mount(Module.IDBFS, {}, kWorkFolder);
    Module.addRunDependency('roundedit-store');
    pageParts.readStore((error) => {
      if (error) setStatus('Could not read the rounds kept in this browser: ' + error);
      Promise.all(pageParts.beforeStart.map((prepare) => prepare()))
        .finally(() => Module.removeRunDependency('roundedit-store'));
    });
  }

  function startInWorkFolder() {
    linkBundledPictures();
    FS().chdir(kWorkFolder);
    lastSignature = folderSignature();
    listRounds();
    running = true;
    setStatus('Type on the keyboard; the numeric keypad moves and places. ' +
              'Answer a menu with a digit and Enter.');
    canvas.focus();
  }

  window.addEventListener('beforeunload', (event) => {
    if (running && Module._roundedit_has_unsaved_changes()) {
      event.preventDefault();
      event.returnValue = '';
    }
  });
  window.addEventListener('pagehide', () => { if (running) syncIfChanged(); });
  document.addEventListener('visibilitychange', () => {
    if (running && document.visibilityState === 'hidden') syncIfChanged();
  });

  // ------------------------------------------------------------------
  // The program

  function ended(text) {
    running = false;
    probe.ended = true;
    forgetBundledLinks();  // a start that failed never reached the first key
    syncIfChanged();
    setStatus(text);
  }

  window.Module = {
    preInit: [mountWorkFolder],
    onRuntimeInitialized: startInWorkFolder,
    print: (text) => console.log(text),
    printErr: (text) => {
      console.error(text);
      if (!running) setStatus(statusLine.textContent + ' ' + text);
    },
    roundeditOpen: () => {},
    roundeditClose: () => ended('The editor has ended. Reload the page to start it again.'),
    roundeditTextMode: () => ended('The editor could not start: a picture file is missing or ' +
                                   'empty. Put in a good one or remove yours, then reload.'),
    roundeditPresent: present,
    roundeditNextKey: nextKey,
    roundeditTone: tone,
    roundeditSilence: silence,
    roundeditWait: wait,
    roundeditSaved: saved,
    roundeditMessage: (text) => setStatus(statusLine.textContent + ' ' + text),
  };

  // What the page's other scripts (pointer.js, touch_pad.js, round_link.js,
  // drop.js) build on. `beforeStart` holds functions run once the folder is
  // read, before the program starts; the start waits for their promises.
  const pageParts = window.roundeditPage = {
    canvas,
    setStatus,
    putUploads,
    uploadName,
    keyCodes,
    beforeStart: [],
    fitCanvas,
    sendKey: (codes) => {
      if (!running) return;
      audioAfterThisKey();
      probe.keys.push(codes);
      pushKey(codes);
    },
    sendPointer: (codes) => {
      if (!running || codes < 0) return;
      audioAfterThisKey();
      probe.pointers++;
      pushKey(codes);
    },
    get running() { return running; },
  };

  // For tests and measurements.
  window.roundedit = {
    probe,
    // Resolves once the program waits for a key and none is queued.
    idle: () => new Promise((resolve) => {
      keys.idleWaiters.push(resolve);
      settleIdle();
    }),
    synced: () => new Promise((resolve) => {
      const check = () => (sync.busy ? setTimeout(check, 5) : resolve(probe.syncs));
      check();
    }),
    get running() { return running; },
  };
})();
