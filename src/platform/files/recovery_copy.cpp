#include "platform/files/recovery_copy.h"

#include <cerrno>
#include <cstring>
#include <optional>

#include "platform/files/file.h"
#include "platform/files/folder_names.h"
#include "platform/files/quoted_name.h"

namespace platform {
namespace {

// Enough for every sensible number of earlier recoveries of one name; past
// it the folder is treated as one that takes no new file.
constexpr int kMostCopiesOfOneName = 999;

std::string last_part(std::string_view name) {
  std::string part = last_name_part(std::string(name));
  return part.empty() ? std::string("round") : part;
}

std::string copy_name(const std::string& base, int number) {
  const std::string first = base + ".recovered";
  return number == 1 ? first : first + "." + std::to_string(number);
}

bool write_whole(File& file, std::span<const std::uint8_t> bytes) {
  return file.write(bytes) && file.sync() && file.close();
}

// The first free name in `folder` written with `bytes`; the reason of the
// failure otherwise. A partly written copy is removed again.
std::optional<std::string> write_in(const std::string& folder, const std::string& base,
                                    std::span<const std::uint8_t> bytes, std::string& failure) {
  for (int number = 1; number <= kMostCopiesOfOneName; ++number) {
    const std::string path = name_in(folder, copy_name(base, number));
    // Never through a link: an existing name, a link too, is passed by.
    File file = File::create_new(path);
    if (!file) {
      if (errno == EEXIST) continue;
      failure = quoted_name(folder) + ": " + std::strerror(errno);
      return std::nullopt;
    }
    if (write_whole(file, bytes)) {
      // The new name itself on the disk: a recovery is often followed by
      // the end of the whole session.
      sync_folder(folder);
      return path;
    }
    failure = quoted_name(path) + ": " + std::strerror(errno);
    remove_file(path);
    return std::nullopt;
  }
  failure = quoted_name(folder) + ": no free name for " + quoted_name(base + ".recovered");
  return std::nullopt;
}

}  // namespace

RecoveryCopy keep_recovery_copy(std::span<const std::uint8_t> bytes, std::string_view name,
                                const std::string& first_folder) {
  const std::string base = last_part(name);
  RecoveryCopy copy;
  std::string failures;
  if (const auto folder = first_folder.empty() ? absolute_folder_name("") : std::optional(first_folder)) {
    if (auto path = write_in(*folder, base, bytes, copy.failure)) return {true, *path, ""};
    failures = copy.failure;
  } else {
    failures = std::string("the working folder: ") + std::strerror(errno);
  }
  std::string why_none;
  if (const auto folder = state_folder(why_none)) {
    make_private_folders(*folder);
    if (auto path = write_in(*folder, base, bytes, copy.failure)) return {true, *path, ""};
    failures += "; " + copy.failure;
  } else {
    failures += "; " + why_none;
  }
  return {false, "", failures};
}

}  // namespace platform
