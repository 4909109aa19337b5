#include "round/file_layer.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string_view>
#include <vector>

namespace rounds::file_layer {
namespace {

struct FaultPlan {
  int fail_write_at = 0;  // 0: none
  int fail_read_at = 0;
  bool fail_flush = false;
  bool fail_close = false;
  bool fail_rename = false;
  int writes = 0;
  int reads = 0;

  bool active() const {
    return fail_write_at || fail_read_at || fail_flush || fail_close || fail_rename;
  }
};

FaultPlan fault_plan;
// An injected fault breaks one command only, so a test can show that the
// editor goes on working after it.
bool fault_spent = false;

FaultPlan plan_from_environment() {
  FaultPlan plan;
  const char* text = std::getenv("ROUNDEDIT_FILE_FAULT");
  if (!text || fault_spent) return plan;
  const std::string_view fault(text);
  const auto number_after = [&](std::string_view prefix) {
    return std::atoi(std::string(fault.substr(prefix.size())).c_str());
  };
  if (fault.starts_with("write:")) plan.fail_write_at = number_after("write:");
  if (fault.starts_with("read:")) plan.fail_read_at = number_after("read:");
  plan.fail_flush = fault == "flush";
  plan.fail_close = fault == "close";
  plan.fail_rename = fault == "rename";
  return plan;
}

std::string parent_folder(const std::string& path) {
  const auto slash = path.find_last_of('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

std::string base_name(const std::string& path) {
  const auto slash = path.find_last_of('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The file a save replaces: a link is followed to what it names, so the
// link itself stays.
std::string follow_links(std::string path) {
  for (int hop = 0; hop < 40; ++hop) {
    std::vector<char> target(4096);
    const ssize_t n = ::readlink(path.c_str(), target.data(), target.size() - 1);
    if (n < 0) return path;
    const std::string next(target.data(), static_cast<std::size_t>(n));
    path = (next.front() == '/') ? next : parent_folder(path) + "/" + next;
  }
  return path;
}

mode_t new_file_mode() {
  const mode_t mask = ::umask(0);
  ::umask(mask);
  return 0666 & ~mask;
}

// Whether the save may replace an existing target, and with which mode.
// A read-only round is protected even from root.
bool target_writable(const struct stat& st, const std::string& path) {
  if (S_ISDIR(st.st_mode)) return false;
  if ((st.st_mode & S_IWUSR) == 0) return false;
  return ::access(path.c_str(), W_OK) == 0;
}

// The temporary file is made in the folder, so the folder must take new
// files; its owner write bit counts even for root, as the target's does.
bool folder_writable(const std::string& folder) {
  struct stat st {};
  if (::stat(folder.c_str(), &st) != 0 || (st.st_mode & S_IWUSR) == 0) return false;
  return ::access(folder.c_str(), W_OK | X_OK) == 0;
}

bool finish_temp_file(std::FILE* stream, int fd, mode_t mode) {
  bool ok = !fault_plan.fail_flush && std::fflush(stream) == 0;
  ok = ok && ::fchmod(fd, mode) == 0;
  ok = ok && ::fsync(fd) == 0;
  const bool closed = std::fclose(stream) == 0 && !fault_plan.fail_close;
  return ok && closed;
}

void sync_folder(const std::string& folder) {
  const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

SaveResult save_named_round(const std::string& name) {
  const std::string target = follow_links(name);
  struct stat st {};
  mode_t mode = new_file_mode();
  if (::stat(target.c_str(), &st) == 0) {
    if (!target_writable(st, target)) return SaveResult::kOpenError;
    mode = st.st_mode & 07777;
  } else if (errno != ENOENT) {
    return SaveResult::kOpenError;
  }
  const std::string folder = parent_folder(target);
  if (!folder_writable(folder)) return SaveResult::kOpenError;
  std::string temp = folder + "/." + base_name(target) + ".XXXXXX";
  const int fd = ::mkstemp(temp.data());
  if (fd < 0) return SaveResult::kOpenError;
  std::FILE* stream = ::fdopen(fd, "wb");
  if (!stream) {
    ::close(fd);
    ::unlink(temp.c_str());
    return SaveResult::kOpenError;
  }
  const bool written = WriteRoundRecords(stream);
  const bool finished = finish_temp_file(stream, fd, mode);
  if (!written || !finished || fault_plan.fail_rename ||
      std::rename(temp.c_str(), target.c_str()) != 0) {
    ::unlink(temp.c_str());
    return SaveResult::kWriteError;
  }
  sync_folder(folder);
  return SaveResult::kSaved;
}

LoadResult load_named_round(const std::string& name) {
  struct stat st {};
  // A folder opens for reading here, but is no round file.
  if (::stat(name.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) return LoadResult::kOpenError;
  std::FILE* stream = std::fopen(name.c_str(), "rb");
  if (!stream) return LoadResult::kOpenError;
  RoundData loaded = rounddata;
  const bool read = ReadRoundRecords(stream, loaded);
  std::fclose(stream);
  if (!read) return LoadResult::kOpenError;
  rounddata = loaded;
  return LoadResult::kLoaded;
}

}  // namespace

bool file_exists(const std::string& name) {
  struct stat st {};
  if (::stat(name.c_str(), &st) == 0) return !S_ISDIR(st.st_mode);
  return ::lstat(name.c_str(), &st) == 0;  // a link that names nothing yet
}

SaveResult save_round(const std::string& name) {
  fault_plan = plan_from_environment();
  const SaveResult result = save_named_round(name);
  fault_spent = fault_spent || (fault_plan.active() && result != SaveResult::kSaved);
  return result;
}

LoadResult load_round(const std::string& name) {
  fault_plan = plan_from_environment();
  const LoadResult result = load_named_round(name);
  fault_spent = fault_spent || (fault_plan.active() && result != LoadResult::kLoaded);
  return result;
}

bool write_record(const void* bytes, std::size_t count, std::FILE* stream) {
  if (++fault_plan.writes == fault_plan.fail_write_at) return false;
  return std::fwrite(bytes, 1, count, stream) == count;
}

std::ptrdiff_t read_record(void* bytes, std::size_t count, std::FILE* stream) {
  if (++fault_plan.reads == fault_plan.fail_read_at) return -1;
  std::uint8_t buffer[kCellBytes * 2];
  if (count > sizeof buffer) return -1;
  const std::size_t got = std::fread(buffer, 1, count, stream);
  if (std::ferror(stream)) return -1;
  // Only the bytes the file held land in the fields; the rest keep theirs.
  std::memcpy(bytes, buffer, got);
  return static_cast<std::ptrdiff_t>(got);
}

}  // namespace rounds::file_layer
