#include <cstdio>
#include <string_view>
#include <variant>
#include <vector>

#include "platform/console/select_backend.h"
#include "platform/console/services.h"
#include "shell/command_line.h"
#include "shell/shell.h"

namespace {

int end_early(const shell::EarlyExit& exit) {
  std::fputs(exit.output.c_str(), stdout);
  std::fputs(exit.error.c_str(), stderr);
  return exit.status;
}

}  // namespace

int main(int argc, char** argv) {
  const std::vector<std::string_view> arguments(argv + 1, argv + argc);
  const auto choice = shell::ParseCommandLine(arguments);
  if (const auto* exit = std::get_if<shell::EarlyExit>(&choice)) return end_early(*exit);
  const auto& options = std::get<shell::StartOptions>(choice);
  if (options.round) {
    if (const auto refused = shell::CheckStartRound(*options.round)) return end_early(*refused);
  }
  try {
    platform::install(platform::make_backend_from_environment());
  } catch (const platform::ProgramExit& exit) {
    std::fprintf(stderr, "%s\n", exit.message.c_str());
    return exit.status;
  }
  return shell::RunProgram(options);
}
