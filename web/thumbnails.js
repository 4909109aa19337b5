// The folder's rounds as pictures: each round file beside its name, drawn
// by the program's own round view (roundedit_round_picture), its cells'
// area at a quarter, each pixel the mean grey of its 4 x 4 (as `roundtool
// sheet --scale 1/4` draws it). A picture is drawn once it scrolls into
// view and again when its file changes, in this tab or another (the list
// is made anew then). A click loads the round when the main menu waits.
'use strict';

(function () {
  const page = window.roundeditPage;
  const list = document.getElementById('rounds');
  const kRoundBytes = 931;
  const kLeft = 16;
  const kTop = 18;
  const kWidth = 152;
  const kHeight = 90;
  let bytesAt = 0;

  // The cells' area (16, 18)-(623, 377) of the program's picture, reduced.
  // A file changed by another tab since the list was made may be of any
  // length: the load reads its first 931 bytes at most.
  function reduced(file) {
    const bytes = file.subarray(0, kRoundBytes);
    bytesAt ||= Module._malloc(kRoundBytes);
    Module.HEAPU8.set(bytes, bytesAt);
    const bits = Module.HEAPU8.subarray(Module._roundedit_round_picture(bytesAt, bytes.length));
    const image = new ImageData(kWidth, kHeight);
    const pixels = new Uint32Array(image.data.buffer);
    for (let i = 0; i < kWidth * kHeight; ++i) {
      let white = 0;
      for (let k = 0; k < 16; ++k) {
        const x = kLeft + i % kWidth * 4 + k % 4;
        white += bits[(kTop + (i / kWidth | 0) * 4 + (k >> 2)) * 80 + (x >> 3)] >> (7 - x % 8) & 1;
      }
      // Opaque grey, little-endian RGBA.
      pixels[i] = 0xff000000 | ((255 * white + 8) >> 4) * 0x10101;
    }
    return image;
  }

  const pictureOf = (name) => reduced(Module.FS.readFile(window.roundeditStore.folder + '/' + name));

  const shown = new IntersectionObserver((entries) => entries.forEach((entry) => {
    if (!entry.isIntersecting) return;
    shown.unobserve(entry.target);
    entry.target.getContext('2d').putImageData(pictureOf(entry.target.textContent), 0, 0);
  }));

  // From the main menu, the file menu's load with the name typed over the
  // one it offers, and back: the keys a user would type.
  // The keys go back to the editor either way: the way to the main menu is
  // typed there.
  function load(name) {
    page.canvas.focus();
    if (!Module._roundedit_main_menu_waits() || Module._roundedit_has_unsaved_changes()) {
      page.setStatus('Load ' + name + ' at the main menu, the round saved.');
      return;
    }
    for (const key of '1\r1\r' + '\b'.repeat(20) + name + '\r0\r') page.sendKey(key.charCodeAt(0));
  }

  function addPicture(item) {
    const link = item.querySelector('a');
    if (!link || !item.textContent.includes('(' + kRoundBytes + ' bytes)')) return;
    // The name is the picture's text for whoever does not see it.
    const canvas = Object.assign(document.createElement('canvas'),
                                 { width: kWidth, height: kHeight, textContent: link.download });
    // After the remove button, which stays the item's first; page.css shows
    // the picture first.
    const button = Object.assign(document.createElement('button'),
                                 { className: 'picture', onclick: () => load(link.download) });
    button.append(canvas);
    item.append(button);
    shown.observe(canvas);
  }

  new MutationObserver(() => {
    shown.disconnect();
    list.querySelectorAll('li').forEach(addPicture);
  }).observe(list, { childList: true });

  // The folder's pictures, each with its name under it, in one PNG, in the
  // list's order.
  const sheet = Object.assign(document.createElement('button'), { textContent: 'sheet' });
  sheet.onclick = () => {
    const canvases = [...list.querySelectorAll('canvas')];
    const columns = Math.ceil(Math.sqrt(canvases.length)) || 1;
    const whole = Object.assign(document.createElement('canvas'), {
      width: columns * kWidth, height: Math.ceil(canvases.length / columns) * (kHeight + 12) || 1 });
    const context = whole.getContext('2d');
    canvases.forEach((canvas, i) => {
      const x = i % columns * kWidth;
      const y = (i / columns | 0) * (kHeight + 12);
      context.putImageData(pictureOf(canvas.textContent), x, y);
      context.fillText(canvas.textContent, x, y + kHeight + 10);
    });
    whole.toBlob((blob) => page.download(blob, 'roundedit-sheet.png'));
  };
  document.getElementById('download-all').after(' ', sheet);
})();
