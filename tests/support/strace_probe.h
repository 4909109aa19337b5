// Whether strace is here and may trace: a container without ptrace has the
// program but cannot use it, and the system-call checks then skip.
#pragma once

#include <cstdlib>

namespace e2e {

inline bool strace_can_trace() {
  static const bool usable = std::system("strace -qq -o /dev/null true >/dev/null 2>&1") == 0;
  return usable;
}

}  // namespace e2e
