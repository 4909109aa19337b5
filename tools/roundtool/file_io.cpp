#include "file_io.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <string>
#include <system_error>
#include <vector>

#include "platform/file.h"
#include "tool_error.h"

namespace roundtool {
namespace {

// The temporary file being written, for the signal handler: a fixed buffer,
// since the handler may only call async-signal-safe functions.
std::array<char, 4096> pending_temp{};

void forget_pending_temp() { pending_temp[0] = '\0'; }

extern "C" void remove_pending_temp(int signal_number) {
  if (pending_temp[0] != '\0') ::unlink(pending_temp.data());
  std::signal(signal_number, SIG_DFL);
  std::raise(signal_number);
}

mode_t new_file_mode() {
  static const mode_t mode = [] {
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return static_cast<mode_t>(0666 & ~mask);
  }();
  return mode;
}

std::string temp_pattern(const std::filesystem::path& path) {
  const std::filesystem::path folder = path.has_parent_path() ? path.parent_path() : ".";
  return (folder / ("." + path.filename().string() + ".XXXXXX")).string();
}

// Whether `path` is an ordinary file that holds exactly `bytes`. Replacing
// a file costs far more than reading it (ext4 writes the new file out at
// once when a rename replaces one), and a batch often renders again what
// it rendered before.
bool holds_already(const std::filesystem::path& path, std::span<const std::uint8_t> bytes) {
  platform::File file =
      platform::File::adopt(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
  if (!file) return false;
  struct stat st {};
  if (::fstat(file.descriptor(), &st) != 0 || !S_ISREG(st.st_mode) ||
      static_cast<std::uintmax_t>(st.st_size) != bytes.size()) {
    return false;
  }
  std::vector<std::uint8_t> held(bytes.size() + 1);
  const std::optional<std::size_t> got = file.read(held);
  return got == bytes.size() && std::equal(bytes.begin(), bytes.end(), held.begin());
}

[[noreturn]] void fail(const std::filesystem::path& path, int error_number) {
  throw ToolError("cannot write " + path.string() + ": " + std::strerror(error_number));
}

[[noreturn]] void fail_read(const std::filesystem::path& path, int error_number) {
  throw ToolError("cannot read " + path.string() + ": " + std::strerror(error_number));
}

}  // namespace

std::vector<std::uint8_t> read_whole_file(const std::filesystem::path& path) {
  std::error_code ignored;
  if (std::filesystem::is_directory(path, ignored)) {
    throw ToolError("cannot read " + path.string() + ": it is a folder");
  }
  platform::File file =
      path == "-" ? platform::File::standard_input() : platform::File::open_to_read(path);
  if (!file) fail_read(path, errno);
  std::vector<std::uint8_t> bytes;
  std::array<std::uint8_t, 65536> chunk;
  for (;;) {
    const std::optional<std::size_t> got = file.read(chunk);
    if (!got) fail_read(path, errno);
    bytes.insert(bytes.end(), chunk.begin(), chunk.begin() + static_cast<std::ptrdiff_t>(*got));
    if (*got < chunk.size()) break;
  }
  return bytes;
}

void make_folder(const std::filesystem::path& folder) {
  std::error_code error;
  std::filesystem::create_directories(folder, error);
  if (error) throw ToolError("cannot make the folder " + folder.string() + ": " + error.message());
  if (!std::filesystem::is_directory(folder, error)) {
    throw ToolError(folder.string() + " is not a folder");
  }
}

void write_file_atomically(const std::filesystem::path& path, std::span<const std::uint8_t> bytes) {
  if (holds_already(path, bytes)) return;
  std::string temp = temp_pattern(path);
  if (temp.size() >= pending_temp.size()) throw ToolError("cannot write " + path.string() + ": name too long");
  platform::File file = platform::File::adopt(::mkstemp(temp.data()));
  if (!file) fail(path, errno);
  std::memcpy(pending_temp.data(), temp.c_str(), temp.size() + 1);
  int error_number = 0;
  if (!file.write(bytes) || ::fchmod(file.descriptor(), new_file_mode()) != 0) error_number = errno;
  if (!file.close() && error_number == 0) error_number = errno;
  if (error_number == 0 && ::rename(temp.c_str(), path.c_str()) != 0) error_number = errno;
  if (error_number != 0) {
    ::unlink(temp.c_str());
    forget_pending_temp();
    fail(path, error_number);
  }
  forget_pending_temp();
}

void write_file_atomically(const std::filesystem::path& path, std::string_view text) {
  write_file_atomically(
      path, std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
}

void remove_temporary_files_on_signals() {
  for (const int signal_number : {SIGINT, SIGTERM, SIGHUP, SIGPIPE}) {
    std::signal(signal_number, remove_pending_temp);
  }
}

}  // namespace roundtool
