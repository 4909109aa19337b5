// The headless backend: keys are bytes of a stream (standard input, or a
// buffer for in-process runs), nothing is shown and delays do not sleep.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "platform/console/backend.h"

namespace platform {

class HeadlessBackend : public Backend {
 public:
  // Reads keys from a file descriptor, lazily, as they are awaited.
  explicit HeadlessBackend(int key_fd);
  // Reads keys from a fixed script.
  explicit HeadlessBackend(std::span<const std::uint8_t> script);

  void open() override {}
  void close() override {}
  void present(const Framebuffer&) override {}
  std::optional<int> next_key() override;
  void tone(unsigned) override {}
  void silence() override {}
  void wait(unsigned) override {}
  void text_mode() override {}

 private:
  bool refill();
  void await_keys_or_end_signal();

  int key_fd_ = -1;
  std::vector<std::uint8_t> pending_;
  std::size_t next_ = 0;
  bool read_since_end_signal_ = false;
};

}  // namespace platform
