#include "file_io.h"

#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <system_error>

#include "platform/console/end_requests.h"
#include "platform/files/folder_names.h"
#include "tool_error.h"

namespace roundtool {
namespace {

namespace fs = std::filesystem;

[[noreturn]] void fail_read(const fs::path& path, const std::string& reason) {
  throw ToolError("cannot read " + shown(path.string()) + ": " + reason);
}

// How a refusal names an output: standard output by what it is.
std::string output_name(const fs::path& output) {
  return output.empty() || output == "-" ? "standard output" : shown(output.string());
}

[[noreturn]] void fail_write(const fs::path& output, const std::string& reason) {
  throw ToolError("cannot write " + output_name(output) + ": " + reason);
}

// Why the platform's save would not open `output`, which check() found to
// be a regular file or nothing: a folder that is not there, or no
// permission (the save keeps a file whose owner write bit is off, as the
// editor does, and needs a folder that takes a new file).
std::string open_refusal(const fs::path& output) {
  const fs::path folder = output.has_parent_path() ? output.parent_path() : ".";
  const platform::FileTarget target = platform::inspect_target(folder.string());
  if (target.kind == platform::TargetKind::kFolder) return "no permission to write it, or a new file beside it";
  if (target.kind == platform::TargetKind::kRegular || target.kind == platform::TargetKind::kSpecial) {
    return std::strerror(ENOTDIR);
  }
  return std::strerror(target.error_number);
}

// The platform's save says only which kind of failure; after a failed
// write errno says more.
std::string save_failure(const fs::path& output, platform::SaveResult result, int error_number) {
  if (result == platform::SaveResult::kOpenError) return open_refusal(output);
  return error_number != 0 ? std::strerror(error_number) : "write error";
}

// Why a target that is there is no file to read or write, or "".
std::string why_no_file(const platform::FileTarget& target) {
  switch (target.kind) {
    case platform::TargetKind::kFolder: return "it is a folder";
    case platform::TargetKind::kSpecial: return std::string("it is ") + target.special_kind + ", not a regular file";
    case platform::TargetKind::kLinkLoop:
    case platform::TargetKind::kUnreachable: return std::strerror(target.error_number);
    default: return "";
  }
}

std::string size_refusal(std::uint64_t size_bytes, const SizeLimit& limit) {
  return std::to_string(size_bytes) + " bytes, more than the " + std::to_string(limit.bytes) +
         " bytes that " + limit.what + " may hold";
}

// Whether `path` is a regular file that holds exactly `bytes`. Replacing
// a file costs far more than reading it (ext4 writes the new file out at
// once when a rename replaces one), and a batch often renders again what
// it rendered before.
bool holds_already(const fs::path& path, std::span<const std::uint8_t> bytes) {
  // A link holds nothing: it is replaced, or refused, as any output is.
  platform::File file =
      platform::File::open_not_through_link(path.string());
  if (!file) return false;
  const platform::FileTarget target = platform::inspect_open_file(file.descriptor());
  if (target.kind != platform::TargetKind::kRegular || target.size_bytes != bytes.size()) return false;
  std::vector<std::uint8_t> held(bytes.size() + 1);
  const std::optional<std::size_t> got = file.read(held);
  return got == bytes.size() && std::equal(bytes.begin(), bytes.end(), held.begin());
}

// While it lives, saves replace a link at the output's name instead of
// writing through it: a link planted there, by the command's user or by
// anyone who may write the folder, never sends an output elsewhere.
class LinksReplaced {
 public:
  LinksReplaced() { platform::file_system().set_links(platform::SaveLinks::kReplaced); }
  ~LinksReplaced() { platform::file_system().set_links(platform::SaveLinks::kFollowed); }
  LinksReplaced(const LinksReplaced&) = delete;
  LinksReplaced& operator=(const LinksReplaced&) = delete;
};

bool is_link(const fs::path& path) {
  std::error_code ignored;
  return fs::is_symlink(fs::symlink_status(path, ignored));
}

}  // namespace

bool is_standard_output(const fs::path& output) {
  if (output == "-") return true;
  const platform::FileTarget standard_output = platform::inspect_open_file(STDOUT_FILENO);
  if (standard_output.kind == platform::TargetKind::kUnreachable) return false;
  const platform::FileTarget target = platform::inspect_target(output.string());
  const bool found = target.kind == platform::TargetKind::kRegular ||
                     target.kind == platform::TargetKind::kFolder ||
                     target.kind == platform::TargetKind::kSpecial;
  return found && target.identity == standard_output.identity;
}

void write_standard_output(std::span<const std::uint8_t> bytes) {
  errno = 0;
  if (std::fwrite(bytes.data(), 1, bytes.size(), stdout) != bytes.size() || std::fflush(stdout) != 0) {
    const std::string why = errno != 0 ? std::strerror(errno) : "write error";
    // Told here, at this output; the check at the end is for what no
    // output's own write saw.
    std::clearerr(stdout);
    throw ToolError("cannot write standard output: " + why);
  }
}

InputFile open_input(const fs::path& path) {
  // Looked at before it is opened, so that no device is opened at all.
  if (const std::string why = why_no_file(platform::inspect_target(path.string())); !why.empty()) fail_read(path, why);
  platform::File file = platform::File::open_to_read(path.string());
  if (!file) fail_read(path, std::strerror(errno));
  const platform::FileTarget target = platform::inspect_open_file(file.descriptor());
  if (const std::string why = why_no_file(target); !why.empty()) fail_read(path, why);
  return {std::move(file), target.size_bytes};
}

std::vector<std::uint8_t> read_whole_file(const fs::path& path, const SizeLimit& limit) {
  InputFile input;
  if (path == "-") {
    input.file = platform::File::standard_input();
  } else {
    input = open_input(path);
    if (input.size_bytes > limit.bytes) fail_read(path, size_refusal(input.size_bytes, limit));
  }
  // One byte over the limit tells a stream that holds too much.
  std::vector<std::uint8_t> bytes;
  std::array<std::uint8_t, 65536> chunk;
  for (;;) {
    const std::optional<std::size_t> got = input.file.read(chunk);
    if (!got) fail_read(path, std::strerror(errno));
    bytes.insert(bytes.end(), chunk.begin(), chunk.begin() + static_cast<std::ptrdiff_t>(*got));
    if (bytes.size() > limit.bytes) fail_read(path, "more than the " + std::to_string(limit.bytes) +
                                                        " bytes that " + limit.what + " may hold");
    if (*got < chunk.size()) break;
  }
  return bytes;
}

void make_folder(const fs::path& folder) {
  std::error_code error;
  std::filesystem::create_directories(folder, error);
  if (error) throw ToolError("cannot make the folder " + shown(folder.string()) + ": " + error.message());
  if (!std::filesystem::is_directory(folder, error)) {
    throw ToolError(shown(folder.string()) + " is not a folder");
  }
}

bool OutputRules::holds(const fs::path& output, std::span<const std::uint8_t> bytes) {
  return holds_already(output, bytes);
}

void OutputRules::add_input(const fs::path& path) {
  const platform::FileTarget target =
      path == "-" ? platform::inspect_open_file(STDIN_FILENO) : platform::inspect_target(path.string());
  if (target.kind == platform::TargetKind::kRegular) inputs_.push_back({target.identity, shown(path.string())});
}

void OutputRules::check(const fs::path& output) const {
  if (output.empty() || is_standard_output(output)) return check_standard_output(output);
  const platform::FileTarget target = platform::inspect_target(output.string());
  const bool link = is_link(output);
  if (target.kind == platform::TargetKind::kMissing && !link) return;
  if (const std::string why = why_no_file(target); !why.empty()) fail_write(output, why);
  for (const Input& input : inputs_) {
    if (input.identity == target.identity) fail_write(output, "it is the input " + input.name);
  }
  if (may_replace_) return;
  fail_write(output, link ? "it is a symbolic link (--force replaces the link, not what it leads to)"
                          : "it exists (--force replaces it)");
}

void OutputRules::check_standard_output(const fs::path& output) const {
  const platform::FileTarget standard_output = platform::inspect_open_file(STDOUT_FILENO);
  if (standard_output.kind != platform::TargetKind::kRegular) return;
  for (const Input& input : inputs_) {
    if (input.identity == standard_output.identity) {
      fail_write(output, "it is the input " + input.name);
    }
  }
}

void OutputRules::write(const fs::path& output, std::span<const std::uint8_t> bytes) const {
  if (output.empty() || is_standard_output(output)) {
    check_standard_output(output);
    return write_standard_output(bytes);
  }
  save(output, [&] {
    if (holds_already(output, bytes)) return platform::SaveResult::kSaved;
    return platform::file_system().save(output.string(), [bytes](platform::ByteSink& sink) { return sink.write(bytes); });
  });
}

void OutputRules::write(const fs::path& output, std::string_view text) const {
  write(output, std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
}

void OutputRules::save(const fs::path& output, const std::function<platform::SaveResult()>& save) const {
  check(output);
  // Ctrl-C, Ctrl-\, SIGTERM and SIGHUP wait while a save runs, so that none
  // of them leaves its temporary file behind; the signal takes effect, with
  // its usual ending, as soon as the save is over. A save of a few kilobytes
  // is brief.
  const platform::EndRequestsHeld held;
  const LinksReplaced links;
  errno = 0;
  const platform::SaveResult result = save();
  if (result != platform::SaveResult::kSaved) fail_write(output, save_failure(output, result, errno));
}

// The bytes the editor's save writes, through the same save, but without
// the editor's own line on a failure: the tool tells it once, its way.
void OutputRules::save_round(const fs::path& output, const rounds::RoundData& cells) const {
  const std::array<std::uint8_t, rounds::kRoundFileBytes> bytes = rounds::RoundBytes(cells);
  if (output.empty() || is_standard_output(output)) return write(output, bytes);
  save(output, [&] {
    return platform::file_system().save(output.string(), [&](platform::ByteSink& sink) { return sink.write(bytes); });
  });
}

BatchOfSaves::BatchOfSaves(std::vector<fs::path> folders) : folders_(std::move(folders)) {
  platform::file_system().set_durability(platform::SaveDurability::kDeferred);
}

BatchOfSaves::~BatchOfSaves() { platform::file_system().set_durability(platform::SaveDurability::kSynced); }

void BatchOfSaves::sync() const {
  for (const fs::path& folder : folders_) {
    if (!platform::sync_files_in(folder.string())) {
      throw ToolError("cannot write the files in " + shown(folder.string()) + ": " + std::strerror(errno));
    }
  }
}

}  // namespace roundtool
