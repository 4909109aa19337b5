#include "platform/headless/headless_backend.h"

#include <unistd.h>

#include <cerrno>
#include <utility>

#include "platform/console/end_requests.h"
#include "platform/console/select_backend.h"
#include "platform/console/services.h"

namespace platform {
HeadlessBackend::HeadlessBackend(int key_fd) : key_fd_(key_fd) {}

HeadlessBackend::HeadlessBackend(std::span<const std::uint8_t> script)
    : pending_(script.begin(), script.end()), scripted_(true) {}

HeadlessBackend::HeadlessBackend(std::vector<std::uint8_t>&& script)
    : pending_(std::move(script)), scripted_(true) {}

// Blocks until the key stream has bytes (or its end) to read. An end signal
// wakes the wait through its pipe and ends the program, but only once the
// keys sent before it are taken: those already in the stream are read once
// more, so that a script is never cut at a point that depends on timing, and
// an endless stream still ends.
void HeadlessBackend::await_keys_or_end_signal() {
  for (;;) {
    if (read_since_end_signal_) throw_if_end_signalled();
    const bool signalled = end_signalled();
    if (await_readable_or_end_request(key_fd_)) {
      read_since_end_signal_ = signalled;
      return;
    }
    throw_if_end_signalled();
  }
}

bool HeadlessBackend::refill() {
  if (key_fd_ < 0) return false;
  std::uint8_t chunk[4096];
  for (;;) {
    await_keys_or_end_signal();
    const ssize_t got = ::read(key_fd_, chunk, sizeof chunk);
    if (got > 0) {
      pending_.assign(chunk, chunk + got);
      next_ = 0;
      return true;
    }
    if (got < 0 && (errno == EINTR || errno == EAGAIN)) continue;
    // The end of the script, or a stream that cannot be read; a signal that
    // came first is the end that counts.
    throw_if_end_signalled();
    key_fd_ = -1;
    return false;
  }
}

std::optional<std::uint8_t> HeadlessBackend::next_byte() {
  if (next_ >= pending_.size() && !refill()) return std::nullopt;
  return pending_[next_++];
}

std::optional<Input> HeadlessBackend::next_input() {
  for (;;) {
    if (scripted_) throw_if_end_signalled();
    const std::optional<StreamEntry> entry = decoder_.next();
    if (!entry) return std::nullopt;
    if (const int* key = std::get_if<int>(&*entry)) return Input{*key};
    if (const Pointer* pointer = std::get_if<Pointer>(&*entry)) return Input{*pointer};
    if (std::holds_alternative<CloseRequest>(*entry) && close_confirmed()) throw WindowClosed{};
  }
}

std::optional<int> HeadlessBackend::next_key() {
  for (;;) {
    const std::optional<Input> input = next_input();
    if (!input) return std::nullopt;
    if (const int* key = std::get_if<int>(&*input)) return *key;
  }
}

// A recording holds the time the dialog stood open before its answer; the
// headless mode skips pauses, these too.
DialogAnswer HeadlessBackend::ask(const Dialog&) {
  while (decoder_.peek() && std::holds_alternative<Pause>(*decoder_.peek())) decoder_.next();
  const std::optional<StreamEntry>& entry = decoder_.peek();
  const DialogReply* reply = entry ? std::get_if<DialogReply>(&*entry) : nullptr;
  if (!reply) return std::nullopt;
  const DialogAnswer answer = reply->answer;
  decoder_.next();
  return answer;
}

std::unique_ptr<Backend> make_headless_backend(int key_fd) {
  return std::make_unique<HeadlessBackend>(key_fd);
}

std::unique_ptr<Backend> make_headless_backend(std::vector<std::uint8_t> script) {
  return std::make_unique<HeadlessBackend>(std::move(script));
}

}  // namespace platform
