// On a phone the whole screen is too small to read or to hit: 8-pixel text
// would be 5 CSS pixels tall. Above it a second view shows the place of
// action (place.js) enlarged, at 1.5 CSS pixels a screen pixel or more: the
// frame's cell and its neighbours in an editor; the line that waits (the
// menu line, a question or the file name) in a menu, a question or the
// file-name field, in as many rows as the view's width needs; a message
// whole. It copies the program's canvas, so the picture stays the
// program's. One finger taps and strokes as on the screen; two zoom and
// pan the page, as the browser does (pointer.js keeps the program out of
// it); the pad's Zoom shows the whole screen instead.
'use strict';

(function () {
  const page = window.roundeditPage;
  if (!page.padRoom) return;  // only beside the pad (touch_pad.js)
  const screen = page.canvas;
  const kWidth = 640;
  const kHeight = 400;
  const kLeastScale = 1.5;  // a cell's 32 pixels, 48 CSS pixels wide
  const kTarget_px = 48;  // a line's row in the view: never less tall to hit
  const kLargestLineScale = 3;
  const kMenuLineY = 5;
  const kCellTop = -14;  // the cells' pictures, from row 0's upper block
  const kCellWidth = 32;
  const kCellHeight = 56;

  const view = document.createElement('canvas');
  view.id = 'zoom';
  view.setAttribute('aria-hidden', 'true');  // the live region says what it shows
  const context = view.getContext('2d', { alpha: false });
  let on = true;  // the user's choice, the pad's Zoom
  let pieces = [];  // [{ sx, sy, width, height, y, hitY }]: where each part of the view comes from
  let changed = null;  // the rows the program drew since the last wait
  let scale = kLeastScale;
  const cursor = { kind: '', at: null };  // the last text cursor found, and where

  const wanted = () => on && document.body.classList.contains('pad') &&
    document.documentElement.clientWidth - (landscape() ? pad.offsetWidth : 0) - 4 < kWidth;
  const landscape = () => matchMedia('(orientation: landscape)').matches;
  const pad = document.getElementById('pad');

  page.onPresent = (heap, rgba, first, rows) => {
    changed = changed ? [Math.min(changed[0], first), Math.max(changed[1], first + rows)]
      : [first, first + rows];
  };

  // Whether each pixel of rows [top, top + count) is white, a row a line.
  function whiteRows(top, count) {
    const rgba = screen.getContext('2d').getImageData(0, top, kWidth, count).data;
    const white = new Uint8Array(kWidth * count);
    for (let p = 0; p < white.length; ++p) white[p] = rgba[4 * p] ? 1 : 0;
    return (x, y) => (x >= 0 && x < kWidth && y >= 0 && y < count ? white[y * kWidth + x] : 0);
  }

  // The text cursor, a white 8 x 8 block with black all round it, lowest
  // first among the rows the program drew last.
  function cursorIn([first, last]) {
    const top = Math.max(0, first - 1);
    const white = whiteRows(top, Math.min(kHeight, last + 1) - top);
    const count = (x, y, size) => {
      let whites = 0;
      for (let i = 0; i < size * size; ++i) whites += white(x + i % size, y + Math.floor(i / size));
      return whites;
    };
    for (let y = last - top - 8; y >= 1; --y) {
      for (let x = 1; x + 9 <= kWidth; ++x) {
        if (white(x, y) && count(x, y, 8) === 64 && count(x - 1, y - 1, 10) === 64) return { x, y: y + top };
      }
    }
    return null;
  }

  // The text line at `top` from `start` to `end`, cut at its spaces into
  // rows of at most `across` pixels; a tap anywhere on a row is on its text.
  function linePieces(top, start, end, across, lit) {
    const rowHeight = Math.max(16, Math.ceil(kTarget_px / scale));
    const result = [];
    for (let x = Math.max(0, start - 4); x < end;) {
      let cut = Math.min(end, x + across);
      for (let c = cut; c < end && c > x + 16; --c) {
        if (!lit.subarray(c - 8, c).some((v) => v)) {
          cut = c;
          break;
        }
      }
      result.push({ sx: x, sy: top + 4 - rowHeight / 2, width: cut - x, height: rowHeight,
                    y: result.length * rowHeight, hitY: top + 4 });
      x = cut;
      while (x < end && !lit[x]) ++x;
    }
    return result;
  }

  // The line at `top` around column `from`: words until a gap of two spaces.
  function lineAt(top, from, across) {
    const white = whiteRows(top, 8);
    const lit = new Uint8Array(kWidth);
    for (let p = 0; p < kWidth * 8; ++p) lit[p % kWidth] |= white(p % kWidth, Math.floor(p / kWidth));
    let start = from;
    while (start > 0 && lit.subarray(Math.max(0, start - 16), start).some((v) => v)) --start;
    let end = from;
    while (end < kWidth && lit.subarray(end, end + 16).some((v) => v)) ++end;
    return linePieces(top, start, Math.min(kWidth, end + 4), across, lit);
  }

  function placePieces(across, down) {
    const place = page.place;
    if (place.kind === 'editor') {
      const x = 16 + kCellWidth * place.column + kCellWidth / 2;
      const y = kCellTop + kCellHeight * place.row + kCellHeight / 2;
      return [{ sx: clamp(x - across / 2, kWidth - across), sy: clamp(y - down / 2, kHeight - down),
                width: across, height: down, y: 0 }];
    }
    // A wait that drew nothing new keeps the line it had; a menu's question
    // (the save's "Replace?") stands elsewhere than the menu line.
    if (place.kind !== cursor.kind) cursor.at = null;
    cursor.kind = place.kind;
    if (changed && place.kind !== 'message') cursor.at = cursorIn(changed) || cursor.at;
    if (cursor.at) return lineAt(cursor.at.y, cursor.at.x, across);
    if (place.kind === 'menu') return lineAt(kMenuLineY, 16, across);
    return [{ sx: 0, sy: 0, width: kWidth, height: kHeight, y: 0, whole: true }];
  }
  const clamp = (value, most) => Math.round(Math.max(0, Math.min(value, most)));

  function draw() {
    const shown = wanted();
    view.hidden = !shown;
    if (!shown) return;
    const width_css = view.getBoundingClientRect().width;
    const height_css = view.getBoundingClientRect().height;
    scale = Math.max(kLeastScale, width_css / 256);
    const across = Math.floor(width_css / scale);
    const down = Math.floor(height_css / scale);
    pieces = placePieces(across, down);
    // A line that fits in one row is shown as large as the width allows.
    if (pieces.length === 1 && pieces[0].hitY !== undefined) {
      scale = Math.min(kLargestLineScale, Math.max(scale, width_css / (pieces[0].width + 8)));
      pieces = placePieces(Math.floor(width_css / scale), Math.floor(height_css / scale));
    }
    if (pieces[0].whole) scale = Math.min(width_css / kWidth, height_css / kHeight);
    view.width = Math.ceil(width_css / scale);
    view.height = Math.ceil(height_css / scale);
    context.fillStyle = '#000';
    context.fillRect(0, 0, view.width, view.height);
    for (const piece of pieces) {
      context.drawImage(screen, piece.sx, piece.sy, piece.width, piece.height,
                        0, piece.y, piece.width, piece.height);
    }
  }

  // The picture pixel under a page point; off every piece, off the picture.
  function toPicture(event) {
    const box = view.getBoundingClientRect();
    const x = (event.clientX - box.left) / scale;
    const y = (event.clientY - box.top) / scale;
    const piece = pieces.find((p) => y >= p.y && y < p.y + p.height && x < p.width);
    if (!piece) return { x: -1, y: -1 };
    return { x: Math.floor(piece.sx + x), y: piece.hitY ?? Math.floor(piece.sy + y - piece.y) };
  }
  page.pointTo(view, toPicture);

  // For tests: where each part of the view comes from, at what scale.
  page.view = () => {
    const { left, top } = view.getBoundingClientRect();
    return view.hidden ? null : { pieces, scale, box: { left, top } };
  };

  page.onPlace = () => {
    draw();
    changed = null;
  };
  page.toggleZoom = () => {
    on = !on;
    fit();
    return on;
  };

  // The view's room above the screen: page.js fits the screen below it.
  const padRoom = page.padRoom;
  page.padRoom = () => {
    const room = padRoom();
    view.hidden = !wanted();
    const height_css = document.documentElement.clientHeight;
    view.style.height = Math.round(landscape() ? height_css / 2 : Math.min(300, 0.36 * height_css)) + 'px';
    room.height += view.hidden ? 0 : view.getBoundingClientRect().height;
    return room;
  };
  function fit() {
    page.fitCanvas();
    draw();
  }
  window.addEventListener('resize', draw);
  document.getElementById('stage').before(view);
  fit();
})();
