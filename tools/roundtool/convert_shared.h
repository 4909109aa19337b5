// What export and import share between single maps, folders of maps and
// Tiled worlds.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "batch_outputs.h"
#include "commands.h"
#include "file_io.h"

namespace roundtool {

// The rounds and the picture files, which no output may replace.
OutputRules export_rules(const ConvertOptions& options);

struct SharedPicture {
  std::filesystem::path path;
  std::vector<std::uint8_t> png;
};

// The tileset pictures in the maps' folder, the same for every map there.
std::vector<SharedPicture> tileset_pictures_for(const std::filesystem::path& folder,
                                                const std::filesystem::path& assets);

// No map may take a picture's place, and a picture that holds other bytes
// already is replaced only as any output is.
void check_pictures(const OutputRules& rules, const std::vector<SharedPicture>& pictures,
                    const std::vector<BatchJob>& maps);
void write_pictures(const OutputRules& rules, const std::vector<SharedPicture>& pictures);

// The round's name for a map file: NAME.tmj gives NAME.
std::string round_name(const std::string& input);

// The round of the map, JSON or TMX file `job.round`, saved as `job.output`.
void import_one(const BatchJob& job, const OutputRules& rules);

// Whether the file is a Tiled world (.world).
bool is_world(const std::filesystem::path& path);
int run_export_world(const ConvertOptions& options);
int run_import_world(const ConvertOptions& options);

}  // namespace roundtool
