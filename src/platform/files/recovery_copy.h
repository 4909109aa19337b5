// The last copy of a round that nobody saved, written when the program is
// ended from outside: a new file, never one that replaces another. The
// browser build writes none: nothing ends its program from outside, and the
// page keeps the unsaved round itself (web/recovery.js).
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace platform {

struct RecoveryCopy {
  bool kept = false;
  std::string path;     // when kept: the absolute name of the new file
  std::string failure;  // otherwise: why no folder took it
};

// Writes `bytes` to a new file named after `name`'s last part,
// "NAME.recovered", else "NAME.recovered.2", ".3", ..., created exclusively
// so that no existing file is ever replaced. In `first_folder` (empty: the
// working folder) first, and when that fails in $XDG_STATE_HOME/roundedit
// (by default ~/.local/state/roundedit), made if need be.
RecoveryCopy keep_recovery_copy(std::span<const std::uint8_t> bytes, std::string_view name,
                                const std::string& first_folder = {});

}  // namespace platform
