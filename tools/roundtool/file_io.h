// Whole files in and out. Output files are either whole or absent: the
// bytes go to a temporary file in the target's folder, which is renamed over
// the target only once everything is written.
#pragma once

#include <cstdint>
#include <filesystem>
#include <span>
#include <string_view>
#include <vector>

namespace roundtool {

// Every byte of the file, "-" for standard input. Throws ToolError naming
// the path when it cannot be read.
std::vector<std::uint8_t> read_whole_file(const std::filesystem::path& path);

// The folder, made with its parents when it is missing; throws ToolError
// when it cannot be made or is something else.
void make_folder(const std::filesystem::path& folder);

// A target that already holds exactly these bytes is left as it is, time
// stamp included. Throws ToolError naming the path when any step fails; the
// temporary file is removed then.
void write_file_atomically(const std::filesystem::path& path, std::span<const std::uint8_t> bytes);
void write_file_atomically(const std::filesystem::path& path, std::string_view text);

// Removes a half-written temporary file when the program is interrupted.
void remove_temporary_files_on_signals();

}  // namespace roundtool
