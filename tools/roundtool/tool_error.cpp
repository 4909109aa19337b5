/*
 * Builds the tool's error messages and prints them. Both forms of refuse throw a ToolError with
 * the place in front of the reason, and names reach such messages through the quoting helpers.
 * Control bytes are escaped once more in report_error, as the line is printed.
 */
#include "tool_error.h"

#include <algorithm>
#include <cstdio>

#include "platform/files/quoted_name.h"

namespace roundtool {

void report_error(const std::string& message) {
  // Whatever a subcommand printed so far comes before its error line.
  std::fflush(stdout);
  std::fprintf(stderr, "roundtool: %s\n", platform::without_control_bytes(message).c_str());
}

std::string shown(std::string_view name) {
  const bool plain = !name.empty() && std::all_of(name.begin(), name.end(), [](char c) {
    return c > ' ' && c < 0x7f && c != '"' && c != '\\';
  });
  return plain ? std::string(name) : platform::quoted_name(name);
}

std::string quoted_string(std::string_view text) { return platform::quoted_name(text); }

void refuse(const PlaceText& place, const std::string& reason) { throw ToolError(place() + ": " + reason); }

void refuse(const std::string& place, const std::string& reason) { throw ToolError(place + ": " + reason); }

}  // namespace roundtool
