// Files dropped anywhere on the page go into the editor's folder as the
// upload control's do: the same function, rules and messages.
'use strict';

(function () {
  const page = window.roundeditPage;
  const carriesFiles = (event) => event.dataTransfer && event.dataTransfer.types.includes('Files');

  document.addEventListener('dragover', (event) => {
    if (!carriesFiles(event)) return;
    event.preventDefault();  // a drop, not the browser opening the file
    event.dataTransfer.dropEffect = page.running ? 'copy' : 'none';
  });
  document.addEventListener('drop', (event) => {
    if (!carriesFiles(event)) return;
    event.preventDefault();
    if (page.running) page.putUploads(Array.from(event.dataTransfer.files));
  });
})();
