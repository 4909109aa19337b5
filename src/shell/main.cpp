#include <cstdio>
#include <memory>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "platform/console/select_backend.h"
#include "platform/console/services.h"
#include "platform/console/session_recording.h"
#include "shell/command_line.h"
#include "shell/session_start.h"
#include "shell/shell.h"

namespace {

int end_early(const shell::EarlyExit& exit) {
  std::fputs(exit.output.c_str(), stdout);
  std::fputs(exit.error.c_str(), stderr);
  return exit.status;
}

// The backend the options ask for: the environment's, fed from a recording
// or writing one down.
std::unique_ptr<platform::Backend> chosen_backend(const shell::StartOptions& options,
                                                  std::vector<std::uint8_t> replayed,
                                                  platform::File recording) {
  if (options.replay) return platform::make_replay_backend_from_environment(std::move(replayed));
  std::unique_ptr<platform::Backend> backend = platform::make_backend_from_environment();
  if (!recording) return backend;
  return platform::make_recording_backend(std::move(backend), std::move(recording),
                                          shell::SessionStart(options));
}

}  // namespace

int main(int argc, char** argv) {
  const std::vector<std::string_view> arguments(argv + 1, argv + argc);
  const auto choice = shell::ParseCommandLine(arguments);
  if (const auto* exit = std::get_if<shell::EarlyExit>(&choice)) return end_early(*exit);
  shell::StartOptions options = std::get<shell::StartOptions>(choice);
  std::vector<std::uint8_t> replayed;
  if (options.replay) {
    auto replay = shell::ReadReplay(options);
    if (const auto* exit = std::get_if<shell::EarlyExit>(&replay)) return end_early(*exit);
    auto& read = std::get<shell::Replay>(replay);
    for (const std::string& line : read.differences) std::fprintf(stderr, "%s\n", line.c_str());
    options.round = read.options.round;
    replayed = std::move(read.inputs);
  }
  if (options.round) {
    if (const auto refused = shell::CheckStartRound(*options.round)) return end_early(*refused);
  }
  platform::File recording;
  if (options.record) {
    auto created = shell::CreateRecording(options);
    if (const auto* exit = std::get_if<shell::EarlyExit>(&created)) return end_early(*exit);
    recording = std::move(std::get<platform::File>(created));
  }
  try {
    platform::install(chosen_backend(options, std::move(replayed), std::move(recording)));
  } catch (const platform::ProgramExit& exit) {
    std::fprintf(stderr, "%s\n", exit.message.c_str());
    return exit.status;
  }
  return shell::RunProgram(options);
}
