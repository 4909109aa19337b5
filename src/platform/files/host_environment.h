// The host's environment variables, which turn on the program's log, its
// screen dump and the file system's fault seam for tests: natively the
// process's (posix/posix_host_environment.cpp). The page has none
// (browser/browser_file_system.cpp), so the browser build carries none of
// what they turn on.
#pragma once

#include <string>
#include <vector>

namespace platform {

// The value of the variable `name`; nullptr when it is unset or empty.
const char* host_variable(const char* name);

// Called first by a program's main: its arguments after its own name, in
// UTF-8 (argv as it is on POSIX; on Windows from the wide command line).
// Windows also gets its standard streams in binary mode (a key script
// holds bytes 0, 13 and 26) and, for a program without a console of its
// own, the console it was started from.
std::vector<std::string> start_on_host(int argc, char** argv);

}  // namespace platform
