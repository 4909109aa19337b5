// What the session recorder and the paced replay are built on: a backend
// that hands everything but the reading of inputs and the dialogs to the
// backend it wraps, and the time between two inputs as a recording holds it.
#pragma once

#include <time.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <utility>
#include <variant>

#include "platform/console/backend.h"

namespace platform {

// Nanoseconds on the monotonic clock that steady_clock reads. Read without
// std::chrono: its error path (a system_error) would bring printf's
// floating-point formatting into the page's download.
inline std::uint64_t session_clock_ns() {
  timespec now{};
  ::clock_gettime(CLOCK_MONOTONIC, &now);
  return static_cast<std::uint64_t>(now.tv_sec) * 1'000'000'000u + static_cast<std::uint64_t>(now.tv_nsec);
}

inline std::uint32_t milliseconds_since(std::uint64_t then_ns) {
  return static_cast<std::uint32_t>(std::min<std::uint64_t>((session_clock_ns() - then_ns) / 1'000'000u, UINT32_MAX));
}

// Every operation of Backend but next_input and ask goes to `inner`, so
// that a recorded or replayed session shows and sounds as any other (an
// operation added to Backend belongs here too).
class ForwardingBackend : public Backend {
 public:
  explicit ForwardingBackend(std::unique_ptr<Backend> inner) : inner_(std::move(inner)) {}

  void open() override { inner_->open(); }
  void close() override { inner_->close(); }
  void present(const Framebuffer& screen) override { inner_->present(screen); }
  std::optional<int> next_key() override {
    for (;;) {
      const std::optional<Input> input = next_input();
      if (!input) return std::nullopt;
      if (const int* key = std::get_if<int>(&*input)) return *key;
    }
  }
  void set_reader_keys(const KeySet& keys) override { inner_->set_reader_keys(keys); }
  void text_entry(bool on) override { inner_->text_entry(on); }
  void tone(unsigned freq_hz) override { inner_->tone(freq_hz); }
  void silence() override { inner_->silence(); }
  void wait(unsigned delay_ms) override { inner_->wait(delay_ms); }
  void idle(unsigned delay_ms) override { inner_->idle(delay_ms); }
  void text_mode() override { inner_->text_mode(); }
  void set_title(std::string_view title) override { inner_->set_title(title); }
  void message_box(std::string_view text) override { inner_->message_box(text); }
  bool shows_title() const override { return inner_->shows_title(); }

 protected:
  Backend& inner() { return *inner_; }

 private:
  std::unique_ptr<Backend> inner_;
};

}  // namespace platform
