// Where the program waits, at each wait for a key: a menu, a question (a
// number field in an editor), the file-name field, a message, or an editor
// at a cell, as the title and the waiting reader's keys tell. A polite live
// region says it when it changes, for a screen reader; the zoomed view
// (zoom_view.js) and the taps (pointer.js) follow it.
'use strict';

(function () {
  const page = window.roundeditPage;
  const kLead = { question: 'Question: ', name: 'File name: ', message: 'Message: ' };
  const live = document.createElement('p');
  live.id = 'place';
  live.className = 'unseen';
  live.setAttribute('aria-live', 'polite');
  document.getElementById('files').prepend(live);

  // The file-name field's start and end; touch_pad.js brings up the phone's keyboard.
  let textEntry = false;
  Module.roundeditTextEntry = (on) => {
    textEntry = on;
    if (page.onTextEntry) page.onTextEntry(on);
  };
  // Asks the program's key table whether the waiting reader takes a key.
  const takes = (code, key) => page.keyCodes({ code, key }) >= 0;

  function readerKind(editorTitle) {
    if (textEntry) return 'name';
    if (takes('KeyA', 'a')) return 'message';
    if (takes('ArrowLeft', 'ArrowLeft')) return 'editor';
    return editorTitle ? 'question' : 'menu';
  }

  page.place = { kind: 'menu', row: 0, column: 0 };
  page.onWait = () => {
    const title = Module.roundeditTitle ?? document.title;
    const cell = /row (\d+), column (\d+)/.exec(title);
    const kind = readerKind(cell !== null);
    const said = (kLead[kind] || '') + title.replace(/^roundedit - /, '');
    page.place = { kind, row: cell ? +cell[1] : 0, column: cell ? +cell[2] : 0 };
    if (said !== live.textContent) live.textContent = said;
    if (page.onPlace) page.onPlace();
  };
})();
