#include "platform/files/recovery_copy.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <vector>

#include "platform/files/file.h"
#include "platform/files/quoted_name.h"

namespace platform {
namespace {

// Enough for every sensible number of earlier recoveries of one name; past
// it the folder is treated as one that takes no new file.
constexpr int kMostCopiesOfOneName = 999;

std::string last_part(std::string_view name) {
  const std::size_t slash = name.find_last_of('/');
  std::string part(slash == std::string_view::npos ? name : name.substr(slash + 1));
  return part.empty() ? std::string("round") : part;
}

std::string copy_name(const std::string& base, int number) {
  const std::string first = base + ".recovered";
  return number == 1 ? first : first + "." + std::to_string(number);
}

bool write_whole(File& file, std::span<const std::uint8_t> bytes) {
  return file.write(bytes) && file.sync() && file.close();
}

// The new name itself on the disk: a recovery is often followed by the end
// of the whole session.
void sync_folder(const std::string& folder) {
  File entry = File::adopt(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (entry) entry.sync();
}

// The first free name in `folder` written with `bytes`; the reason of the
// failure otherwise. A partly written copy is removed again.
std::optional<std::string> write_in(const std::string& folder, const std::string& base,
                                    std::span<const std::uint8_t> bytes, std::string& failure) {
  for (int number = 1; number <= kMostCopiesOfOneName; ++number) {
    const std::string path = folder + "/" + copy_name(base, number);
    File file = File::adopt(
        ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666));
    if (!file) {
      if (errno == EEXIST) continue;
      failure = quoted_name(folder) + ": " + std::strerror(errno);
      return std::nullopt;
    }
    if (write_whole(file, bytes)) {
      sync_folder(folder);
      return path;
    }
    failure = quoted_name(path) + ": " + std::strerror(errno);
    ::unlink(path.c_str());
    return std::nullopt;
  }
  failure = quoted_name(folder) + ": no free name for " + quoted_name(base + ".recovered");
  return std::nullopt;
}

std::optional<std::string> working_folder() {
  std::vector<char> buffer(4096);
  if (!::getcwd(buffer.data(), buffer.size())) return std::nullopt;
  return std::string(buffer.data());
}

// $XDG_STATE_HOME/roundedit, or ~/.local/state/roundedit; a relative
// XDG_STATE_HOME is ignored, as the XDG rules ask.
std::optional<std::string> state_folder() {
  const char* state = std::getenv("XDG_STATE_HOME");
  if (state && state[0] == '/') return std::string(state) + "/roundedit";
  const char* home = std::getenv("HOME");
  if (home && home[0] == '/') return std::string(home) + "/.local/state/roundedit";
  return std::nullopt;
}

// Makes the folder and the folders above it that are missing, private to
// the user as state folders are.
void make_folders(const std::string& folder) {
  for (std::size_t slash = folder.find('/', 1);; slash = folder.find('/', slash + 1)) {
    ::mkdir(folder.substr(0, slash).c_str(), 0700);
    if (slash == std::string::npos) return;
  }
}

}  // namespace

RecoveryCopy keep_recovery_copy(std::span<const std::uint8_t> bytes, std::string_view name,
                                const std::string& first_folder) {
  const std::string base = last_part(name);
  RecoveryCopy copy;
  std::string failures;
  if (const auto folder = first_folder.empty() ? working_folder() : first_folder) {
    if (auto path = write_in(*folder, base, bytes, copy.failure)) return {true, *path, ""};
    failures = copy.failure;
  } else {
    failures = std::string("the working folder: ") + std::strerror(errno);
  }
  if (const auto folder = state_folder()) {
    make_folders(*folder);
    if (auto path = write_in(*folder, base, bytes, copy.failure)) return {true, *path, ""};
    failures += "; " + copy.failure;
  } else {
    failures += "; no state folder (neither XDG_STATE_HOME nor HOME is set)";
  }
  return {false, "", failures};
}

}  // namespace platform
