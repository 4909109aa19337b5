// The mouse and taps on the canvas, as the window's pointer events: a press
// of the main button (or a tap) at a picture pixel, the second press of a
// double click (or double tap), and wheel notches. The program's own coding
// (src/platform/browser_pointer.cpp) carries them with the keys. The zoomed
// view (zoom_view.js) takes presses and strokes through `page.pointTo`,
// with its own way from a page point to a picture pixel.
'use strict';

(function () {
  const page = window.roundeditPage;
  const canvas = page.canvas;
  const kPress = 0;
  const kDoublePress = 1;
  const kWheel = 2;
  const kDrag = 3;
  const kRelease = 4;
  // A second tap this soon on the same cell of an editor is a double tap,
  // as a second click within the host's double-click time is a double
  // click. Nowhere else does a double tap mean anything: on a menu it
  // would swallow the tap on the next menu's answer.
  const kDoubleTap_ms = 500;
  // How long and how far a finger may stay before its press is sent.
  const kHold_ms = 150;
  const kStill_px = 8;
  // Wheels report a notch as one event of tens of pixels or more; touchpads
  // scroll by many small events, which count a notch per this many.
  const kNotchEvent_px = 40;
  const kTouchpadNotch_px = 100;
  const kLinePixels = 33;  // what a line of deltaMode 1 is worth

  // The canvas box is the picture scaled; its pixels are undone here. A
  // point off the picture is the program's to refuse or to take as (-1, -1).
  function picturePoint(event) {
    const box = canvas.getBoundingClientRect();
    if (!box.width || !box.height) return null;
    return { x: Math.floor((event.clientX - box.left) * canvas.width / box.width),
             y: Math.floor((event.clientY - box.top) * canvas.height / box.height) };
  }

  // A stroke: from a press on the canvas to the release, wherever it is.
  // The pad's Select (touch_pad.js) makes a stroke mark as Shift does.
  let stroke = null;
  function send(kind, event, toPicture = picturePoint) {
    const point = toPicture(event);
    if (!point) return;
    if (kind === kDrag) {
      if (!stroke || (point.x === stroke.x && point.y === stroke.y)) return;  // no new pixel
      stroke = { ...stroke, ...point };
    } else if (kind === kRelease) {
      if (!stroke) return;
      stroke = null;
      page.strokeEnded?.();
    } else {
      stroke = { ...point, toPicture, marks: !!page.marking };
    }
    const marks = event.shiftKey || (stroke && stroke.marks);
    page.sendPointer(Module._roundedit_pointer_code(kind, point.x, point.y, 0, marks ? 1 : 0));
  }

  // A tap's mouse events come after its own pointer events, handled below.
  const fromTouch = (event) => event.sourceCapabilities && event.sourceCapabilities.firesTouchEvents;
  function takeMouse(element, toPicture) {
    element.addEventListener('mousedown', (event) => {
      // A third press of a quick series is a new click, not a second double.
      if (fromTouch(event) || event.button !== 0 || event.detail > 2) return;
      send(event.detail === 2 ? kDoublePress : kPress, event, toPicture);
    });
  }
  window.addEventListener('mousemove', (event) => {
    if (stroke && !fromTouch(event) && (event.buttons & 1)) send(kDrag, event, stroke.toPicture);
  });
  window.addEventListener('mouseup', (event) => {
    if (stroke && !fromTouch(event) && event.button === 0) send(kRelease, event, stroke.toPicture);
  });

  const cellOf = (point) => Math.floor((point.x - 16) / 32) + ',' + Math.floor((point.y + 14) / 56);
  let lastTap = null;
  function tap(event, toPicture) {
    const point = toPicture(event);
    if (!point) return;
    const cell = page.place.kind === 'editor' ? cellOf(point) : null;
    const double = cell && lastTap && lastTap.cell === cell &&
      event.timeStamp - lastTap.time_ms < kDoubleTap_ms;
    lastTap = double ? null : { time_ms: event.timeStamp, cell };
    send(double ? kDoublePress : kPress, event, toPicture);
  }
  // One finger's taps and strokes on `element`; `toPicture` gives the
  // picture pixel of an event. A finger's press waits until it lifts, moves
  // or has held a moment: a second finger first makes the two the browser's
  // pinch of the page, which the program hears nothing of.
  function takeTouch(element, toPicture) {
    let held = null;
    const pressHeld = () => {
      if (held) tap(held, toPicture);
      held = null;
    };
    element.addEventListener('pointerdown', (event) => {
      if (event.pointerType === 'mouse') return;
      event.preventDefault();  // no mouse events after it, no zoom on a double tap
      if (!event.isPrimary) {
        held = null;
        return;
      }
      held = event;
      setTimeout(pressHeld, kHold_ms);
    });
    // A finger's move and lift come to the element it touched first.
    element.addEventListener('pointermove', (event) => {
      if (event.pointerType === 'mouse' || !event.isPrimary) return;
      if (held && Math.hypot(event.clientX - held.clientX, event.clientY - held.clientY) > kStill_px) {
        pressHeld();
      }
      send(kDrag, event, toPicture);
    });
    for (const type of ['pointerup', 'pointercancel']) {
      element.addEventListener(type, (event) => {
        if (event.pointerType === 'mouse' || !event.isPrimary) return;
        if (type === 'pointerup') pressHeld();
        held = null;
        send(kRelease, event, toPicture);
      });
    }
  }
  page.pointTo = (element, toPicture) => {
    takeMouse(element, toPicture);
    takeTouch(element, toPicture);
  };
  page.pointTo(canvas, picturePoint);

  let touchpadPixels = 0;
  function wheelNotches(event) {
    const pixels = (event.deltaX + event.deltaY) *
      (event.deltaMode === 1 ? kLinePixels : event.deltaMode === 2 ? kTouchpadNotch_px : 1);
    if (Math.abs(pixels) >= kNotchEvent_px) {
      touchpadPixels = 0;
      return Math.sign(pixels);
    }
    touchpadPixels += pixels;
    if (Math.abs(touchpadPixels) < kTouchpadNotch_px) return 0;
    const notches = Math.trunc(touchpadPixels / kTouchpadNotch_px);
    touchpadPixels -= notches * kTouchpadNotch_px;
    return notches;
  }

  // Down or right is the right arrow's way, up or left the left arrow's.
  canvas.addEventListener('wheel', (event) => {
    event.preventDefault();
    const steps = wheelNotches(event);
    if (steps) {
      page.sendPointer(Module._roundedit_pointer_code(kWheel, 0, 0, steps, event.shiftKey ? 1 : 0));
    }
  }, { passive: false });
})();
