// The start of a session recording (platform/console/session_recording.h):
// what a replay must find to give the same session. A text of lines
// "KEY VALUE": the format, the program's version, a hash of each picture
// file as the start reads it, and the start round's name and bytes; the
// recorded inputs follow the line "inputs".
#pragma once

#include <cstdint>
#include <string>
#include <variant>
#include <vector>

#include "platform/files/file.h"
#include "shell/command_line.h"
#include "shell/shell.h"

namespace shell {

// The start text of a recording of the session that `options` start.
std::string SessionStart(const StartOptions& options);

// What a replay runs: the options of the recorded start (the start round)
// on this command line's, the recorded inputs, and one line for each way in
// which this start differs from the recorded one.
struct Replay {
  StartOptions options;
  std::vector<std::uint8_t> inputs;
  std::vector<std::string> differences;
};

// Reads the recording that options.replay names. A start round that is
// missing here is made from the bytes the recording holds (a new file,
// never one that exists), and a line says so. An exit when the recording
// cannot be read or is none.
std::variant<Replay, EarlyExit> ReadReplay(const StartOptions& options);

// The recording file that options.record names, made new before the
// session starts; an exit when it exists or cannot be made.
std::variant<platform::File, EarlyExit> CreateRecording(const StartOptions& options);

}  // namespace shell
