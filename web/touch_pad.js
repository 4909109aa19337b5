// On a touch screen: a pad of the editor's keys beside or below the canvas,
// and the phone's own keyboard for the file-name field (a hidden text input
// whose typing is passed on to the program as key presses).
'use strict';

(function () {
  const page = window.roundeditPage;
  const touch = navigator.maxTouchPoints > 0;
  const kExtended = 0x100;  // browser_keys.h: 0 and the scan code after it

  // [accessible name: what the key does, what the button shows, the codes
  // it sends]; four rows of seven.
  const kPadKeys = [
    ['7', '7', 55], ['8, up', '↑ 8', 56], ['9', '9', 57], ['Esc, drop the mark', 'Esc', 27],
    ['Backspace', '⌫', 8], ['Help', 'Help', kExtended | 134], ['Keyboard', 'abc', 'keyboard'],
    ['4, left', '← 4', 52], ['5', '5', 53], ['6, right', '6 →', 54], ['Enter', 'Enter', 13],
    ['Undo', 'Undo', 26], ['Redo', 'Redo', 25], ['Zoom', 'Zoom', 'zoom'],
    ['1', '1', 49], ['2, down', '↓ 2', 50], ['3', '3', 51],
    ['Left, the slot before', '◀', kExtended | 75], ['Right, the slot after', '▶', kExtended | 77],
    ['Mark', 'Mark', 11], ['Select by dragging', 'Select', 'select'],
    ['0, place', '0', 48], ['., delete', '.', 46], ['Copy', 'Copy', 3], ['Cut', 'Cut', 24],
    ['Paste', 'Paste', 22], ['Fill', 'Fill', 6], ['Mirror', 'Mirror', 18],
  ];


  const pad = document.createElement('div');
  pad.id = 'pad';
  pad.setAttribute('role', 'group');
  pad.setAttribute('aria-label', "The editor's keys");
  // What the pad's own keys do; the others are the editor's keys.
  const kOwn = {
    keyboard: () => typing.focus(),
    zoom: (button) => button.setAttribute('aria-pressed', page.toggleZoom ? page.toggleZoom() : false),
    select: () => marking(!page.marking),
  };
  const buttons = {};
  for (const [name, shown, codes] of kPadKeys) {
    const button = buttons[codes] = padButton(name, shown);
    button.addEventListener('click', () => (kOwn[codes] ? kOwn[codes](button) : page.sendKey(codes)));
    if (kOwn[codes] && codes !== 'keyboard') button.setAttribute('aria-pressed', codes === 'zoom');
    pad.append(button);
  }
  // Select marks with the next stroke, as one with Shift held does.
  function marking(on) {
    page.marking = on;
    buttons.select.setAttribute('aria-pressed', on);
  }
  page.strokeEnded = () => marking(false);
  // A press keeps the focus where it is: on the typing field, the phone's
  // keyboard stays up.
  pad.addEventListener('pointerdown', (event) => event.preventDefault());
  pad.addEventListener('mousedown', (event) => event.preventDefault());

  function padButton(name, shown) {
    const button = document.createElement('button');
    button.type = 'button';
    button.tabIndex = -1;
    button.textContent = shown;
    if (shown !== name) button.setAttribute('aria-label', name);
    return button;
  }

  // The pad on any device, for a mouse alone.
  const showPad = document.createElement('button');
  showPad.type = 'button';
  showPad.id = 'show-pad';
  showPad.textContent = "the editor's keys";
  showPad.addEventListener('click', (event) => {
    showPad.setAttribute('aria-pressed', document.body.classList.toggle('pad'));
    page.fitCanvas();
    if (page.onPlace) page.onPlace();
    if (event.detail > 0) page.canvas.focus();
  });
  document.getElementById('download-all').after(' ', showPad);

  // The field keeps this text, so that a phone's Backspace always has
  // something to delete; what is typed or deleted is the difference.
  const kKept = '__________';
  const typing = document.createElement('input');
  typing.id = 'typing';
  typing.className = 'own-keys';
  typing.setAttribute('aria-label', 'File name');
  typing.tabIndex = -1;  // only while the program asks for a name, and then focused
  for (const [attribute, value] of [['autocomplete', 'off'], ['autocapitalize', 'off'],
                                    ['autocorrect', 'off'], ['spellcheck', 'false'],
                                    ['enterkeyhint', 'done']]) {
    typing.setAttribute(attribute, value);
  }
  typing.value = kKept;

  function passOnTyping() {
    const text = typing.value;
    let same = 0;
    while (same < text.length && same < kKept.length && text[same] === kKept[same]) same++;
    for (let i = same; i < kKept.length; ++i) page.sendKey(8);
    for (const c of text.slice(same)) {
      const code = c.charCodeAt(0);
      if (code >= 32 && code <= 126) page.sendKey(code);  // only ASCII has a console code
    }
    typing.value = kKept;
  }
  typing.addEventListener('input', (event) => { if (!event.isComposing) passOnTyping(); });
  typing.addEventListener('compositionend', passOnTyping);
  // Keys that type nothing (Enter, Esc, arrows, Ctrl+letters) go as the
  // keyboard's do; a phone's keyboard may leave the key's place empty.
  typing.addEventListener('keydown', (event) => {
    const types = event.key.length === 1 && !event.ctrlKey && !event.metaKey;
    if (types || event.key === 'Backspace' || event.key === 'Unidentified' || event.isComposing) return;
    const codes = page.keyCodes({ code: event.code || event.key, key: event.key, ctrlKey: event.ctrlKey,
                                  altKey: event.altKey, shiftKey: event.shiftKey, metaKey: event.metaKey });
    if (codes < 0) return;
    event.preventDefault();
    page.sendKey(codes);
  });

  document.getElementById('stage').after(pad);
  // The room the pad takes from the screen's: its height below it, or its
  // width beside it (page.js fits the canvas into the rest).
  page.padRoom = () => {
    const box = pad.getBoundingClientRect();
    return matchMedia('(orientation: landscape)').matches ? { width: box.width, height: 0 }
      : { width: 0, height: box.height };
  };
  // Touch words on a touch screen; a keyboard's stay elsewhere.
  if (!touch) return;
  page.startWords = 'Tap the menu words. In the editors tap a cell to move there, again to place.';
  document.getElementById('hints').textContent = 'The view above the screen follows where you ' +
    "are; the pad's Zoom shows the whole screen, two fingers zoom the page. Regions: Mark (or " +
    'Select, then drag), then Copy, Cut, Paste, Fill or Mirror.';
  page.canvas.setAttribute('aria-label',
                           "The editor's screen: tap the menu words and cells; the pad has the keys");
  document.body.classList.add('touch');
  page.onTextEntry = (on) => {
    if (on) {
      typing.value = kKept;
      typing.focus();
    } else if (document.activeElement === typing) {
      page.canvas.focus();
    }
  };

  document.body.classList.add('pad');
  document.body.append(typing);
  page.fitCanvas();
})();
