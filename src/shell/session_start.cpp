#include "shell/session_start.h"

#include <array>
#include <cerrno>
#include <cstring>
#include <optional>
#include <string_view>

#include "pictures/pictures.h"
#include "platform/files/quoted_name.h"
#include "round/round_file.h"
#include "shell/picture_folders.h"

namespace shell {
namespace {

constexpr std::string_view kFormatLine = "roundedit session 1";
constexpr std::string_view kInputsLine = "inputs";
constexpr std::string_view kMissing = "missing";
// Far beyond any session typed by hand (a few bytes an input).
constexpr std::size_t kLargestRecording = 64u << 20;

struct PictureFile {
  const char* name;
  std::size_t limit;
};
constexpr std::array<PictureFile, 3> kPictureFiles{{
    {"title", pictures::kTitleBytes}, {"back.fnt", pictures::kBackBytes}, {"item.fnt", pictures::kItemBytes}}};

std::string hex_of(std::span<const std::uint8_t> bytes) {
  static constexpr char kDigits[] = "0123456789abcdef";
  std::string text;
  for (const std::uint8_t byte : bytes) {
    text += kDigits[byte >> 4];
    text += kDigits[byte & 15];
  }
  return text;
}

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

// FNV-1a, 64 bits: enough to tell two picture files apart.
std::string hash_of(std::span<const std::uint8_t> bytes) {
  std::uint64_t hash = 14695981039346656037ull;
  for (const std::uint8_t byte : bytes) hash = (hash ^ byte) * 1099511628211ull;
  std::array<std::uint8_t, 8> digest{};
  for (std::size_t i = 0; i < digest.size(); ++i) digest[i] = static_cast<std::uint8_t>(hash >> (56 - 8 * i));
  return hex_of(digest);
}

// The whole file, up to `limit` bytes; nullopt when it cannot be read.
std::optional<std::vector<std::uint8_t>> file_bytes(const std::string& name, std::size_t limit) {
  platform::File file = platform::File::open_to_read(name);
  if (!file) return std::nullopt;
  std::vector<std::uint8_t> bytes(limit);
  std::size_t got = 0;
  while (got < limit) {
    const std::optional<std::size_t> n = file.read(std::span(bytes).subspan(got));
    if (!n) return std::nullopt;
    if (*n == 0) break;
    got += *n;
  }
  bytes.resize(got);
  return bytes;
}

std::string picture_hash(const PictureFolders& folders, const PictureFile& picture) {
  const auto bytes = pictures::LoadPicture(folders.path_of(picture.name).c_str(), picture.limit);
  return bytes ? hash_of(*bytes) : std::string(kMissing);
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
    if (line.starts_with("picture ")) split = line.find(' ', split + 1);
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
  if (!bytes || recorded_hex == kMissing || file_bytes(name, 1)) return std::nullopt;
  platform::File made = platform::File::create_new(name);
  if (!made || !made.write(std::span<const std::uint8_t>(*bytes)) || !made.close()) return std::nullopt;
  return "roundedit: the start round " + platform::quoted_name(name) +
         " was not here; it is made from the recording";
}

std::vector<std::string> differences(const KeyedLines& recorded, const KeyedLines& here) {
  std::vector<std::string> lines;
  if (value_of(recorded, "version") != value_of(here, "version")) {
    lines.push_back("roundedit: the recording was made by roundedit " + value_of(recorded, "version") +
                    ", this is roundedit " + value_of(here, "version"));
  }
  for (const PictureFile& picture : kPictureFiles) {
    const std::string key = std::string("picture ") + picture.name;
    if (value_of(recorded, key) != value_of(here, key)) {
      lines.push_back("roundedit: the picture file " + platform::quoted_name(picture.name) +
                      " is not the one the recording was made with");
    }
  }
  if (value_of(recorded, "round-bytes") != value_of(here, "round-bytes")) {
    lines.push_back("roundedit: the start round " + platform::quoted_name(value_of(recorded, "round")) +
                    " is not the one the recording started with");
  }
  return lines;
}

}  // namespace

std::string SessionStart(const StartOptions& options) {
  std::string text = std::string(kFormatLine) + "\nversion " ROUNDEDIT_VERSION "\n";
  const PictureFolders folders(options.pictures_folder);
  for (const PictureFile& picture : kPictureFiles) {
    text += std::string("picture ") + picture.name + " " + picture_hash(folders, picture) + "\n";
  }
  if (options.round) {
    const auto bytes = file_bytes(*options.round, rounds::kRoundFileBytes);
    text += "round " + *options.round + "\nround-bytes " + (bytes ? hex_of(*bytes) : std::string(kMissing)) + "\n";
  }
  return text + std::string(kInputsLine) + "\n";
}

std::variant<Replay, EarlyExit> ReadReplay(const StartOptions& options) {
  const std::string& file = *options.replay;
  const auto bytes = file_bytes(file, kLargestRecording + 1);
  if (!bytes) return cannot_replay(file, std::strerror(errno));
  if (bytes->size() > kLargestRecording) return cannot_replay(file, "it is larger than any recording");
  const std::string_view text(reinterpret_cast<const char*>(bytes->data()), bytes->size());
  const std::string inputs_line = "\n" + std::string(kInputsLine) + "\n";
  const std::size_t inputs_at = text.find(inputs_line);
  if (!text.starts_with(std::string(kFormatLine) + "\n") || inputs_at == std::string_view::npos) {
    return cannot_replay(file, "it is not a session recording of roundedit");
  }
  const auto recorded = lines_by_key(text.substr(0, inputs_at + 1));
  Replay replay{options, {bytes->begin() + static_cast<std::ptrdiff_t>(inputs_at + inputs_line.size()), bytes->end()}, {}};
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

std::variant<platform::File, EarlyExit> CreateRecording(const StartOptions& options) {
  const std::string& file = *options.record;
  if (options.round && options.round->find('\n') != std::string::npos) {
    return EarlyExit{kExitRoundUnreadable, "", "roundedit: a session whose round's name holds a line break cannot be recorded\n"};
  }
  platform::File made = platform::File::create_new(file);
  if (made) return made;
  const std::string why = errno == EEXIST ? "it exists already; name a new file" : std::strerror(errno);
  return EarlyExit{kExitRoundUnreadable, "", "roundedit: cannot record into " + platform::quoted_name(file) + ": " + why + "\n"};
}

}  // namespace shell
