#include "round_source.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "round/file_layer.h"
#include "tool_error.h"

namespace roundtool {
namespace {

std::string why_unreadable(const std::string& path, int error_number) {
  std::error_code ignored;
  if (std::filesystem::is_directory(path, ignored)) return "it is a folder";
  if (error_number != 0) return std::strerror(error_number);
  return "read error";
}

std::optional<std::uintmax_t> regular_file_length(const std::string& path) {
  std::error_code error;
  if (!std::filesystem::is_regular_file(path, error)) return std::nullopt;
  const std::uintmax_t length = std::filesystem::file_size(path, error);
  if (error) return std::nullopt;
  return length;
}

}  // namespace

LoadedRound read_round(const std::string& path) {
  // The editor loads onto whatever it holds; a file on its own means a
  // load onto the empty round, so a short file leaves the rest empty.
  rounds::ClearRound();
  errno = 0;
  if (rounds::file_layer::load_round(path) != rounds::file_layer::LoadResult::kLoaded) {
    throw ToolError("cannot read " + path + ": " + why_unreadable(path, errno));
  }
  return LoadedRound{rounds::rounddata, regular_file_length(path)};
}

}  // namespace roundtool
