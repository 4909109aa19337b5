// roundtool's readers on any round file: show and check read it, export and
// import carry it through JSON and back, and through a TMX map in memory,
// and the bytes are also taken as a JSON document and as either map. Needs roundtool_lib linked: the fuzz build and the test
// program link it when the tool is part of the build.
#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "commands.h"
#include "json_document.h"
#include "round_file_case.h"
#include "scratch_folder.h"
#include "tiled_map.h"
#include "tool_error.h"

namespace fuzzcases {

inline std::string saved_round_differs(const std::filesystem::path& path, const RoundFileBytes& expected) {
  const auto bytes = read_file(path);
  if (!bytes || bytes->size() != rounds::kRoundFileBytes) return "is not a round file of 931 bytes";
  return std::equal(bytes->begin(), bytes->end(), expected.begin()) ? "" : "holds another round";
}

// Export then import: the round the tool read, as a round file again.
inline std::string through_json(const std::filesystem::path& round, const std::filesystem::path& result,
                                const RoundFileBytes& expected) {
  const std::filesystem::path json = round_file_folder().path() / "tool.json";
  roundtool::run_export(round.string(), json.string(), true);
  roundtool::run_import(json.string(), result.string(), true);
  const std::string difference = saved_round_differs(result, expected);
  return difference.empty() ? "" : "export and import: the result " + difference;
}

// The cells of a round file through a TMX map and its reader. (The JSON
// map's reader costs ten times as much under the sanitizers; the tests
// carry hundreds of random rounds through both.)
inline std::string through_map(const RoundFileBytes& bytes) {
  rounds::RoundData cells{};
  rounds::ApplyRoundBytes(bytes, cells);
  const std::string text = roundtool::map_text(cells, roundtool::MapFormat::kTmx);
  const std::span<const std::uint8_t> map(reinterpret_cast<const std::uint8_t*>(text.data()), text.size());
  return roundtool::round_of_map(roundtool::read_tmx(map)) == cells ? "" : "a TMX map gives another round";
}

// Any bytes as a map of either kind: read, or refused with one line.
inline void read_as_maps(std::span<const std::uint8_t> file) {
  try {
    roundtool::round_of_map(roundtool::read_tmx(file));
  } catch (const roundtool::ToolError&) {
  }
  try {
    roundtool::round_of_map(roundtool::read_tmj(roundtool::parse_document(file)));
  } catch (const roundtool::ToolError&) {
  }
}

inline std::string roundtool_readers(std::span<const std::uint8_t> file) {
  const std::filesystem::path& folder = round_file_folder().path();
  const std::filesystem::path input = folder / "tool-input";
  write_file(input, file);
  if (roundtool::run_show({input.string()}, false) != roundtool::kExitOk ||
      roundtool::run_show({input.string()}, true) != roundtool::kExitOk) {
    return "show fails on a plain file";
  }
  const int checked = roundtool::run_check({input.string()});
  if (checked != roundtool::kExitOk && checked != roundtool::kExitFindings) {
    return "check cannot read a plain file (its error line is on standard error)";
  }
  // The tool reads a round file on its own, onto the empty round.
  if (std::string fault = through_json(input, folder / "tool-round", loaded_bytes({}, file)); !fault.empty()) {
    return fault;
  }
  if (std::string fault = through_map(loaded_bytes({}, file)); !fault.empty()) return fault;
  read_as_maps(file);
  const std::filesystem::path imported = folder / "tool-imported";
  std::filesystem::remove(imported);
  try {
    roundtool::run_import(input.string(), imported.string(), true);
  } catch (const roundtool::ToolError&) {
    return std::filesystem::exists(imported) ? "a refused import left a round file" : "";
  }
  const auto bytes = read_file(imported);
  if (!bytes || bytes->size() != rounds::kRoundFileBytes) return "an import left no round file of 931 bytes";
  return through_json(imported, folder / "tool-again", loaded_bytes({}, *bytes));
}

// Empty when every reader keeps its rules, else what broke.
inline std::string roundtool_case(std::span<const std::uint8_t> file) {
  try {
    const std::string fault = roundtool_readers(file);
    return fault.empty() ? "" : "roundtool: " + fault;
  } catch (const roundtool::ToolError& error) {
    return std::string("roundtool: an error on a plain file: ") + error.what();
  }
}

// The round file target's whole case: the editor's reading and writing
// first, then the tool's.
inline std::string round_file_and_roundtool_case(std::span<const std::uint8_t> file) {
  const std::string fault = round_file_case(file);
  return fault.empty() ? roundtool_case(file) : fault;
}

}  // namespace fuzzcases
