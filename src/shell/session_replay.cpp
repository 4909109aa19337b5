#include "shell/session_replay.h"

#include <cerrno>
#include <cstring>
#include <optional>
#include <string_view>
#include <utility>

#include "platform/console/select_backend.h"
#include "platform/files/quoted_name.h"
#include "shell/session_start.h"

namespace shell {
namespace {

// Far beyond any session typed by hand (a few bytes an input).
constexpr std::size_t kLargestRecording = 64u << 20;
constexpr std::string_view kPictureKey = "picture ";

int hex_digit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

std::optional<std::vector<std::uint8_t>> bytes_of_hex(std::string_view text) {
  if (text.size() % 2 != 0) return std::nullopt;
  std::vector<std::uint8_t> bytes;
  for (std::size_t i = 0; i < text.size(); i += 2) {
    const int high = hex_digit(text[i]);
    const int low = hex_digit(text[i + 1]);
    if (high < 0 || low < 0) return std::nullopt;
    bytes.push_back(static_cast<std::uint8_t>(high * 16 + low));
  }
  return bytes;
}

// The lines of a start text by their key: "picture NAME" for the pictures,
// else the first word.
using KeyedLines = std::vector<std::pair<std::string, std::string>>;

KeyedLines lines_by_key(std::string_view text) {
  KeyedLines lines;
  while (!text.empty()) {
    const std::size_t end = text.find('\n');
    const std::string_view line = text.substr(0, end);
    text = end == std::string_view::npos ? std::string_view{} : text.substr(end + 1);
    std::size_t split = line.find(' ');
    if (line.starts_with(kPictureKey)) split = line.find(' ', split + 1);
    if (split == std::string_view::npos) continue;
    lines.emplace_back(std::string(line.substr(0, split)), std::string(line.substr(split + 1)));
  }
  return lines;
}

// The value of the last line of that key (none: empty).
std::string value_of(const KeyedLines& lines, const std::string& key) {
  std::string value;
  for (const auto& [line_key, line_value] : lines) {
    if (line_key == key) value = line_value;
  }
  return value;
}

EarlyExit cannot_replay(const std::string& file, const std::string& why) {
  return {kExitRoundUnreadable, "", "roundedit: cannot replay " + platform::quoted_name(file) + ": " + why + "\n"};
}

// The start round, when it is missing here, made from the recorded bytes.
std::optional<std::string> restore_start_round(const std::string& name, const std::string& recorded_hex) {
  const auto bytes = bytes_of_hex(recorded_hex);
  if (!bytes || recorded_hex == kMissingFile || FileBytes(name, 1)) return std::nullopt;
  platform::File made = platform::File::create_new(name);
  if (!made || !made.write(std::span<const std::uint8_t>(*bytes)) || !made.close()) return std::nullopt;
  return "roundedit: the start round " + platform::quoted_name(name) +
         " was not here; it is made from the recording";
}

// The version, then each picture file that this start reads, in its order,
// then the start round.
std::vector<std::string> differences(const KeyedLines& recorded, const KeyedLines& here) {
  std::vector<std::string> lines;
  if (value_of(recorded, "version") != value_of(here, "version")) {
    lines.push_back("roundedit: the recording was made by roundedit " + value_of(recorded, "version") +
                    ", this is roundedit " + value_of(here, "version"));
  }
  for (const auto& [key, hash] : here) {
    if (!key.starts_with(kPictureKey) || value_of(recorded, key) == hash) continue;
    lines.push_back("roundedit: the picture file " + platform::quoted_name(key.substr(kPictureKey.size())) +
                    " is not the one the recording was made with");
  }
  if (value_of(recorded, "round-bytes") != value_of(here, "round-bytes")) {
    lines.push_back("roundedit: the start round " + platform::quoted_name(value_of(recorded, "round")) +
                    " is not the one the recording started with");
  }
  return lines;
}

}  // namespace

std::variant<Replay, EarlyExit> ReadReplay(const StartOptions& options) {
  const std::string& file = *options.replay;
  const auto bytes = FileBytes(file, kLargestRecording + 1);
  if (!bytes) return cannot_replay(file, std::strerror(errno));
  if (bytes->size() > kLargestRecording) return cannot_replay(file, "it is larger than any recording");
  const std::string_view text(reinterpret_cast<const char*>(bytes->data()), bytes->size());
  const std::string inputs_line = "\n" + std::string(kSessionInputsLine) + "\n";
  const std::size_t inputs_at = text.find(inputs_line);
  if (!text.starts_with(std::string(kSessionFormatLine) + "\n") || inputs_at == std::string_view::npos) {
    return cannot_replay(file, "it is not a session recording of roundedit");
  }
  const auto recorded = lines_by_key(text.substr(0, inputs_at + 1));
  std::vector<std::uint8_t> inputs(bytes->begin() + static_cast<std::ptrdiff_t>(inputs_at + inputs_line.size()),
                                   bytes->end());
  Replay replay{options, {}, [inputs = std::move(inputs)]() mutable {
                  return platform::make_replay_backend_from_environment(std::move(inputs));
                }};
  replay.options.replay.reset();
  if (!value_of(recorded, "round").empty()) {
    replay.options.round = value_of(recorded, "round");
    if (auto made = restore_start_round(*replay.options.round, value_of(recorded, "round-bytes"))) {
      replay.differences.push_back(std::move(*made));
    }
  }
  const auto here = lines_by_key(SessionStart(replay.options));
  for (std::string& line : differences(recorded, here)) replay.differences.push_back(std::move(line));
  return replay;
}

}  // namespace shell
