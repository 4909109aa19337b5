// The disk as the round commands need it: whether a name is taken, a load,
// and a save that never destroys a good file. The program logic sees only
// this interface; the host's implementation is installed once (a test may
// install its own), so the round code does not care which one runs.
//
// A save and a load are one call each, so that an implementation can hook
// the whole command (a browser build syncs its store after every save), and
// each is one command of the fault seam (platform/fault_seam.h).
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/files/byte_stream.h"
#include "platform/files/fault_seam.h"

namespace platform {

enum class SaveResult { kSaved, kOpenError, kWriteError };

// When a save's bytes reach the disk. kSynced, the default and the
// editor's: each save waits until its file and folder are on the disk.
// kDeferred leaves that to the system, for a tool that writes a batch of
// files it can make again and syncs them once at the end; each file is
// still whole or absent while the system runs.
enum class SaveDurability { kSynced, kDeferred };
// What a save does with a name that is a symbolic link. kFollowed, the
// default and the editor's: the file the link leads to is written, and the
// link stays. kReplaced, for a tool that writes where others may plant
// links: the link itself gives way to the new file, never written
// through, and no file is opened or made through a link.
enum class SaveLinks { kFollowed, kReplaced };
enum class LoadResult { kLoaded, kOpenError };

// Writes the content of a save; false when one of its writes failed.
using SaveWriter = std::function<bool(ByteSink&)>;
// Reads the content of a load; false on a read error.
using LoadReader = std::function<bool(ByteSource&)>;

// The bytes of one save, made when the implementation is ready to take
// them, each write of the writer counted by the fault seam.
class SaveContent {
 public:
  SaveContent(const SaveWriter& writer, FaultSeam& seam) : writer_(writer), seam_(seam) {}
  // Every byte the writer gave, or nullopt when one of its writes failed.
  std::optional<std::vector<std::uint8_t>> bytes() const;

 private:
  const SaveWriter& writer_;
  FaultSeam& seam_;
};

class FileSystem {
 public:
  explicit FileSystem(FaultSeam seam) : seam_(std::move(seam)) {}
  virtual ~FileSystem() = default;
  FileSystem(const FileSystem&) = delete;
  FileSystem& operator=(const FileSystem&) = delete;

  static constexpr const char* kNotRegular = "it is not a regular file";

  // Whether a save must ask before replacing `name`: any existing entry
  // that is not a folder counts, dot-files and links included.
  virtual bool exists(const std::string& name) = 0;

  // `name` opened and handed to `reader`. kOpenError when it cannot be
  // opened, is a folder, or `reader` meets a read error.
  LoadResult load(const std::string& name, const LoadReader& reader);
  // What `writer` writes put in place of `name`. kOpenError when `name`
  // may not be written (nothing is touched then), kWriteError when a step
  // of the writing fails (the old file is left as it was).
  SaveResult save(const std::string& name, const SaveWriter& writer);

  void set_durability(SaveDurability durability) { durability_ = durability; }
  void set_links(SaveLinks links) { links_ = links; }

  // Why the last save or load failed, in the system's words ("Permission
  // denied", "No space left on device"); empty after one that did not.
  const std::string& last_failure() const { return last_failure_; }

 protected:
  // `name` opened to read; nullptr when it cannot be.
  virtual std::unique_ptr<ByteSource> open_to_load(const std::string& name) = 0;
  // The safe save of `content` under `name`, asking seam() at each step.
  virtual SaveResult store(const std::string& name, const SaveContent& content) = 0;
  FaultSeam& seam() { return seam_; }
  // The reason of a failure that errno does not tell (a refusal).
  void note_failure(std::string why) { noted_ = std::move(why); }
  SaveDurability durability() const { return durability_; }
  SaveLinks links() const { return links_; }

 private:
  void begin_reasons();
  void end_reasons(bool done);

  FaultSeam seam_;
  std::string noted_;
  std::string last_failure_;
  SaveDurability durability_ = SaveDurability::kSynced;
  SaveLinks links_ = SaveLinks::kFollowed;
};

// The host's own file system with the fault seam of the environment.
std::unique_ptr<FileSystem> make_host_file_system();

// The installed file system; the host's until another is installed.
FileSystem& file_system();
void install_file_system(std::unique_ptr<FileSystem> file_system);

}  // namespace platform
