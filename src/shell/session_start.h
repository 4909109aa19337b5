// The start of a session recording (platform/console/session_recording.h):
// what a replay must find to give the same session. A text of lines
// "KEY VALUE": the format, the program's version, a hash of each picture
// file as the start reads it, and the start round's name and bytes; the
// recorded inputs follow the line "inputs". Its reading is session_replay.h.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "platform/files/file.h"
#include "shell/command_line.h"
#include "shell/shell.h"

namespace shell {

// The first line of a start text, and the last one before the inputs.
inline constexpr std::string_view kSessionFormatLine = "roundedit session 1";
inline constexpr std::string_view kSessionInputsLine = "inputs";
// The value that stands for a file that is not there (a picture's hash, the
// start round's bytes).
inline constexpr std::string_view kMissingFile = "missing";

// The start text of a recording of the session that `options` start.
std::string SessionStart(const StartOptions& options);

// The recording file that options.record names, made new before the
// session starts; an exit when it exists or cannot be made.
std::variant<platform::File, EarlyExit> CreateRecording(const StartOptions& options);

// The whole file, up to `limit` bytes; nullopt when it cannot be read.
std::optional<std::vector<std::uint8_t>> FileBytes(const std::string& name, std::size_t limit);

}  // namespace shell
