// roundedit.js instantiates the program's code that index.html began to
// compile as soon as the page was read; a host that serves it without the
// wasm type, or a browser without streaming compilation, gets it compiled
// from its bytes here.
'use strict';

(function () {
  const compiled = () => (window.roundeditWasm || Promise.reject(new Error('not begun')))
    .catch(() => fetch('roundedit.wasm').then((response) => response.arrayBuffer())
      .then((bytes) => WebAssembly.compile(bytes)));

  // A failure is left unhandled: page.js tells the user what failed.
  Module.instantiateWasm = (imports, receiveInstance) => {
    compiled().then((module) => WebAssembly.instantiate(module, imports)
      .then((instance) => receiveInstance(instance, module)));
    return {};  // its exports come with receiveInstance
  };
})();
