#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "platform/console/select_backend.h"
#include "platform/console/services.h"
#include "platform/console/session_recording.h"
#include "platform/files/host_environment.h"
#include "platform/files/quoted_name.h"
#include "round/file_layer.h"
#include "shell/command_line.h"
#include "shell/session_replay.h"
#include "shell/session_start.h"
#include "shell/shell.h"

namespace {

int end_early(const shell::EarlyExit& exit) {
  std::fputs(exit.output.c_str(), stdout);
  std::fputs(exit.error.c_str(), stderr);
  return exit.status;
}

// The backend the options ask for: the environment's, writing a recording
// down when they name one.
std::unique_ptr<platform::Backend> chosen_backend(const shell::StartOptions& options,
                                                  platform::File recording) {
  std::unique_ptr<platform::Backend> backend = platform::make_backend_from_environment();
  if (!recording) return backend;
  return platform::make_recording_backend(std::move(backend), std::move(recording), *options.record,
                                          shell::SessionStart(options));
}

}  // namespace

int main(int argc, char** argv) {
  const std::vector<std::string> host_arguments = platform::start_on_host(argc, argv);
  const std::vector<std::string_view> arguments(host_arguments.begin(), host_arguments.end());
  const auto choice = shell::ParseCommandLine(arguments);
  if (const auto* exit = std::get_if<shell::EarlyExit>(&choice)) return end_early(*exit);
  shell::StartOptions options = std::get<shell::StartOptions>(choice);
  std::function<std::unique_ptr<platform::Backend>()> replay_backend;
  std::string replay_folder;
  if (options.replay) {
    auto replay = shell::ReadReplay(options);
    if (const auto* exit = std::get_if<shell::EarlyExit>(&replay)) return end_early(*exit);
    auto& read = std::get<shell::Replay>(replay);
    for (const std::string& line : read.differences) std::fprintf(stderr, "%s\n", line.c_str());
    options.round = read.options.round;
    replay_backend = std::move(read.make_backend);
    replay_folder = read.folder;
    rounds::file_layer::confine_to_folder(replay_folder);
  }
  if (options.round) {
    const std::string path = rounds::file_layer::path_of(*options.round);
    if (const auto refused = shell::CheckStartRound(*options.round, path)) return end_early(*refused);
  }
  platform::File recording;
  if (options.record) {
    auto created = shell::CreateRecording(options);
    if (const auto* exit = std::get_if<shell::EarlyExit>(&created)) return end_early(*exit);
    recording = std::move(std::get<platform::File>(created));
  }
  try {
    platform::install(replay_backend ? replay_backend() : chosen_backend(options, std::move(recording)));
  } catch (const platform::ProgramExit& exit) {
    std::fprintf(stderr, "%s\n", exit.message.c_str());
    return exit.status;
  }
  const int status = shell::RunProgram(options);
  if (!replay_folder.empty()) {
    std::fprintf(stderr, "roundedit: the replay's rounds are in the folder %s\n",
                 platform::quoted_name(replay_folder).c_str());
  }
  return status;
}
