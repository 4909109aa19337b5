// Round files read as the editor's load reads them, onto the empty round.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "round/round_file.h"

namespace roundtool {

struct LoadedRound {
  rounds::RoundData cells{};
  // Bytes the file holds, when it is an ordinary file whose size is known.
  std::optional<std::uintmax_t> length_bytes;
};

// Throws ToolError ("cannot read NAME: ...") when the editor's load would
// report an open error.
LoadedRound read_round(const std::string& path);

}  // namespace roundtool
