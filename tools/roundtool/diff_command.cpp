// diff: the fields in which two rounds differ, cell by cell, with the exit
// status of diff.
#include <cstdio>
#include <string>

#include "commands.h"
#include "round_names.h"
#include "round_source.h"
#include "tool_error.h"

namespace roundtool {

// Both files are read as the editor loads them onto the empty round, so a
// short file equals the same bytes padded with zeros.
int run_diff(const std::string& first, const std::string& second) {
  const rounds::RoundData a = read_round(first).cells;
  const rounds::RoundData b = read_round(second).cells;
  bool same = true;
  for (int r = 0; r < rounds::kRows; ++r) {
    for (int c = 0; c < rounds::kColumns; ++c) {
      for (const FieldInfo& field : kFields) {
        const std::uint8_t was = a[r][c].*field.member;
        const std::uint8_t now = b[r][c].*field.member;
        if (was == now) continue;
        std::printf("row %d, column %d, %s: %s -> %s\n", r, c, std::string(field.name).c_str(),
                    value_text(field.member, was).c_str(), value_text(field.member, now).c_str());
        same = false;
      }
    }
  }
  return same ? kExitOk : kExitFindings;
}

}  // namespace roundtool
