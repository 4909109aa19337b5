// The subcommands. Each returns the exit status and throws ToolError for an
// error that ends it.
#pragma once

#include <string>
#include <vector>

namespace roundtool {

struct RenderOptions {
  std::vector<std::string> rounds;
  std::string output;  // a PNG file for one round, a folder for several
  int scale = 1;
  bool crop = false;
  bool grid = false;
  std::string assets = ".";
};

int run_render(const RenderOptions& options);
int run_show(const std::string& round, bool cells);
int run_check(const std::vector<std::string>& rounds);
int run_diff(const std::string& first, const std::string& second);
int run_export(const std::string& round, const std::string& output);
int run_import(const std::string& input, const std::string& round);
int run_pictures_unpack(const std::string& assets, const std::string& folder);
int run_pictures_pack(const std::string& folder, const std::string& output);

}  // namespace roundtool
