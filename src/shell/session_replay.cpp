#include "shell/session_replay.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <optional>
#include <string_view>
#include <utility>

#include "platform/console/select_backend.h"
#include "platform/files/file_target.h"
#include "platform/files/folder_names.h"
#include "platform/files/quoted_name.h"
#include "round/file_layer.h"
#include "round/round_file.h"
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

// Why the recording cannot be read, in words for the kinds of file that
// are no recording at all.
std::string unreadable_because(const std::string& file) {
  const platform::FileTarget target = platform::inspect_target(file);
  if (target.kind == platform::TargetKind::kFolder) return "it is a folder";
  if (target.kind == platform::TargetKind::kSpecial) {
    return std::string("it is ") + target.special_kind + ", not a recording's file";
  }
  return std::strerror(errno);
}

// The recorded start round, checked before anything is made of it: a plain
// name in the replay's folder, and a whole round's bytes when it was there.
struct StartRound {
  std::string name;
  std::optional<std::vector<std::uint8_t>> bytes;  // none: it was missing
};

std::variant<StartRound, std::string> recorded_start_round(const KeyedLines& recorded) {
  StartRound round{value_of(recorded, "round"), std::nullopt};
  if (round.name.empty()) return round;  // a session without a start round
  if (!rounds::file_layer::is_plain_name(round.name)) {
    return "its start round " + platform::quoted_name(round.name) +
           " is not a plain name (no '/', no '..') in the replay's folder";
  }
  const std::string hex = value_of(recorded, "round-bytes");
  if (hex == kMissingFile) return round;
  round.bytes = bytes_of_hex(hex);
  if (!round.bytes) return std::string("its start round's bytes are not written as a recording writes them");
  if (round.bytes->size() != rounds::kRoundFileBytes) {
    return "its start round holds " + std::to_string(round.bytes->size()) + " bytes, not a round's " +
           std::to_string(rounds::kRoundFileBytes);
  }
  return round;
}

// The start round, when it is missing at `path`, made from the recorded
// bytes; whether it was made.
bool restore_start_round(const std::string& path, const StartRound& round) {
  if (!round.bytes || FileBytes(path, 1)) return false;
  platform::File made = platform::File::create_new(path);
  return made && made.write(std::span<const std::uint8_t>(*round.bytes)) && made.close();
}

// A recording's start text by its lines and the inputs after it.
struct Recording {
  KeyedLines start;
  std::vector<std::uint8_t> inputs;
};

std::variant<Recording, EarlyExit> read_recording(const std::string& file) {
  auto bytes = FileBytes(file, kLargestRecording + 1);
  if (!bytes) return cannot_replay(file, unreadable_because(file));
  if (bytes->size() > kLargestRecording) return cannot_replay(file, "it is larger than any recording");
  const std::string_view text(reinterpret_cast<const char*>(bytes->data()), bytes->size());
  const std::string inputs_line = "\n" + std::string(kSessionInputsLine) + "\n";
  const std::size_t inputs_at = text.find(inputs_line);
  if (!text.starts_with(std::string(kSessionFormatLine) + "\n") || inputs_at == std::string_view::npos) {
    return cannot_replay(file, "it is not a session recording of roundedit");
  }
  Recording recording{lines_by_key(text.substr(0, inputs_at + 1)), std::move(*bytes)};
  recording.inputs.erase(recording.inputs.begin(),
                         recording.inputs.begin() + static_cast<std::ptrdiff_t>(inputs_at + inputs_line.size()));
  return recording;
}

// A version as a version is written, or quoted: the recording's text is
// anyone's, and never reaches the terminal raw.
std::string shown_version(const std::string& version) {
  const bool plain = !version.empty() && std::all_of(version.begin(), version.end(), [](char c) {
    return std::isalnum(static_cast<unsigned char>(c)) || c == '.' || c == '-' || c == '+' || c == '~';
  });
  return plain ? version : platform::quoted_name(version);
}

// The version, then each picture file that this start reads, in its order,
// then the start round.
std::vector<std::string> differences(const KeyedLines& recorded, const KeyedLines& here) {
  std::vector<std::string> lines;
  if (value_of(recorded, "version") != value_of(here, "version")) {
    lines.push_back("roundedit: the recording was made by roundedit " + shown_version(value_of(recorded, "version")) +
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
  auto read = read_recording(file);
  if (const auto* exit = std::get_if<EarlyExit>(&read)) return *exit;
  Recording& recording = std::get<Recording>(read);
  const auto start_round = recorded_start_round(recording.start);
  if (const auto* why = std::get_if<std::string>(&start_round)) return cannot_replay(file, *why);
  const StartRound& round = std::get<StartRound>(start_round);

  Replay replay{options, {}, {}, {}};
  replay.options.replay.reset();
  if (!options.replay_here) {
    const auto folder = platform::make_private_folder("roundedit-replay-");
    if (!folder) return cannot_replay(file, std::string("no folder of its own: ") + std::strerror(errno));
    replay.folder = *folder;
  }
  // What this start reads, as SessionStart would record it: the start round
  // where the replay keeps its rounds.
  StartOptions here_start = replay.options;
  if (!round.name.empty()) {
    replay.options.round = round.name;
    here_start.round = platform::name_in(replay.folder, round.name);
    if (restore_start_round(*here_start.round, round) && options.replay_here) {
      replay.differences.push_back("roundedit: the start round " + platform::quoted_name(round.name) +
                                   " was not here; it is made from the recording");
    }
  }
  for (std::string& line : differences(recording.start, lines_by_key(SessionStart(here_start)))) {
    replay.differences.push_back(std::move(line));
  }
  replay.make_backend = [inputs = std::move(recording.inputs)]() mutable {
    return platform::make_replay_backend_from_environment(std::move(inputs));
  };
  return replay;
}

}  // namespace shell
