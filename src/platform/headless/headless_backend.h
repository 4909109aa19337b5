// The headless backend: keys are bytes of a stream (standard input, a
// recording, or a buffer for in-process runs) in the form of
// console/input_codes.h, pointer events and the rest among them; nothing is
// shown, and delays and the recorded pauses do not sleep.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "platform/console/backend.h"
#include "platform/console/input_codes.h"

namespace platform {

class HeadlessBackend : public Backend {
 public:
  // Reads keys from a file descriptor, lazily, as they are awaited.
  explicit HeadlessBackend(int key_fd);
  // Reads keys from a fixed script (a recording replayed): an end signal
  // is acted on before each of its entries.
  explicit HeadlessBackend(std::span<const std::uint8_t> script);
  // The same, taking the script over rather than copying it.
  explicit HeadlessBackend(std::vector<std::uint8_t>&& script);
  HeadlessBackend(const HeadlessBackend&) = delete;
  HeadlessBackend& operator=(const HeadlessBackend&) = delete;

  void open() override {}
  void close() override {}
  void present(const Framebuffer&) override {}
  std::optional<int> next_key() override;
  // A close request of the stream ends the program as the window's close
  // does (close_confirmed()).
  std::optional<Input> next_input() override;
  // The dialog's answer when the stream holds one next; none otherwise.
  DialogAnswer ask(const Dialog&) override;
  void tone(unsigned) override {}
  void silence() override {}
  void wait(unsigned) override {}
  void text_mode() override {}

 private:
  std::optional<std::uint8_t> next_byte();
  bool refill();
  void await_keys_or_end_signal();

  int key_fd_ = -1;
  std::vector<std::uint8_t> pending_;
  std::size_t next_ = 0;
  bool read_since_end_signal_ = false;
  bool scripted_ = false;
  StreamDecoder decoder_{[this] { return next_byte(); }};
};

}  // namespace platform
