// --replay: the inputs of a session recording (session_start.h) played to
// the program. The native editor replays (session_replay.cpp); the browser
// build does not (session_replay_refused.cpp): its page records, and the
// native editor replays what it hands over.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <variant>
#include <vector>

#include "platform/console/backend.h"
#include "shell/command_line.h"
#include "shell/shell.h"

namespace shell {

// What a replay runs: the options of the recorded start (the start round)
// on this command line's, one line for each way in which this start differs
// from the recorded one, and the backend that plays the recorded inputs
// (the environment's, made once the start round passed its check).
struct Replay {
  StartOptions options;
  std::vector<std::string> differences;
  std::function<std::unique_ptr<platform::Backend>()> make_backend;
  // The new folder where the replay's rounds are made, saved and loaded;
  // empty for the working folder (--replay-here).
  std::string folder;
};

// Reads the recording that options.replay names. Its start round must be a
// plain name (no '/', no "..") and, when it was there, a whole round's
// bytes: it is made from them in a new private folder of the replay's own,
// or with --replay-here, when it is missing here, in the working folder (a
// new file, never one that exists, and a line says so). An exit when the
// recording cannot be read or is none, or this build does not replay.
std::variant<Replay, EarlyExit> ReadReplay(const StartOptions& options);

}  // namespace shell
