// What roundedit.js reads as it runs, defined before it: it is fetched from
// the head of index.html and runs as soon as it is in, perhaps before the
// page's own scripts. The program's code is compiled from the moment the
// page is read; a host that serves it without the wasm type, or a browser
// without streaming compilation, gets it compiled from its bytes. The
// program starts once the page's scripts are up (page.js: roundeditPage.up):
// until then a run dependency holds it.
'use strict';

(function () {
  const streamed = window.WebAssembly && WebAssembly.compileStreaming
    ? WebAssembly.compileStreaming(fetch('roundedit.wasm'))
    : Promise.reject(new Error('no streaming compilation'));
  streamed.catch(() => {});
  const compiled = () => streamed.catch(() => fetch('roundedit.wasm')
    .then((response) => response.arrayBuffer()).then((bytes) => WebAssembly.compile(bytes)));

  // Failures before page.js is there, for it to tell.
  const early = window.roundeditEarlyFailures = [];
  const keep = (event) => { if (window.roundeditEarlyFailures) early.push(event); };
  window.addEventListener('error', keep, true);
  window.addEventListener('unhandledrejection', keep);

  window.Module = {
    arguments: [],  // roundedit.js keeps this very array: the page adds to it
    preInit: [() => { if (!Module.pageUp) Module.addRunDependency('roundedit-page'); }],
    // A failure is left unhandled: page.js tells the user what failed.
    instantiateWasm: (imports, receiveInstance) => {
      compiled().then((module) => WebAssembly.instantiate(module, imports)
        .then((instance) => receiveInstance(instance, module)));
      return {};  // its exports come with receiveInstance
    },
    print: (text) => console.log(text),
    printErr: (text) => {
      console.error(text);
      if (Module.roundeditPrintErr) Module.roundeditPrintErr(text);
    },
  };
})();
