// Reads and writes of whole spans: what the round's records and the picture
// files go through, on disk or elsewhere.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

namespace platform {

class ByteSource {
 public:
  virtual ~ByteSource() = default;
  // Fills `bytes`, or fewer only where the source ends; nullopt on a read
  // error. Only the bytes counted are written into `bytes`.
  virtual std::optional<std::size_t> read(std::span<std::uint8_t> bytes) = 0;
};

class ByteSink {
 public:
  virtual ~ByteSink() = default;
  // Every byte, or false.
  virtual bool write(std::span<const std::uint8_t> bytes) = 0;
};

}  // namespace platform
