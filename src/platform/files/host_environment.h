// The host's environment variables, which turn on the program's log, its
// screen dump and the file system's fault seam for tests: natively the
// process's (posix/posix_host_environment.cpp). The page has none
// (browser/browser_file_system.cpp), so the browser build carries none of
// what they turn on.
#pragma once

namespace platform {

// The value of the variable `name`; nullptr when it is unset or empty.
const char* host_variable(const char* name);

}  // namespace platform
