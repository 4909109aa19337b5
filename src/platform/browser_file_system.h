// The editor's folder in the browser: emscripten's POSIX layer over the
// folder the page mounts from IndexedDB (IDBFS). The save's fsync already
// awaits the store (emscripten's fd_sync under ASYNCIFY); the page is told
// after every save as well, so that it lists the new file and writes the
// folder back itself should a save ever stop syncing.
#pragma once

#include <memory>

#include "platform/file_system.h"

namespace platform {

std::unique_ptr<FileSystem> make_browser_file_system();

}  // namespace platform
