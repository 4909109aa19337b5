#include "file_io.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <cstdio>
#include <memory>
#include <string>
#include <system_error>
#include <vector>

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

bool write_all(int fd, std::span<const std::uint8_t> bytes) {
  while (!bytes.empty()) {
    const ssize_t n = ::write(fd, bytes.data(), bytes.size());
    if (n < 0 && errno == EINTR) continue;
    if (n == 0) errno = EIO;
    if (n <= 0) return false;
    bytes = bytes.subspan(static_cast<std::size_t>(n));
  }
  return true;
}

// Whether `path` is an ordinary file that holds exactly `bytes`. Replacing
// a file costs far more than reading it (ext4 writes the new file out at
// once when a rename replaces one), and a batch often renders again what
// it rendered before.
bool holds_already(const std::filesystem::path& path, std::span<const std::uint8_t> bytes) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return false;
  struct stat st {};
  bool same = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) &&
              static_cast<std::uintmax_t>(st.st_size) == bytes.size();
  if (same) {
    std::vector<std::uint8_t> held(bytes.size() + 1);
    same = ::read(fd, held.data(), held.size()) == static_cast<ssize_t>(bytes.size()) &&
           std::equal(bytes.begin(), bytes.end(), held.begin());
  }
  ::close(fd);
  return same;
}

[[noreturn]] void fail(const std::filesystem::path& path, int error_number) {
  throw ToolError("cannot write " + path.string() + ": " + std::strerror(error_number));
}

struct FileCloser {
  void operator()(std::FILE* file) const {
    if (file != stdin) std::fclose(file);
  }
};

[[noreturn]] void fail_read(const std::filesystem::path& path, int error_number) {
  throw ToolError("cannot read " + path.string() + ": " + std::strerror(error_number));
}

}  // namespace

std::vector<std::uint8_t> read_whole_file(const std::filesystem::path& path) {
  std::error_code ignored;
  if (std::filesystem::is_directory(path, ignored)) {
    throw ToolError("cannot read " + path.string() + ": it is a folder");
  }
  std::unique_ptr<std::FILE, FileCloser> file(path == "-" ? stdin : std::fopen(path.c_str(), "rb"));
  if (!file) fail_read(path, errno);
  std::vector<std::uint8_t> bytes;
  std::array<std::uint8_t, 65536> chunk;
  for (;;) {
    const std::size_t got = std::fread(chunk.data(), 1, chunk.size(), file.get());
    bytes.insert(bytes.end(), chunk.begin(), chunk.begin() + static_cast<std::ptrdiff_t>(got));
    if (got < chunk.size()) break;
  }
  if (std::ferror(file.get())) fail_read(path, errno);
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
  const int fd = ::mkstemp(temp.data());
  if (fd < 0) fail(path, errno);
  std::memcpy(pending_temp.data(), temp.c_str(), temp.size() + 1);
  int error_number = 0;
  if (!write_all(fd, bytes) || ::fchmod(fd, new_file_mode()) != 0) error_number = errno;
  if (::close(fd) != 0 && error_number == 0) error_number = errno;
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
