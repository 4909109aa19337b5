// What every subcommand shares about failing: the exit statuses and the one
// line on standard error.
#pragma once

#include <stdexcept>
#include <string>

namespace roundtool {

inline constexpr int kExitOk = 0;
inline constexpr int kExitFindings = 1;  // check found a broken rule, diff a difference
inline constexpr int kExitError = 2;     // a usage, read or write error

// Carries one line for standard error, without the "roundtool: " in front.
struct ToolError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// "roundtool: MESSAGE" and a newline on standard error.
void report_error(const std::string& message);

}  // namespace roundtool
