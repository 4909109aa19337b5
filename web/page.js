// The page around the editor: the canvas at a whole-number scale, the
// keyboard, the WebAudio tone, and the editor's folder kept in IndexedDB
// (store.js) with the unsaved round of a tab that is gone (recovery.js).
// It adds its hooks to the Module object of wasm_start.js (roundedit.js may
// have run by then); the program calls the roundedit* hooks through
// src/platform/browser/browser_backend.cpp.
'use strict';

(function () {
  const kScreenWidth = 640;
  const kScreenHeight = 400;
  // The editor's working folder (index.html names it, since it already
  // opens the folder's database).
  const kWorkFolder = window.roundeditStore.folder;
  // The picture files; the folder's own go before the bundled ones.
  const kPictureNames = ['title', 'back.fnt', 'item.fnt'];
  // A quiet square wave: at full scale it would be harsh in headphones.
  const kToneGain = 0.08;
  // How far ahead of the audio clock a tone after silence starts, so that
  // its first sample is never in the past.
  const kToneLead_s = 0.005;
  // The editor reads at most 32000 bytes of a file; anything far larger is
  // surely not meant for it, and would only fill the browser's store.
  const kLargestUpload_bytes = 1 << 20;
  // The file-name field takes at most 20 characters, each of plain ASCII
  // without the space: a name past that could never be loaded.
  const kLongestName = 20;
  const kTypableName = /^[!-~]+$/;
  // The focus ring around the canvas, outside it.
  const kRing_px = 2;
  // What the file list keeps at least below the canvas in a short window:
  // the status line and the upload control.
  const kLeastFilesHeight_px = 64;
  // The file list's width where it stands beside the screen (page.css).
  const kFilesBeside_px = 320;
  // Past this, a start that has not come says so (it may still come).
  const kSlowStart_ms = 10000;
  const kRoundFileBytes = 931;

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
  };

  let startFailure = '';  // what kept the editor from starting, once it is known

  function setStatus(text) {
    statusLine.textContent = text;
    if (!startFailure) statusLine.classList.remove('failure');
    fitSoon();
  }


  // ------------------------------------------------------------------
  // The picture

  // The whole screen is always in the window: at the largest whole number
  // of device pixels per screen pixel beside the whole file list, else at
  // one (the list then scrolls), else as large as the window allows.
  function fitCanvas() {
    const ratio = window.devicePixelRatio || 1;
    const files = document.getElementById('files');
    document.body.classList.remove('beside');
    // The touch pad (touch_pad.js) takes its room below or beside the screen.
    const pad = window.roundeditPage && window.roundeditPage.padRoom
      ? window.roundeditPage.padRoom() : { width: 0, height: 0 };
    const width = document.documentElement.clientWidth - pad.width;
    const height = document.documentElement.clientHeight - pad.height;
    const filesHeight = files.scrollHeight + files.offsetHeight - files.clientHeight;
    const fits = (width_px, height_px) => Math.min(width_px * ratio / kScreenWidth,
                                                   height_px * ratio / kScreenHeight);
    const ring = 2 * kRing_px;
    let scale = Math.floor(fits(width - ring, height - ring - filesHeight));
    // A wide, short window: the list beside the screen, which then stays whole
    // at one device pixel a pixel or more, and the list needs no scrolling.
    const besideScale = Math.floor(fits(width - ring - kFilesBeside_px, height - ring));
    const beside = scale < 1 && besideScale >= 1 && !pad.width && !pad.height;
    document.body.classList.toggle('beside', beside);
    if (beside) scale = besideScale;
    // Where room is short the ring may be cut off, the screen never.
    if (scale < 1) scale = Math.min(1, fits(width, height - Math.min(filesHeight, kLeastFilesHeight_px)));
    // A phone: whole device pixels would leave much of its width unused.
    const widthFilling = (width - ring) * ratio / kScreenWidth;
    if (scale < 0.9 * widthFilling && (width - ring) * kScreenHeight / kScreenWidth <=
        height - ring - Math.min(filesHeight, kLeastFilesHeight_px)) {
      scale = widthFilling;
    }
    canvas.style.width = (kScreenWidth * scale / ratio) + 'px';
    canvas.style.height = (kScreenHeight * scale / ratio) + 'px';
    document.getElementById('stage').style.minHeight =
      Math.min(kScreenHeight * scale / ratio + ring, height) + 'px';
  }
  window.addEventListener('resize', fitCanvas);
  fitCanvas();
  // A change of the texts below the screen fits it again before the next
  // frame: reading the layout at once would make the program's start wait.
  let fitPending = false;
  function fitSoon() {
    if (fitPending) return;
    fitPending = true;
    requestAnimationFrame(() => {
      fitPending = false;
      fitCanvas();
    });
  }
  // Black until the program's first picture, which may be there already.
  if (!(window.roundeditEarly && window.roundeditEarly.presents)) {
    context.fillStyle = '#000';
    context.fillRect(0, 0, kScreenWidth, kScreenHeight);
  }
  probe.pageFrameTime_ms = performance.now();  // what the page alone shows, for comparison

  function present(...picture) {
    window.roundeditEarly.draw(...picture);
    if (pageParts.onPresent) pageParts.onPresent(...picture);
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
    if (folderRead) return folderRead.then(() => {
      folderRead = null;
      return nextKey();
    });
    forgetBundledLinks();
    keepUnsavedRound();
    if (running && pageParts.onWait) pageParts.onWait();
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
  // Tab past the last control comes round to the canvas (and Shift+Tab
  // past the canvas to the last control), never to the page's body, where
  // nothing shows the focus.
  document.addEventListener('keydown', (event) => {
    if (event.key !== 'Tab' || event.ctrlKey || event.altKey || event.metaKey) return;
    const stops = [canvas, ...document.querySelectorAll('#files :is(a[href], button, input)')]
      .filter((stop) => stop.getClientRects().length);
    const [from, to] = event.shiftKey ? [stops[0], stops.at(-1)] : [stops.at(-1), stops[0]];
    if (document.activeElement !== from) return;
    event.preventDefault();
    to.focus();
  });
  // A link or button clicked with the mouse hands the keys back to the
  // editor; one reached with Tab keeps the focus for the next Tab.
  function backToEditor(event) { if (event.detail > 0) canvas.focus(); }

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
  const folderStore = window.roundeditFolder;
  const recovery = window.roundeditRecovery;
  let running = false;
  let downloadUrls = [];
  // The store's writes under way, and the files it could not take (which
  // this tab then keeps whatever the store says).
  const writes = { pending: 0, waiters: [], failed: new Set() };
  // Read at once, while the program is still on its way.
  const storedFiles = folderStore.files();

  function workPath(name) { return kWorkFolder + '/' + name; }

  // Not a save's file under its temporary name (browser_file_system.cpp),
  // which the store may still be taking.
  const isSaving = (name) => name.startsWith('.') && name.endsWith('.saving');

  function folderEntries() {
    return FS().readdir(kWorkFolder).filter((name) => name !== '.' && name !== '..' && !isSaving(name))
      .map((name) => ({ name, stat: FS().lstat(workPath(name)) }))
      .filter((entry) => FS().isFile(entry.stat.mode))
      .sort((a, b) => a.name.localeCompare(b.name, undefined, { numeric: true }));
  }

  function localFile(name) {
    try {
      return FS().lstat(workPath(name));
    } catch (error) {
      return null;
    }
  }

  // The name in the editor's folder of a path the program saved to, or ''
  // where it is outside the folder.
  function folderName(path) {
    const parts = [];
    for (const part of (path.startsWith('/') ? path : FS().cwd() + '/' + path).split('/')) {
      if (part === '..') parts.pop();
      else if (part && part !== '.') parts.push(part);
    }
    const name = parts.pop() || '';
    return '/' + parts.join('/') === kWorkFolder ? name : '';
  }

  function settleWrites() {
    if (writes.pending) return;
    const waiters = writes.waiters;
    writes.waiters = [];
    waiters.forEach((resolve) => resolve());
  }

  // Resolves to whether the store took the write.
  function storeWrite(name, writing) {
    writes.pending++;
    return writing.then(() => {
      writes.failed.delete(name);
      return true;
    }, (error) => {
      writes.failed.add(name);
      setStatus('Could not keep ' + name + ' in this browser (' + ((error && error.name) || error) +
                '). Free some of its space: remove files here, or other sites\' data.');
      return false;
    }).finally(() => {
      writes.pending--;
      settleWrites();
    });
  }

  // The folder's file `name`, from `path` where it is not in place yet.
  function keepFile(name, path = workPath(name)) {
    const stat = FS().stat(path);
    return storeWrite(name, folderStore.put(name, FS().readFile(path), stat.mode, stat.mtime.getTime()));
  }

  function forgetFile(name) { return storeWrite(name, folderStore.remove(name)); }

  // At every save of the program (src/platform/browser/browser_file_system.cpp),
  // with its file still under the temporary name: whether the store took
  // it. A save the store refused is none; the program says so on its
  // screen, and the round stays unsaved (its copy in recovery.js too).
  async function saved(temp, path) {
    const name = folderName(path);
    if (name && !await keepFile(name, temp)) {
      sayWithDownload(statusLine.textContent + ' The round is not saved: download it, or save ' +
                      'it again once there is room.');
      return false;
    }
    setTimeout(listRounds);  // once the program has put the file in place
    return true;
  }

  // The folder takes a file as the store has it (none: it is removed),
  // unless its own copy is newer: a save of this tab under way.
  function takeRecord(name, record) {
    const local = localFile(name);
    const localFileStat = local && FS().isFile(local.mode) ? local : null;
    if (!record) {
      if (localFileStat) FS().unlink(workPath(name));
      return;
    }
    if (localFileStat) {
      const local_ms = localFileStat.mtime.getTime();
      const same = local_ms === record.time_ms && localFileStat.size === record.contents.length;
      if (local_ms > record.time_ms || same) return;
    }
    if (local && !localFileStat) FS().unlink(workPath(name));  // a bundled picture's link
    FS().writeFile(workPath(name), record.contents);
    FS().chmod(workPath(name), record.mode & 0o7777);
    FS().utime(workPath(name), record.time_ms, record.time_ms);
  }

  // Another tab saved, put or removed `name`.
  async function takeChange(name) {
    const record = await folderStore.file(name);
    if (!running) return;
    takeRecord(name, record);
    listRounds();
  }
  folderStore.onChange((name) => { if (running) takeChange(name); });

  // The whole folder as the store has it, for what another tab changed
  // while this one heard nothing (a browser without BroadcastChannel, a
  // tab that was frozen); only while the program waits for a key, and
  // without writes of this tab's own under way.
  async function catchUp() {
    const records = await folderStore.files();
    if (!running || !keys.waiting || writes.pending) return;
    const stored = new Set(records.map((record) => record.name));
    records.forEach((record) => takeRecord(record.name, record));
    folderEntries().filter((entry) => !stored.has(entry.name) && !writes.failed.has(entry.name))
      .forEach((entry) => FS().unlink(workPath(entry.name)));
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
      link.addEventListener('click', backToEditor);
      const remove = document.createElement('button');
      remove.type = 'button';
      remove.textContent = 'remove';
      remove.title = 'Remove ' + entry.name + ' from the editor\'s folder';
      remove.addEventListener('click', (event) => removeFile(entry.name, event));
      const item = document.createElement('li');
      item.append(link, ' (' + entry.stat.size + ' bytes) ', remove);
      roundList.append(item);
    }
    if (!roundList.childElementCount) roundList.append('none yet');
    noteOwnPictures();
    fitSoon();
  }

  function download(bytes, name) {
    const link = document.createElement('a');
    link.href = URL.createObjectURL(new Blob([bytes], { type: 'application/octet-stream' }));
    link.download = name;
    link.click();
    setTimeout(() => URL.revokeObjectURL(link.href), 60000);
  }

  // Every file of the folder in one zip archive, for a backup.
  function downloadAll(event) {
    const files = folderEntries().map((entry) => ({
      name: entry.name, contents: FS().readFile(workPath(entry.name)),
      time_ms: entry.stat.mtime.getTime(),
    }));
    download(window.roundeditZip.archive(files), 'roundedit-rounds.zip');
    backToEditor(event);
  }

  // The round in the editor as it stands, saved or not.
  function roundInEditor() {
    const at = Module._roundedit_round_bytes();
    return { name: Module.UTF8ToString(Module._roundedit_round_name()),
             bytes: Module.HEAPU8.slice(at, at + kRoundFileBytes) };
  }
  function downloadRound() {
    const { name, bytes } = roundInEditor();
    download(bytes, name.split('/').pop());
  }
  const sayWithDownload = (text) => setStatusWithAction(text, 'download', downloadRound);
  document.getElementById('download-all').addEventListener('click', downloadAll);

  // A status line with a button after its text.
  function setStatusWithAction(text, label, action) {
    setStatus(text + ' ');
    const button = document.createElement('button');
    button.type = 'button';
    button.textContent = label;
    button.addEventListener('click', (event) => {
      action();
      backToEditor(event);
    });
    statusLine.append(button);
  }

  // The way out of a picture of the user's that the editor cannot start with.
  // It can be put back for as long as the status line tells of it.
  function removeFile(name, event) {
    const path = workPath(name);
    const removed = { contents: FS().readFile(path), mode: FS().stat(path).mode };
    FS().unlink(path);
    forgetFile(name);
    listRounds();
    setStatusWithAction('Removed ' + name + ' from the editor\'s folder.', 'undo', () => {
      if (localFile(name)) {
        setStatus('Not put back: the folder has another ' + name + ' now.');
        return;
      }
      FS().writeFile(path, removed.contents);
      FS().chmod(path, removed.mode & 0o7777);
      keepFile(name);
      listRounds();
      setStatus('Put ' + name + ' back into the editor\'s folder.');
    });
    backToEditor(event);
  }

  // The program reads its pictures from its working folder. Where the user
  // has not put pictures of their own there, links to the bundled ones
  // (wasm_start.js) stand in until the program has read them; they never
  // reach the store.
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

  // Only a plain name the load command can type: the file lands in the
  // editor's folder and nowhere else.
  function uploadName(name) {
    const base = name.split(/[\\/]/).pop();
    if (base === '.' || base === '..' || base.length > kLongestName) return null;
    return kTypableName.test(base) ? base : null;
  }

  // Names in a line of the status: up to ten, a count past that.
  const namesSaid = (names) => (names.length > 10 ? names.length + ' files' : names.join(', '));
  const quoted = (name) => '"' + name + '"';

  async function putUploads(files) {
    forgetBundledLinks();  // an upload must replace a link, not write through it
    const put = [];
    const refused = [];
    const badNames = [];
    const renamed = [];
    const unread = [];  // a folder, or a file gone since it was chosen
    for (const file of files) {
      const name = uploadName(file.name);
      if (!name || file.size > kLargestUpload_bytes) {
        (name ? refused : badNames).push(file.name);
        continue;
      }
      let bytes;
      try {
        bytes = new Uint8Array(await file.arrayBuffer());
      } catch (error) {
        unread.push(quoted(file.name));
        continue;
      }
      FS().writeFile(workPath(name), bytes);
      keepFile(name);
      put.push(name);
      if (name !== file.name) renamed.push(quoted(file.name) + ' as ' + name);
    }
    const pictures = put.filter((name) => kPictureNames.includes(name));
    const said = (text, names) => (names.length ? ' ' + text + ': ' + namesSaid(names) + '.' : '');
    setStatus('Put into the editor\'s folder: ' + (namesSaid(put) || 'nothing') +
              (pictures.length ? '. Reload the page to draw with the new pictures.' : '.') +
              said('Renamed', renamed) +
              said('Not taken, as the load command could not type the name (at most ' +
                   kLongestName + ' characters of plain ASCII, no spaces)', badNames) +
              said('Not taken (larger than 1 MiB)', refused) +
              said('Not taken (a folder, or not readable)', unread));
    listRounds();
    upload.value = '';
    canvas.focus();
  }
  upload.addEventListener('change', () => putUploads(Array.from(upload.files)));

  // Whether the folder holds picture files of the user's own, noted for
  // the next start of any tab (wasm_start.js): their first picture is drawn
  // with them, so the start waits for the folder. Unknown counts as none.
  function isOwnPicture(name) {
    const stat = localFile(name);
    return stat !== null && FS().isFile(stat.mode);
  }
  function noteOwnPictures() {
    try {
      localStorage.setItem(window.roundeditStore.ownPicturesKey,
                           kPictureNames.some(isOwnPicture) ? '1' : '0');
    } catch (error) {
      // not kept: the next start waits for the folder
    }
  }

  // The folder's files, in the program's folder, as soon as both this page
  // and roundedit.js are there. IndexedDB can take long on a first visit:
  // the program starts without the folder where its first picture does not
  // need it (wasm_start.js), and reads no key before it is in.
  let folderRead = null;
  function mountWorkFolder() {
    const waited = Module.roundeditWaitsForFolder;
    if (waited) Module.addRunDependency('roundedit-store');
    folderRead = storedFiles
      .then((records) => records.forEach((record) => takeRecord(record.name, record)),
            (error) => setStatus('Could not read the rounds kept in this browser: ' + error))
      .then(() => Promise.all(pageParts.beforeStart.map((prepare) => prepare())))
      .finally(() => {
        if (waited) Module.removeRunDependency('roundedit-store');
        else if (running) folderCameLate();
      });
  }
  function folderCameLate() {
    listRounds();
    if (!kPictureNames.some(isOwnPicture)) return;
    setStatus(statusLine.textContent + ' The editor\'s folder holds pictures of your own: ' +
              'reload the page to draw with them.');
  }

  // The program's runtime is up, in the folder (wasm_start.js), and this
  // page is there.
  function startInWorkFolder() {
    setTimeout(listRounds);  // after the program's first picture
    running = true;
    setStatus(pageParts.startWords || 'Type on the keyboard: the numeric keypad, or the number ' +
              'row, moves and places. Answer a menu with a digit and Enter.');
    canvas.focus();
    keepLeftRounds();
  }

  // ------------------------------------------------------------------
  // Unsaved rounds

  // At every wait for a key: the round as it stands, while it has changes.
  function keepUnsavedRound() {
    if (!running) return;
    if (!Module._roundedit_has_unsaved_changes()) {
      recovery.clear();
      return;
    }
    const { name, bytes } = roundInEditor();
    recovery.keep(name, bytes);
  }

  // NAME.recovered, else NAME.recovered.2, ...: never over another file.
  function recoveryName(name, taken) {
    const base = (name.split('/').pop() || 'round') + '.recovered';
    for (let number = 1; ; ++number) {
      const candidate = number === 1 ? base : base + '.' + number;
      if (!taken.has(candidate)) return candidate;
    }
  }

  // What a tab that is gone (closed, left or crashed) had not saved.
  async function keepLeftRounds() {
    const kept = [];
    await recovery.takeLeft(async (name, bytes) => {
      const taken = new Set((await folderStore.files()).map((record) => record.name)
        .concat(FS().readdir(kWorkFolder)));
      const copy = recoveryName(name, taken);
      FS().writeFile(workPath(copy), bytes);
      if (!await keepFile(copy)) return false;  // kept where it was, for the next start
      kept.push(name + ' as ' + copy);
      return true;
    }).catch(() => {});
    if (!kept.length) return;
    listRounds();
    setStatus('A round with unsaved changes, left when the page was last closed, is kept in ' +
              'the folder: ' + kept.join(', ') + '. Load it with the file menu.');
  }

  window.addEventListener('beforeunload', (event) => {
    if (running && Module._roundedit_has_unsaved_changes()) {
      event.preventDefault();
      event.returnValue = '';
    }
  });
  document.addEventListener('visibilitychange', () => {
    if (!running || document.visibilityState !== 'visible') return;
    catchUp();
    keepLeftRounds();
  });

  // ------------------------------------------------------------------
  // The program

  function ended(text) {
    running = false;
    probe.ended = true;
    forgetBundledLinks();  // a start that failed never reached the first key
    recovery.clear();  // a quit is the user's choice
    setStatus(text);
  }

  // A start that fails says what failed, at once where the browser tells.
  function startFailed(what) {
    if (running || probe.ended || startFailure) return;
    startFailure = what;
    statusLine.classList.add('failure');
    setStatus('The editor could not start: ' + what + '. Check the connection (or what blocks ' +
              'the site\'s files) and reload the page.');
  }
  function failedToLoad(event) {
    const file = event.target && (event.target.src || event.target.href);
    if (file) startFailed(file.split('/').pop() + ' could not be loaded');
    else if (!running) startFailed(String(event.message));
  }
  function failedToStart(event) {
    if (!running) startFailed(String((event.reason && event.reason.message) || event.reason));
  }
  window.addEventListener('error', failedToLoad, true);
  window.addEventListener('unhandledrejection', failedToStart);
  // What failed before this script was there (wasm_start.js kept it).
  const early = window.roundeditEarly;
  for (const event of (early && early.failures) || []) {
    (event.type === 'unhandledrejection' ? failedToStart : failedToLoad)(event);
  }
  if (early) early.failures = null;
  setTimeout(() => {
    if (running || probe.ended || startFailure) return;
    setStatus('The editor is still loading after ' + kSlowStart_ms / 1000 + ' seconds. If it ' +
              'does not come, check the connection and reload the page.');
  }, kSlowStart_ms);

  Object.assign(window.Module ||= {}, {
    roundeditRuntimeUp: startInWorkFolder,
    roundeditPrintErr: (text) => {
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
    onAbort: (what) => startFailed(String(what)),
    roundeditMessage: (text) => setStatus(statusLine.textContent + ' ' + text),
  });

  // What the page's other scripts (pointer.js, touch_pad.js, round_link.js,
  // drop.js, thumbnails.js) build on. `beforeStart` holds functions run once
  // the folder is read, before the program starts; the start waits for their
  // promises.
  const pageParts = window.roundeditPage = {
    canvas,
    setStatus,
    sayWithDownload,
    download,
    quoted,
    roundInEditor,
    putUploads,
    uploadName,
    keepFile,
    keyCodes,
    beforeStart: [],
    // Once the page's last script has run (page_up.js): the program may
    // start, the folder read (roundedit.js reads it as it starts where it
    // is not in yet).
    up: () => {
      Module.pageUp = true;
      if (!Module.FS) {
        // emscripten runs preInit from its end: this comes after
        // wasm_start.js's own, which makes the folder.
        (Module.preInit ||= []).unshift(mountWorkFolder);
        return;
      }
      mountWorkFolder();
      if (Module.roundeditWaitsForFolder) Module.removeRunDependency('roundedit-page');
      takeOverTheStart();
    },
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

  // What the program did before this page was there (wasm_start.js).
  function takeOverTheStart() {
    probe.presents += early.presents;
    probe.firstPresentTime_ms ||= early.firstPresentTime_ms;
    probe.lastPresentTime_ms ||= early.lastPresentTime_ms;
    early.errors.forEach(Module.roundeditPrintErr);
    if (early.runtimeUp) Module.roundeditRuntimeUp();
    early.messages.forEach(Module.roundeditMessage);  // after the page's own words, as they came
    if (early.ending) Module[early.ending]();
    if (early.keyRequest) nextKey().then(early.keyRequest);
  }

  // For tests and measurements.
  window.roundedit = {
    probe,
    // Resolves once the program waits for a key and none is queued.
    idle: () => new Promise((resolve) => {
      keys.idleWaiters.push(resolve);
      settleIdle();
    }),
    // Resolves once the store has every file this tab put or removed.
    synced: () => new Promise((resolve) => {
      writes.waiters.push(resolve);
      settleWrites();
    }),
    get running() { return running; },
  };
})();
