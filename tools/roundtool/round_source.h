// Round files read as the editor's load reads them, onto the empty round.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "round/round_file.h"
#include "tool_error.h"

namespace roundtool {

struct LoadedRound {
  rounds::RoundData cells{};
  std::uint64_t length_bytes = 0;
};

// The round of a regular file, by the editor's records, also left in
// rounds::rounddata. Throws ToolError ("cannot read NAME: ...") when it is
// no regular file or cannot be read.
LoadedRound read_round(const std::string& path);

// The names a command that takes several rounds reads. A round file is 931
// bytes long; with more than one name, a file of another length (a picture
// file, a PNG, a log beside the rounds) is left out with one line on
// standard error, unless `any_size`. A name alone is always read, as the
// editor reads a short or long file. Names that cannot be looked at stay,
// for the read to tell why.
std::vector<std::string> rounds_to_read(const std::vector<std::string>& paths, bool any_size);

// `each` on every item of a batch: one that throws ToolError is told on one
// line (after `before_error`, which may clear a progress bar) and the others
// still run. kExitError when any threw, else kExitOk.
template <typename Item, typename Each>
int each_of(const std::vector<Item>& batch, Each each, const std::function<void()>& before_error = {}) {
  int status = kExitOk;
  for (const Item& item : batch) {
    try {
      each(item);
    } catch (const ToolError& error) {
      if (before_error) before_error();
      report_error(error.what());
      status = kExitError;
    }
  }
  return status;
}

}  // namespace roundtool
