// What every subcommand shares about failing: the exit statuses, the one
// line on standard error, and how names and map strings show in it.
#pragma once

#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>

namespace roundtool {

inline constexpr int kExitOk = 0;
inline constexpr int kExitFindings = 1;  // check found a broken rule, diff a difference
inline constexpr int kExitError = 2;     // a usage, read or write error

// Carries one line for standard error, without the "roundtool: " in front.
struct ToolError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// "roundtool: MESSAGE" and a newline on standard error; a byte of the
// message that could break the line or drive the terminal is escaped.
void report_error(const std::string& message);

// A file name or a word from a file as a line shows it: as it is when it
// is plain (printable ASCII, no space, quote or backslash), else quoted
// and escaped as the editor shows names (platform::quoted_name), so that
// no name can break the line, fake another or drive the terminal.
std::string shown(std::string_view name);
// A map's own string (a layer's, a tileset's, a group's name): always in
// quotes, escaped as the editor quotes names.
std::string quoted_string(std::string_view text);

// Where in a document a refusal is, made into text only when one is
// written: a map of many elements builds no text for those it accepts.
using PlaceText = std::function<std::string()>;

// Throws ToolError "PLACE: REASON".
[[noreturn]] void refuse(const PlaceText& place, const std::string& reason);
[[noreturn]] void refuse(const std::string& place, const std::string& reason);

}  // namespace roundtool
