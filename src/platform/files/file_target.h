// What a name leads to once the kernel has followed its links: what a save
// may write over (a regular file, or nothing yet) and which file it is, so
// that a tool can tell an output that is one of its own inputs.
#pragma once

#include <cstdint>
#include <string>

namespace platform {

// The device and inode of a file: two names of one file give the same.
struct FileIdentity {
  std::uint64_t device = 0;
  std::uint64_t inode = 0;

  bool operator==(const FileIdentity&) const = default;
};

enum class TargetKind {
  kMissing,      // nothing there yet (a link that names nothing counts)
  kRegular,      // a regular file, which a save may replace
  kFolder,
  kSpecial,      // a device, FIFO or socket, never to be written over
  kLinkLoop,     // links that never end in a file
  kUnreachable,  // another error, in `error_number`
};

struct FileTarget {
  TargetKind kind = TargetKind::kMissing;
  FileIdentity identity;         // for kRegular, kFolder and kSpecial
  std::uint64_t size_bytes = 0;  // for kRegular
  int error_number = 0;          // for kUnreachable
  // For kSpecial: "a FIFO", "a socket", "a character device" or "a block
  // device", as a message names it.
  const char* special_kind = "";
};

// Looks `name` up through the kernel (links followed, none resolved by
// hand), opening nothing, so a FIFO or a device is not disturbed.
FileTarget inspect_target(const std::string& name);
// The same for a file already open, so that what is read is what was
// looked at.
FileTarget inspect_open_file(int descriptor);

// Whether two names lead to one file, or would once it is made: the same
// file now, or the same last part in the same folder.
bool same_file_or_entry(const std::string& a, const std::string& b);

}  // namespace platform
