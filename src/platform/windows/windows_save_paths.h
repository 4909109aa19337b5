// The two ways a Windows save puts a round on the disk, as on POSIX: a new
// file beside the old one put in its place where the folder takes one, and
// otherwise the old file written over.
#pragma once

#include <optional>
#include <string>

#include "platform/files/fault_seam.h"
#include "platform/files/file_system.h"

namespace platform::windows_save {

// The name as typed, its folder ("." for a name alone) and its last part.
struct Target {
  std::string name;
  std::string folder;
  std::string base;
};
Target target_of(const std::string& name);

// Replace: a new file in the first free temporary slot beside the target
// (platform/files/temp_names.h; a slot another live save holds is kept
// from this one by its sharing), written, flushed (FlushFileBuffers), then
// put in place: ReplaceFileW over an old file (which keeps its attributes,
// ACL and streams), MoveFileExW(MOVEFILE_REPLACE_EXISTING |
// MOVEFILE_WRITE_THROUGH) for a new name. nullopt when the folder takes no
// new file or the old file may not be replaced (another program holds it
// without sharing its deletion): nothing is left behind then, and the save
// goes in place.
std::optional<SaveResult> replace(const Target& target, bool existing, const SaveContent& content,
                                  FaultSeam& seam, SaveDurability durability);

// In place: the old file opened, its first bytes kept, the new ones written
// over its start and flushed, then cut to their length. A failure after the
// first byte written puts the old bytes back.
SaveResult overwrite_in_place(const Target& target, const SaveContent& content, FaultSeam& seam);

}  // namespace platform::windows_save
