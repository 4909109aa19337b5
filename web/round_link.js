// A round as a link: index.html#r=DATA&n=NAME, DATA the base64url (no
// padding) of the raw DEFLATE stream of the round file's 931 bytes, NAME its
// file name. Opening one puts the round into the folder (as NAME.2, NAME.3,
// ... when another file holds NAME) and starts the editor with it, as the
// command line `roundedit NAME` does.
'use strict';

(function () {
  const page = window.roundeditPage;
  const kRoundBytes = 931;
  const kDefaultName = 'round.1';

  function toBase64Url(bytes) {
    let text = '';
    for (const byte of bytes) text += String.fromCharCode(byte);
    return btoa(text).replace(/\+/g, '-').replace(/\//g, '_').replace(/=+$/, '');
  }

  // Throws on anything that is not base64url.
  function fromBase64Url(text) {
    if (!/^[A-Za-z0-9_-]*$/.test(text)) throw new Error('not base64url');
    return Uint8Array.from(atob(text.replace(/-/g, '+').replace(/_/g, '/')), (c) => c.charCodeAt(0));
  }

  async function throughStream(bytes, stream) {
    const piped = new Blob([bytes]).stream().pipeThrough(stream);
    return new Uint8Array(await new Response(piped).arrayBuffer());
  }

  // A link's DEFLATE stream may unpack to gigabytes: it is fed in slices
  // this small (a slice unpacks to at most about a thousand times its
  // size), and read until it is past a round's length.
  const kInflatedSlice_bytes = 64;
  async function inflated(bytes) {
    let at = 0;
    const slices = new ReadableStream({
      pull: (stream) => (at < bytes.length
        ? stream.enqueue(bytes.subarray(at, at += kInflatedSlice_bytes)) : stream.close()),
    }, { highWaterMark: 0 });
    const reader = slices.pipeThrough(new DecompressionStream('deflate-raw')).getReader();
    const round = new Uint8Array(kRoundBytes);
    let length = 0;
    for (let part; !(part = await reader.read()).done; length += part.value.length) {
      if (length + part.value.length > kRoundBytes) {
        reader.cancel();
        throw new Error('more than a round');
      }
      round.set(part.value, length);
    }
    if (length !== kRoundBytes) throw new Error(length + ' bytes');
    return round;
  }

  const sameBytes = (a, b) => a.length === b.length && a.every((byte, i) => byte === b[i]);

  // NAME itself when it is free or holds these very bytes, else the first
  // free (or identical) NAME.2, NAME.3, ...: a file of the user's is never
  // written over.
  function freeName(name, bytes) {
    const FS = Module.FS;
    for (let n = 1; ; ++n) {
      const candidate = n === 1 ? name : name + '.' + n;
      const path = window.roundeditStore.folder + '/' + candidate;
      const entry = FS.analyzePath(path);
      if (!entry.exists) return candidate;
      if (FS.isFile(entry.object.mode) && sameBytes(FS.readFile(path), bytes)) return candidate;
    }
  }

  // The fields of the page's fragment: a link's r=DATA&n=NAME.
  const linkFields = () => new URLSearchParams(location.hash.slice(1));

  async function openLinkedRound() {
    const fields = linkFields();
    if (!fields.has('r')) return;
    // Taken once: a reload starts as usual, with the round in the folder.
    history.replaceState(null, '', location.pathname + location.search);
    let bytes;
    try {
      bytes = await inflated(fromBase64Url(fields.get('r')));
    } catch (error) {
      startNote = 'The link holds no round (a round file is ' + kRoundBytes +
                  ' bytes); the editor starts as usual.';
      return;
    }
    const asked = fields.get('n') || '';
    const name = freeName(page.uploadName(asked) || kDefaultName, bytes);
    // A name changed (a path, one the load command could not type, one
    // another file holds) is said.
    if (asked && name !== asked) {
      startNote = 'The link\'s round ' + page.quoted(asked) + ' is in the folder as ' + name + '.';
    }
    Module.FS.writeFile(window.roundeditStore.folder + '/' + name, bytes);
    await page.keepFile(name);
    Module.arguments.push(name);
    page.linkedName = name;
  }
  page.beforeStart.push(openLinkedRound);
  // Said once the page has said how to start, before its words.
  let startNote = '';
  const startPage = Module.roundeditRuntimeUp;
  Module.roundeditRuntimeUp = () => {
    startPage();
    if (startNote) page.setStatus(startNote + ' ' + document.getElementById('status').textContent);
  };
  // A link put into the address bar of this very page changes only its
  // fragment: the page starts again with it (asking first while the round
  // has unsaved changes).
  window.addEventListener('hashchange', () => {
    if (linkFields().has('r')) location.reload();
  });

  // The link to the round in the editor, saved or not, under the name the
  // save offers.
  async function linkToRound() {
    const { name, bytes } = page.roundInEditor();
    const data = toBase64Url(await throughStream(bytes, new CompressionStream('deflate-raw')));
    const url = new URL(location.href);
    url.hash = 'r=' + data + '&n=' + encodeURIComponent(name);
    return { url: url.href, name };
  }

  const shown = document.createElement('a');
  shown.id = 'round-link';
  const button = document.createElement('button');
  button.type = 'button';
  button.id = 'copy-link';
  button.textContent = 'copy link';
  button.title = 'A link that opens the round in the editor, saved or not, in any browser';
  button.addEventListener('click', async () => {
    if (!page.running) return;
    const { url, name } = await linkToRound();
    shown.href = url;
    shown.textContent = 'link to ' + name;
    try {
      await navigator.clipboard.writeText(url);
      page.setStatus('A link to the round ' + name + ' is on the clipboard.');
    } catch (error) {
      page.setStatus('The link to the round ' + name + ' is below; copy it from there.');
    }
    page.canvas.focus();
  });
  document.getElementById('download-all').after(' ', button, ' ', shown);
})();
