// The two ways a POSIX save puts a round on the disk, chosen per file as
// careful editors do: a new file renamed over the old one where that keeps
// everything the old one had, and otherwise the old file written over.
#pragma once

#include <sys/stat.h>

#include <optional>
#include <string>
#include <string_view>

#include "platform/files/fault_seam.h"
#include "platform/files/file_system.h"
#include "platform/files/temp_names.h"

namespace platform::posix_save {

// The name as typed, and the folder entry it makes (links not followed).
struct Target {
  std::string name;
  std::string folder;
  std::string base;
};
Target target_of(const std::string& name);

// The temporary names (platform/files/temp_names.h).
using platform::temp_prefix;

// Whether a new file can be made in `folder`. Its owner write bit counts
// even for root, as a round's does.
bool folder_takes_new_file(const std::string& folder);
// Whether this process can give a new file the owner and group of `st`.
bool owner_keepable(const struct stat& st);

// Replace: a new file beside the target, written, synced, given the old
// file's mode, owner, group, extended attributes and ACL (or none, when it
// had none), renamed over it and the folder synced (both syncs left to the
// system when `durability` is kDeferred). `existing` is the regular file
// replaced, if any; a new name takes the mode and ACL the folder gives any
// new file. nullopt when the old file's access could not be given after
// all, the target may not be renamed over (a bind-mounted file), or every
// temporary name of the target is held by a file this saver may not take
// over: nothing is left behind then, and the save goes in place.
std::optional<SaveResult> replace(const Target& target, const struct stat* existing,
                                  const SaveContent& content, FaultSeam& seam,
                                  SaveDurability durability);

// In place: the file opened through its name (links followed by the
// kernel unless `open_flags` holds O_NOFOLLOW; O_EXCL when it must be new),
// its bytes reserved, written over its start and synced, then cut to their
// length. A failure after the first byte written puts the old bytes back.
SaveResult overwrite_in_place(const Target& target, const SaveContent& content, FaultSeam& seam,
                              int open_flags = 0);

}  // namespace platform::posix_save
