// On a touch screen: a pad of the editor's keys beside or below the canvas,
// and the phone's own keyboard for the file-name field (a hidden text input
// whose typing is passed on to the program as key presses).
'use strict';

(function () {
  const page = window.roundeditPage;
  if (!(navigator.maxTouchPoints > 0)) return;
  const kExtended = 0x100;  // browser_keys.h: 0 and the scan code after it

  // [accessible name, what the button shows, the codes it sends]
  const kPadKeys = [
    ['7', '7', 55], ['8', '↑ 8', 56], ['9', '9', 57], ['Esc', 'Esc', 27], ['Help', 'Help', kExtended | 134],
    ['4', '← 4', 52], ['5', '5', 53], ['6', '6 →', 54], ['Backspace', '⌫', 8], ['Undo', 'Undo', 26],
    ['1', '1', 49], ['2', '↓ 2', 50], ['3', '3', 51], ['Enter', 'Enter', 13], ['Redo', 'Redo', 25],
    ['0', '0', 48], ['.', '.', 46], ['Left', '◀', kExtended | 75], ['Right', '▶', kExtended | 77],
  ];

  const style = document.createElement('style');
  style.textContent =
    'body.pad{display:grid;grid-template:"stage" auto "pad" auto "files" minmax(0,1fr)/100%}' +
    '@media (orientation:landscape){body.pad{grid-template:"stage pad" auto "files files" minmax(0,1fr)/1fr auto}}' +
    '#stage{grid-area:stage}#files{grid-area:files}' +
    '#pad{grid-area:pad;display:grid;grid-template-columns:repeat(5,minmax(48px,64px));gap:6px;' +
    'padding:6px;justify-content:center;align-content:center;touch-action:manipulation}' +
    '#pad button{min-width:44px;min-height:48px;font:16px system-ui,sans-serif;color:#eee;' +
    'background:#222;border:1px solid #555;border-radius:6px;padding:0}' +
    '#pad button:active{background:#555}' +
    '#screen{touch-action:none}' +  // a finger's drag paints, as the mouse's
    '#typing{position:fixed;left:0;bottom:0;width:1px;height:1px;opacity:0;font-size:16px;border:0;padding:0}';
  document.head.append(style);

  const pad = document.createElement('div');
  pad.id = 'pad';
  pad.setAttribute('role', 'group');
  pad.setAttribute('aria-label', "The editor's keys");
  for (const [name, shown, codes] of kPadKeys) {
    const button = padButton(name, shown);
    button.addEventListener('click', () => page.sendKey(codes));
    pad.append(button);
  }
  const keyboardButton = padButton('Keyboard', 'abc');
  keyboardButton.addEventListener('click', () => typing.focus());
  pad.append(keyboardButton);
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

  // The field keeps this text, so that a phone's Backspace always has
  // something to delete; what is typed or deleted is the difference.
  const kKept = '__________';
  const typing = document.createElement('input');
  typing.id = 'typing';
  typing.className = 'own-keys';
  typing.setAttribute('aria-label', 'File name');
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

  Module.roundeditTextEntry = (on) => {
    if (on) {
      typing.value = kKept;
      typing.focus();
    } else if (document.activeElement === typing) {
      page.canvas.focus();
    }
  };

  // The room the pad takes from the screen's: its height below it, or its
  // width beside it (page.js fits the canvas into the rest).
  page.padRoom = () => {
    const box = pad.getBoundingClientRect();
    return matchMedia('(orientation: landscape)').matches ? { width: box.width, height: 0 }
      : { width: 0, height: box.height };
  };
  document.body.classList.add('pad');
  document.getElementById('stage').after(pad);
  document.body.append(typing);
  page.fitCanvas();
})();
