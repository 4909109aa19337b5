// The subcommands. Each returns the exit status and throws ToolError for an
// error that ends it.
#pragma once

#include <string>
#include <vector>

#include "set_layout.h"
#include "sheet.h"

namespace roundtool {

struct RenderOptions {
  std::vector<std::string> rounds;
  std::string output;  // a PNG file for one round, a folder for several
  int scale = 1;
  bool crop = false;
  bool grid = false;
  std::string assets = ".";
  bool force = false;     // existing pictures may be replaced
  bool any_size = false;  // a batch reads files of any length as rounds
};

// export and import, of one file or of many into a folder.
struct ConvertOptions {
  std::vector<std::string> inputs;
  std::string output;  // a file for one input (export: empty or "-" for standard output), a folder for several
  std::string format;  // export: "json", "tmj" or "tmx"; empty: by the output's extension
  std::string assets = ".";  // export: the folder of back.fnt and item.fnt for the tileset pictures
  bool force = false;
  bool any_size = false;  // a batch reads files of any length as rounds
  // A world (-o SET.world): its grid as the sheet's.
  int columns = 0;
  SetOrder order = SetOrder::kNatural;
};

int run_render(const RenderOptions& options);

struct SheetOptions {
  std::vector<std::string> rounds;
  std::string output;  // the PNG file, or - for standard output
  SheetScale scale;
  int columns = 0;     // 0: the grid closest to a square
  SetOrder order = SetOrder::kNatural;
  std::string assets = ".";
  bool force = false;
  bool any_size = false;
};

// Every round that reads in one picture, a grid of render --crop's
// pictures with their names.
int run_sheet(const SheetOptions& options);

struct TransformOptions {
  std::vector<std::string> rounds;
  std::string output;  // a round file for one round, a folder for several
  bool force = false;
  bool any_size = false;
};

// Each round mirrored left to right, its first moves 0 and 1 turned round.
int run_mirror(const TransformOptions& options);
// Each round's cells moved by whole rows and columns; the cells pushed past
// an edge are dropped, those coming in are empty.
int run_shift(const TransformOptions& options, int rows, int columns);
int run_show(const std::vector<std::string>& rounds, bool cells, bool any_size = false);
int run_check(const std::vector<std::string>& rounds, bool any_size = false);
int run_diff(const std::string& first, const std::string& second);
int run_export(const ConvertOptions& options);
int run_import(const ConvertOptions& options);
// One file; `force`: an existing output may be replaced.
int run_export(const std::string& round, const std::string& output, bool force);
int run_import(const std::string& input, const std::string& round, bool force);
int run_pictures_unpack(const std::string& assets, const std::string& folder, bool force);
int run_pictures_pack(const std::string& folder, const std::string& output, bool force);

}  // namespace roundtool
