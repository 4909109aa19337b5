// The editor's folder in the browser: emscripten's POSIX layer over the
// folder the page mounts from IndexedDB (IDBFS), the page told after every
// save so that it writes the folder back to the store at once.
#pragma once

#include <memory>

#include "platform/file_system.h"

namespace platform {

std::unique_ptr<FileSystem> make_browser_file_system();

}  // namespace platform
