#include "shell/session_start.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>
#include <optional>
#include <string_view>

#include "pictures/pictures.h"
#include "platform/files/file_target.h"
#include "platform/files/quoted_name.h"
#include "round/round_file.h"
#include "shell/picture_folders.h"

namespace shell {
namespace {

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

// FNV-1a, 64 bits: enough to tell two picture files apart.
std::string hash_of(std::span<const std::uint8_t> bytes) {
  std::uint64_t hash = 14695981039346656037ull;
  for (const std::uint8_t byte : bytes) hash = (hash ^ byte) * 1099511628211ull;
  std::array<std::uint8_t, 8> digest{};
  for (std::size_t i = 0; i < digest.size(); ++i) digest[i] = static_cast<std::uint8_t>(hash >> (56 - 8 * i));
  return hex_of(digest);
}

std::string picture_hash(const PictureFolders& folders, const PictureFile& picture) {
  const auto bytes = pictures::LoadPicture(folders.path_of(picture.name).c_str(), picture.limit);
  return bytes ? hash_of(*bytes) : std::string(kMissingFile);
}

}  // namespace

std::optional<std::vector<std::uint8_t>> FileBytes(const std::string& name, std::size_t limit) {
  platform::File file = platform::File::open_to_read(name);
  if (!file) return std::nullopt;
  // Room for what the file holds now (and one byte to see its end), not
  // for the limit: a small file costs little, one that grows meanwhile is
  // read up to the limit all the same.
  const std::uint64_t size = file.total_bytes().value_or(0);
  std::vector<std::uint8_t> bytes(static_cast<std::size_t>(std::min<std::uint64_t>(size + 1, limit)));
  std::size_t got = 0;
  while (got < limit) {
    if (got == bytes.size()) bytes.resize(std::min(limit, 2 * bytes.size() + 1));
    const std::optional<std::size_t> n = file.read(std::span(bytes).subspan(got));
    if (!n) return std::nullopt;
    if (*n == 0) break;
    got += *n;
  }
  bytes.resize(got);
  return bytes;
}

std::string SessionStart(const StartOptions& options) {
  std::string text = std::string(kSessionFormatLine) + "\nversion " ROUNDEDIT_VERSION "\n";
  const PictureFolders folders(options.pictures_folder);
  for (const PictureFile& picture : kPictureFiles) {
    text += std::string("picture ") + picture.name + " " + picture_hash(folders, picture) + "\n";
  }
  if (options.round) {
    const auto bytes = FileBytes(*options.round, rounds::kRoundFileBytes);
    text += "round " + *options.round + "\nround-bytes " + (bytes ? hex_of(*bytes) : std::string(kMissingFile)) + "\n";
  }
  return text + std::string(kSessionInputsLine) + "\n";
}

std::variant<platform::File, EarlyExit> CreateRecording(const StartOptions& options) {
  const std::string& file = *options.record;
  if (options.round && options.round->find('\n') != std::string::npos) {
    return EarlyExit{kExitRoundUnreadable, "", "roundedit: a session whose round's name holds a line break cannot be recorded\n"};
  }
  if (options.round && platform::same_file_or_entry(file, *options.round)) {
    return EarlyExit{kExitRoundUnreadable, "",
                     "roundedit: cannot record into " + platform::quoted_name(file) + ": it is the round " +
                         platform::quoted_name(*options.round) + " too; name another file\n"};
  }
  platform::File made = platform::File::create_new(file);
  if (made) return made;
  const std::string why = errno == EEXIST ? "it exists already; name a new file" : std::strerror(errno);
  return EarlyExit{kExitRoundUnreadable, "", "roundedit: cannot record into " + platform::quoted_name(file) + ": " + why + "\n"};
}

}  // namespace shell
