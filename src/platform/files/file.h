// An open file of the host, closed when its owner lets go of it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "platform/files/byte_stream.h"

namespace platform {

class File final : public ByteSource, public ByteSink {
 public:
  File() = default;
  // Takes over an open descriptor (a negative one gives an empty File).
  static File adopt(int descriptor);
  // Standard input, which is never closed.
  static File standard_input();
  // An existing regular file to read, opened without waiting; empty when it
  // cannot be opened or is anything else (a folder, FIFO, socket or
  // device), errno telling why (EISDIR for a folder, EINVAL for the rest).
  static File open_to_read(const std::string& path);
  // An existing file to read, opened without waiting and never through a
  // symbolic link (empty for one, errno ELOOP); what it is, is the
  // caller's to look at.
  static File open_not_through_link(const std::string& path);
  // Created, or emptied when it exists, to write (the "wb" of old).
  static File create(const std::string& path);
  // Created to write, only when nothing of that name exists yet (not even a
  // link); empty otherwise, errno telling why (EEXIST).
  static File create_new(const std::string& path);

  ~File() override;
  File(File&& other) noexcept;
  File& operator=(File&& other) noexcept;
  File(const File&) = delete;
  File& operator=(const File&) = delete;

  explicit operator bool() const { return descriptor_ >= 0; }
  int descriptor() const { return descriptor_; }

  std::optional<std::size_t> read(std::span<std::uint8_t> bytes) override;
  // The file's size now.
  std::optional<std::uint64_t> total_bytes() const override;
  bool write(std::span<const std::uint8_t> bytes) override;
  bool write(std::string_view text);
  // The bytes written so far on the disk itself.
  bool sync();
  // Closes now; false when the close reports an error, which some file
  // systems keep for the close of a write.
  bool close();

 private:
  File(int descriptor, bool owned) : descriptor_(descriptor), owned_(owned) {}
  void release();

  int descriptor_ = -1;
  bool owned_ = false;
};

}  // namespace platform
