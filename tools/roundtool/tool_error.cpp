#include "tool_error.h"

#include <cstdio>

namespace roundtool {

void report_error(const std::string& message) {
  // Whatever a subcommand printed so far comes before its error line.
  std::fflush(stdout);
  std::fprintf(stderr, "roundtool: %s\n", message.c_str());
}

}  // namespace roundtool
