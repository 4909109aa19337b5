// The site's service worker (sw.js) keeps every file of it, so that after
// one visit the page starts with the network gone. Registered after the
// program's first picture, so the first visit's start never waits for it
// (its fetching of the site's files would compete with the page's own). A
// new build's worker caches its files on the next visit and takes over once
// this page has all it needs: the visit after runs the new build.
'use strict';

(function () {
  if (!('serviceWorker' in navigator)) return;
  // The update check of this visit may have begun before the page loaded.
  function takeOverOnceInstalled(worker) {
    if (!worker) return;
    const takeOver = () => {
      if (worker.state === 'installed') worker.postMessage('take over');
    };
    worker.addEventListener('statechange', takeOver);
    takeOver();
  }

  // By the first picture the program, its wasm and its pictures are all in
  // (it may have come before this page: wasm_start.js).
  const present = Module.roundeditPresent;
  let registering = Boolean(window.roundeditEarly && window.roundeditEarly.presents);
  if (registering) setTimeout(register);
  Module.roundeditPresent = (...picture) => {
    present(...picture);
    if (!registering) setTimeout(register);
    registering = true;
  };

  async function register() {
    let registration;
    try {
      registration = await navigator.serviceWorker.register('sw.js');
    } catch (error) {
      return;  // no worker (a private window, a file: URL): the page works online only
    }
    takeOverOnceInstalled(registration.waiting || registration.installing);
    registration.addEventListener('updatefound', () => takeOverOnceInstalled(registration.installing));
  }
})();
