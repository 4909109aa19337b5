// The command line: roundedit [OPTIONS] [ROUND]. With no arguments the
// program starts exactly as the original did.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>

#include "shell/shell.h"

namespace shell {

// The program ends before its window opens, with a status and what it
// prints on standard output and standard error (each empty or whole lines).
struct EarlyExit {
  int status = kExitQuit;
  std::string output;
  std::string error;
};

// The options given by `arguments` (the program's name left out), or the
// exit that --help, --version or a fault of the command line asks for.
std::variant<StartOptions, EarlyExit> ParseCommandLine(std::span<const std::string_view> arguments);

// Why the start round cannot be opened, as one line with status
// kExitRoundUnreadable; nullopt when it can be read, and when it is not there
// yet but its folder is.
std::optional<EarlyExit> CheckStartRound(const std::string& round);
// The same for the round `round` that is `path` on the disk (a replay's, in
// its own folder): the name's length is the round's, the file is the path's.
std::optional<EarlyExit> CheckStartRound(const std::string& round, const std::string& path);

// The text of --help: the usage, the options, where the pictures come from
// and every exit status.
std::string UsageText();

}  // namespace shell
