// The last of the page's scripts: with every hook of the page in place, the
// program may start.
'use strict';

window.roundeditPage.up();
