#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <vector>

#include "platform/files/file.h"
#include "platform/posix/posix_save_paths.h"

namespace platform::posix_save {
namespace {

// What the file held where the new bytes go, to put back when the save
// fails after its first byte was written.
struct OldBytes {
  std::vector<std::uint8_t> start;
  off_t size = 0;
  bool known = false;
};

// Opened through its name, so the kernel follows links and applies its
// protections; a dangling link makes the file it names. Read and write, so
// the old bytes can be put back; write alone for a file that may not be
// read. Without waiting: a FIFO put in place of the file must not block.
File open_for_overwrite(const std::string& name, int open_flags) {
  const int flags = O_CREAT | O_NONBLOCK | O_CLOEXEC | open_flags;
  File file = File::adopt(::open(name.c_str(), O_RDWR | flags, 0666));
  if (!file && errno == EACCES) file = File::adopt(::open(name.c_str(), O_WRONLY | flags, 0666));
  return file;
}

// Only a regular file that its owner may write is written over.
bool may_overwrite(const File& file, struct stat& st) {
  if (::fstat(file.descriptor(), &st) != 0) return false;
  if (!S_ISREG(st.st_mode)) return false;
  return (st.st_mode & S_IWUSR) != 0;
}

// A full disk fails here, before any byte is written. A file system that
// cannot reserve is written all the same.
bool reserve(const File& file, std::size_t length) {
  if (::fallocate(file.descriptor(), FALLOC_FL_KEEP_SIZE, 0, static_cast<off_t>(length)) == 0)
    return true;
  return errno == EOPNOTSUPP || errno == ENOSYS || errno == EINVAL;
}

OldBytes read_old_bytes(const File& file, const struct stat& st, std::size_t length) {
  OldBytes old;
  old.size = st.st_size;
  old.start.resize(length);
  const ssize_t got = ::pread(file.descriptor(), old.start.data(), length, 0);
  if (got < 0) return old;
  old.start.resize(static_cast<std::size_t>(got));
  old.known = true;
  return old;
}

bool write_at_start(const File& file, const std::vector<std::uint8_t>& bytes) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::pwrite(file.descriptor(), bytes.data() + done, bytes.size() - done,
                               static_cast<off_t>(done));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    done += static_cast<std::size_t>(n);
  }
  return true;
}

void put_back(File& file, const OldBytes& old) {
  if (!old.known) return;
  const int saved = errno;
  if (write_at_start(file, old.start) && ::ftruncate(file.descriptor(), old.size) == 0) file.sync();
  errno = saved;
}

// The steps after the first byte is written; false when one failed.
bool write_sync_and_cut(File& file, const std::vector<std::uint8_t>& bytes, const OldBytes& old,
                        FaultSeam& seam) {
  if (!write_at_start(file, bytes)) return false;
  if (seam.fails(FileStep::kSync) || !file.sync()) return false;
  if (seam.fails(FileStep::kClose) || seam.fails(FileStep::kRename)) return false;
  if (::ftruncate(file.descriptor(), static_cast<off_t>(bytes.size())) != 0) return false;
  // A cut that shrank the file is made durable too; otherwise the size
  // was already synced with the bytes.
  return old.size <= static_cast<off_t>(bytes.size()) || file.sync();
}

}  // namespace

SaveResult overwrite_in_place(const Target& target, const SaveContent& content, FaultSeam& seam,
                              int open_flags) {
  File file = open_for_overwrite(target.name, open_flags);
  struct stat st {};
  if (!file || !may_overwrite(file, st)) return SaveResult::kOpenError;
  const std::optional<std::vector<std::uint8_t>> bytes = content.bytes();
  if (!bytes || !reserve(file, bytes->size())) return SaveResult::kWriteError;
  const OldBytes old = read_old_bytes(file, st, bytes->size());
  if (seam.fails(FileStep::kFlush)) return SaveResult::kWriteError;
  if (!write_sync_and_cut(file, *bytes, old, seam)) {
    put_back(file, old);
    return SaveResult::kWriteError;
  }
  return file.close() ? SaveResult::kSaved : SaveResult::kWriteError;
}

}  // namespace platform::posix_save
