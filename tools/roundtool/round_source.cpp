#include "round_source.h"

#include <array>
#include <cerrno>
#include <cstring>

#include "file_io.h"
#include "tool_error.h"

namespace roundtool {

LoadedRound read_round(const std::string& path) {
  InputFile input = open_input(path);
  // A file on its own means a load onto the empty round, so a short file
  // leaves the rest empty.
  // One read of the round's bytes lands them as the editor's records do;
  // 133 reads of 7 bytes would cost a batch most of its time.
  LoadedRound round{rounds::RoundData{}, input.size_bytes};
  std::array<std::uint8_t, rounds::kRoundFileBytes> bytes{};
  const std::optional<std::size_t> got = input.file.read(bytes);
  if (!got) throw ToolError("cannot read " + shown(path) + ": " + std::strerror(errno));
  rounds::ApplyRoundBytes(std::span(bytes).first(*got), round.cells);
  rounds::rounddata = round.cells;
  return round;
}

std::vector<std::string> rounds_to_read(const std::vector<std::string>& paths, bool any_size) {
  if (any_size || paths.size() < 2) return paths;
  std::vector<std::string> kept;
  for (const std::string& path : paths) {
    const platform::FileTarget target = platform::inspect_target(path);
    if (target.kind == platform::TargetKind::kRegular && target.size_bytes != rounds::kRoundFileBytes) {
      report_error("skipping " + shown(path) + ": " + std::to_string(target.size_bytes) +
                   " bytes, not a round file of 931 (--any-size reads it)");
      continue;
    }
    kept.push_back(path);
  }
  return kept;
}

}  // namespace roundtool
