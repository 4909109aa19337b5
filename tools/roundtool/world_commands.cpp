// export and import of a Tiled world: one map per round beside the world
// file, laid out in the sheet's grid, and every map of a world back into
// rounds.
#include <algorithm>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "convert_shared.h"
#include "set_layout.h"
#include "sheet.h"
#include "tiled_map.h"
#include "tiled_world.h"
#include "tool_error.h"

namespace roundtool {
namespace {

namespace fs = std::filesystem;

constexpr int kMapWidth = rounds::kColumns * kTiledTileWidth;
constexpr int kMapHeight = rounds::kRows * kTiledTileHeight;
// One tile apart, so that Tiled shows where each map ends.
constexpr int kMapPitchX = kMapWidth + kTiledTileWidth;
constexpr int kMapPitchY = kMapHeight + kTiledTileHeight;
constexpr SizeLimit kWorldLimit{kWorldBytes, "a world"};

fs::path folder_of(const fs::path& file) { return file.has_parent_path() ? file.parent_path() : fs::path("."); }

// The sheet's columns at its first scale, so that the world and the sheet
// of the same rounds show the same grid.
int world_columns(const ConvertOptions& options, std::size_t count) {
  if (options.columns > 0) return options.columns;
  const SheetGeometry sheet;
  return square_columns(count, sheet.picture_width() + kSheetGap, sheet.slot_height() + kSheetGap);
}

std::vector<BatchJob> map_jobs(const fs::path& folder, const std::vector<SetRound>& read,
                               const OutputRules& rules) {
  std::vector<std::string> names;
  for (const SetRound& round : read) names.push_back(round.name);
  const BatchNaming naming{folder.string(), names.size(), {},
                           [](const std::string& round) { return fs::path(fs::path(round).filename().string() + ".tmj"); },
                           "exported to", true};
  return PlanBatch(naming, names, rules);
}

WorldMap placed(const fs::path& map, std::size_t index, int columns) {
  const auto column = static_cast<long long>(index % static_cast<std::size_t>(columns));
  const auto row = static_cast<long long>(index / static_cast<std::size_t>(columns));
  return {map.filename().string(), column * kMapPitchX, row * kMapPitchY, kMapWidth, kMapHeight};
}

// ----- import -----

// The world's name for a map in its messages: its place in the list and
// its file name as written.
std::string map_label(const fs::path& world, std::size_t index, const std::string& file_name) {
  return shown(world.string()) + ": map " + std::to_string(index + 1) +
         (file_name.empty() ? "" : " " + shown(file_name));
}

// A name in the folder may still be a link that leads out of it.
bool stays_inside(const fs::path& folder, const fs::path& map) {
  std::error_code error;
  const fs::path inside = fs::canonical(folder, error);
  if (error) return false;
  const fs::path target = fs::weakly_canonical(map, error);
  if (error) return true;  // the read tells why
  const auto [end, rest] = std::mismatch(inside.begin(), inside.end(), target.begin(), target.end());
  return end == inside.end();
}

// The maps to read; each that may not be read told on one line.
std::vector<std::string> readable_maps(const fs::path& world, int& status) {
  std::vector<WorldEntry> entries;
  try {
    entries = read_world(read_whole_file(world, kWorldLimit));
  } catch (const ToolError& refusal) {
    throw ToolError(shown(world.string()) + ": " + refusal.what());
  }
  const fs::path folder = folder_of(world);
  std::vector<std::string> maps;
  for (std::size_t k = 0; k < entries.size(); ++k) {
    std::string refusal = entries[k].refusal;
    const fs::path map = folder / entries[k].file_name;
    if (refusal.empty() && !stays_inside(folder, map)) refusal = "leads outside the world's folder through a link";
    if (refusal.empty()) {
      maps.push_back(map.string());
      continue;
    }
    report_error(map_label(world, k, entries[k].file_name) + ": " + refusal);
    status = kExitError;
  }
  return maps;
}

}  // namespace

bool is_world(const fs::path& path) { return path.extension() == ".world"; }

int run_export_world(const ConvertOptions& options) {
  const OutputRules rules = export_rules(options);
  const fs::path world = options.output;
  rules.check(world);
  int status = kExitOk;
  const std::vector<SetRound> read = read_set(options.inputs, options.any_size, options.order, "export", status);
  const fs::path folder = folder_of(world);
  const std::vector<BatchJob> maps = map_jobs(folder, read, rules);
  const std::vector<SharedPicture> pictures = tileset_pictures_for(folder, options.assets);
  check_pictures(rules, pictures, maps);
  write_pictures(rules, pictures);
  const int columns = world_columns(options, read.size());
  std::vector<WorldMap> listed;
  std::size_t index = 0;
  const int written = RunBatch(maps, [&](const BatchJob& job) {
    const std::size_t slot = index++;
    rules.write(job.output, map_text(read[slot].cells, MapFormat::kTmj));
    listed.push_back(placed(job.output, slot, columns));
  });
  rules.write(world, world_text(listed));
  return written != kExitOk ? written : status;
}

int run_import_world(const ConvertOptions& options) {
  const fs::path world = options.inputs.front();
  int status = kExitOk;
  const std::vector<std::string> maps = readable_maps(world, status);
  OutputRules rules(options.force);
  rules.add_input(world);
  for (const std::string& map : maps) rules.add_input(map);
  const BatchNaming naming{options.output, maps.size(), {},
                           [](const std::string& map) { return fs::path(round_name(map)); }, "imported to", true};
  const std::vector<BatchJob> jobs = PlanBatch(naming, maps, rules);
  const int imported = RunBatch(jobs, [&](const BatchJob& job) { import_one(job, rules); });
  return imported != kExitOk ? imported : status;
}

}  // namespace roundtool
