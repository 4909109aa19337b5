// Where a replay keeps its rounds: a new folder under TMPDIR, which the
// last line of its standard error names.
#pragma once

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "support/harness.h"

namespace e2e {

// The entries of `dir`, the replay's folders among them.
inline std::vector<std::filesystem::path> entries_of(const WorkDir& dir) {
  std::vector<std::filesystem::path> entries;
  for (const auto& item : std::filesystem::directory_iterator(dir.path())) entries.push_back(item.path());
  return entries;
}

// The folder that a replay names at its end; empty when it names none.
inline std::filesystem::path named_replay_folder(const Run& run) {
  const std::string marker = "roundedit: the replay's rounds are in the folder \"";
  const std::size_t at = run.error_text.rfind(marker);
  if (at == std::string::npos) return {};
  const std::size_t from = at + marker.size();
  return run.error_text.substr(from, run.error_text.find('"', from) - from);
}

inline Bytes bytes_of(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  return Bytes(std::istreambuf_iterator<char>(in), {});
}

}  // namespace e2e
