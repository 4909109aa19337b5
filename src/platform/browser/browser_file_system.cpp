#include "platform/browser/browser_file_system.h"

#include <emscripten.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <optional>

#include "platform/browser/browser_folder_names.h"
#include "platform/files/file.h"
#include "platform/files/folder_names.h"
#include "platform/files/host_environment.h"
#include "platform/files/recovery_copy.h"

// The page writes the saved file, still under its temporary name, into the
// browser's store; 0 when the store refused it (its room is full). The save
// goes on once the store has it.
EM_ASYNC_JS(int, roundedit_page_saved, (const char* temp, const char* name), {
  const saved = Module.roundeditSaved;
  return !saved || (await saved(UTF8ToString(temp), UTF8ToString(name))) ? 1 : 0;
});

namespace platform {
namespace {

std::string folder_of(const std::string& path) {
  const auto slash = path.find_last_of('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

std::string temp_name(const std::string& path) {
  const auto slash = path.find_last_of('/');
  const std::string base = slash == std::string::npos ? path : path.substr(slash + 1);
  return folder_of(path) + "/." + base + ".saving";
}

// The permission bits of the saved round: the old file's, or those the
// umask leaves (emscripten's open does not apply it). nullopt when the
// target may not be replaced: a read-only round is protected, as on the
// disk of a POSIX host.
std::optional<mode_t> mode_to_save(const std::string& name) {
  struct stat st {};
  if (::stat(name.c_str(), &st) == 0) {
    if (!S_ISREG(st.st_mode) || (st.st_mode & S_IWUSR) == 0) return std::nullopt;
    return st.st_mode & 07777;
  }
  if (errno != ENOENT) return std::nullopt;
  const mode_t mask = ::umask(0);
  ::umask(mask);
  return 0666 & ~mask;
}

}  // namespace

bool BrowserFileSystem::exists(const std::string& name) {
  struct stat st {};
  if (::stat(name.c_str(), &st) == 0) return !S_ISDIR(st.st_mode);
  return ::lstat(name.c_str(), &st) == 0;  // a link that names nothing yet
}

std::unique_ptr<ByteSource> BrowserFileSystem::open_to_load(const std::string& name) {
  File file = File::open_to_read(name);
  if (!file) return nullptr;
  return std::make_unique<File>(std::move(file));
}

SaveResult BrowserFileSystem::store(const std::string& name, const SaveContent& content) {
  const std::optional<mode_t> mode = mode_to_save(name);
  if (!mode) return SaveResult::kOpenError;
  const std::string temp = temp_name(name);
  File file = File::create(temp);
  if (!file) return SaveResult::kOpenError;
  const auto bytes = content.bytes();
  bool written = bytes && file.write(*bytes) && ::fchmod(file.descriptor(), *mode) == 0 &&
                 !seam().fails(FileStep::kFlush);
  written = file.close() && !seam().fails(FileStep::kClose) && written;
  // A round the store could not take is not saved, in the page's folder
  // neither: the old file stays, as in the store, and the round unsaved.
  written = written && !seam().fails(FileStep::kRename) &&
            roundedit_page_saved(temp.c_str(), name.c_str()) != 0 &&
            std::rename(temp.c_str(), name.c_str()) == 0;
  if (!written) {
    ::unlink(temp.c_str());
    return SaveResult::kWriteError;
  }
  return SaveResult::kSaved;
}

std::unique_ptr<FileSystem> make_host_file_system() {
  return std::make_unique<BrowserFileSystem>(FaultSeam::from_environment());
}

// Nothing ends the page's program from outside (no signal, no display to
// lose), and while it waits for a key the page holds the unsaved round in
// the tab's storage already, from where the next start keeps it as
// NAME.recovered.
RecoveryCopy keep_recovery_copy(std::span<const std::uint8_t>, std::string_view, const std::string&) {
  return {false, "", "the page keeps the unsaved round itself"};
}

// The page's names of files are plain ones, read without std::filesystem
// (browser_folder_names.h).
bool has_entry(const std::string& path) {
  struct stat st {};
  return ::lstat(path.c_str(), &st) == 0;
}

std::string name_in(const std::string& folder, const std::string& name) {
  return browser_names::name_in(folder, name);
}

std::string parent_folder(const std::string& path) { return browser_names::parent_folder(path); }

std::string lexically_normal(const std::string& path) { return browser_names::lexically_normal(path); }

std::optional<std::string> absolute_folder_name(const std::string& folder) {
  char current[4096];
  if (!::getcwd(current, sizeof current)) return std::nullopt;
  return browser_names::absolute_folder_name(current, folder);
}

// The page's program has no file of its own.
std::string running_program() { return ""; }

bool backslash_separates() { return false; }

const char* host_variable(const char*) { return nullptr; }

std::vector<std::string> start_on_host(int argc, char** argv) {
  return argc > 1 ? std::vector<std::string>(argv + 1, argv + argc) : std::vector<std::string>();
}

}  // namespace platform
