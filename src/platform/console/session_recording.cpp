#include "platform/console/session_recording.h"

#include <chrono>
#include <string>
#include <utility>

#include "platform/console/input_codes.h"
#include "platform/console/end_requests.h"
#include "platform/console/services.h"

namespace platform {
namespace {

using Clock = std::chrono::steady_clock;

std::uint32_t milliseconds_since(Clock::time_point then) {
  const auto elapsed = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - then);
  return static_cast<std::uint32_t>(std::min<std::chrono::milliseconds::rep>(elapsed.count(), UINT32_MAX));
}

// Everything but the reading of inputs and the dialogs goes to `inner`:
// every operation of Backend, so that a recorded or replayed session shows
// and sounds as any other (an operation added to Backend belongs here too).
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

class RecordingBackend final : public ForwardingBackend {
 public:
  RecordingBackend(std::unique_ptr<Backend> inner, File recording, std::string_view start)
      : ForwardingBackend(std::move(inner)), recording_(std::move(recording)) {
    recording_.write(start);
    set_close_observer([this] { write(CloseRequest{}); });
  }
  ~RecordingBackend() override { set_close_observer(nullptr); }
  RecordingBackend(const RecordingBackend&) = delete;
  RecordingBackend& operator=(const RecordingBackend&) = delete;

  std::optional<Input> next_input() override {
    const std::optional<Input> input = inner().next_input();
    if (input) std::visit([this](const auto& value) { write(value); }, *input);
    return input;
  }

  DialogAnswer ask(const Dialog& dialog) override {
    const DialogAnswer answer = inner().ask(dialog);
    write(DialogReply{answer});
    return answer;
  }

 private:
  // Each entry in one write, behind the time since the one before, so that
  // the recording is whole up to the last input at any end.
  void write(const StreamEntry& entry) {
    std::vector<std::uint8_t> bytes;
    if (const std::uint32_t elapsed = milliseconds_since(last_); elapsed > 0) {
      bytes = encode_entry(Pause{elapsed});
    }
    const std::vector<std::uint8_t> body = encode_entry(entry);
    bytes.insert(bytes.end(), body.begin(), body.end());
    recording_.write(std::span<const std::uint8_t>(bytes));
    last_ = Clock::now();
  }

  File recording_;
  Clock::time_point last_ = Clock::now();
};

class PacedReplayBackend final : public ForwardingBackend {
 public:
  PacedReplayBackend(std::unique_ptr<Backend> inner, std::vector<std::uint8_t> inputs)
      : ForwardingBackend(std::move(inner)), inputs_(std::move(inputs)) {}

  std::optional<Input> next_input() override {
    for (;;) {
      const std::optional<StreamEntry> entry = decoder_.next();
      if (!entry) return inner().next_input();
      if (const int* key = std::get_if<int>(&*entry)) return taken(Input{*key});
      if (const Pointer* pointer = std::get_if<Pointer>(&*entry)) return taken(Input{*pointer});
      if (const Pause* pause = std::get_if<Pause>(&*entry)) keep_pace(*pause);
      if (std::holds_alternative<CloseRequest>(*entry) && close_confirmed()) throw WindowClosed{};
    }
  }

  // The recorded answer where the recording holds one next; otherwise the
  // question is the user's own (the close button pressed during the replay).
  DialogAnswer ask(const Dialog& dialog) override {
    const std::optional<StreamEntry>& entry = decoder_.peek();
    const DialogReply* reply = entry ? std::get_if<DialogReply>(&*entry) : nullptr;
    if (!reply) return inner().ask(dialog);
    const DialogAnswer answer = reply->answer;
    decoder_.next();
    return answer;
  }

 private:
  Input taken(Input input) {
    last_ = Clock::now();
    return input;
  }

  // The program's own delays since the last input count towards the pause.
  void keep_pace(const Pause& pause) {
    const std::uint32_t spent = milliseconds_since(last_);
    if (pause.elapsed_ms > spent) inner().idle(pause.elapsed_ms - spent);
    last_ = Clock::now();
  }

  std::optional<std::uint8_t> next_byte() {
    if (at_ >= inputs_.size()) return std::nullopt;
    return inputs_[at_++];
  }

  std::vector<std::uint8_t> inputs_;
  std::size_t at_ = 0;
  StreamDecoder decoder_{[this] { return next_byte(); }};
  Clock::time_point last_ = Clock::now();
};

}  // namespace

std::unique_ptr<Backend> make_recording_backend(std::unique_ptr<Backend> inner, File recording,
                                                std::string_view start) {
  return std::make_unique<RecordingBackend>(std::move(inner), std::move(recording), start);
}

std::unique_ptr<Backend> make_paced_replay_backend(std::unique_ptr<Backend> inner,
                                                   std::vector<std::uint8_t> inputs) {
  return std::make_unique<PacedReplayBackend>(std::move(inner), std::move(inputs));
}

}  // namespace platform
