// A file name as a message shows it: in double quotes, every byte that
// could break the line, fake another one or hide what the name holds
// written as a C escape, so a name is always one unambiguous piece of one
// line.
#pragma once

#include <string>
#include <string_view>

namespace platform {

// "round.1" for round.1; "a\nb" for a name holding a newline; a control
// character, a backslash (but where it parts folders, on Windows), a double
// quote and every byte from 0x7f up as a C escape (\n, \t, \\, \", else
// three octal digits: \033, \303\251).
std::string quoted_name(std::string_view name);

// A message's text with every control byte and every byte from 0x7f up
// escaped as quoted_name escapes them, double quotes and backslashes left
// as they are: the last guard of a line built from pieces not all quoted.
std::string without_control_bytes(std::string_view text);

}  // namespace platform
