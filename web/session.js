// "Download this session": the editor runs as `roundedit --record` (into a
// file of the page's memory, not the kept folder), and the link hands that
// recording over as a file. The native editor replays it:
// ROUNDEDIT_VIDEO=headless roundedit --replay session.roundedit, in a folder
// with the same picture files.
(function () {
  const kRecording = Module.roundeditRecording;  // wasm_start.js starts the recorder

  function download(event) {
    event.preventDefault();
    let bytes;
    try {
      bytes = Module.FS.readFile(kRecording);
    } catch (error) {
      return;  // the editor has not started yet
    }
    window.roundeditPage.download(bytes, 'session.roundedit');
    document.getElementById('screen').focus();
  }

  const link = document.createElement('a');
  link.id = 'download-session';
  link.href = '#';
  link.textContent = 'Download this session';
  link.addEventListener('click', download);
  const line = document.createElement('p');
  line.append(link, ' for a problem report: everything typed since the page loaded, which ',
              'the installed editor replays (roundedit --replay FILE).');
  document.getElementById('files').append(line);
})();
