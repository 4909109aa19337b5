#include "platform/console/paced_replay.h"

#include <algorithm>
#include <utility>

#include "platform/console/end_requests.h"
#include "platform/console/forwarding_backend.h"
#include "platform/console/input_codes.h"
#include "platform/console/services.h"

namespace platform {
namespace {

class PacedReplayBackend final : public ForwardingBackend {
 public:
  PacedReplayBackend(std::unique_ptr<Backend> inner, std::vector<std::uint8_t> inputs)
      : ForwardingBackend(std::move(inner)), inputs_(std::move(inputs)) {}

  // An end request (a signal, the close button) is acted on before each
  // entry, however many a recording holds without a pause between them.
  std::optional<Input> next_input() override {
    for (;;) {
      throw_if_end_signalled();
      inner().idle(0);
      const std::optional<StreamEntry> entry = decoder_.next();
      if (!entry) return inner().next_input();
      if (const int* key = std::get_if<int>(&*entry)) return taken(Input{*key});
      if (const Pointer* pointer = std::get_if<Pointer>(&*entry)) return taken(Input{*pointer});
      if (const Pause* pause = std::get_if<Pause>(&*entry)) keep_pace(*pause);
      if (std::holds_alternative<CloseRequest>(*entry) && close_confirmed()) throw WindowClosed{};
    }
  }

  // The recorded answer where the recording holds one next, after the time
  // the dialog stood open; otherwise the question is the user's own (the
  // close button pressed during the replay).
  DialogAnswer ask(const Dialog& dialog) override {
    while (decoder_.peek() && std::holds_alternative<Pause>(*decoder_.peek())) {
      keep_pace(std::get<Pause>(*decoder_.next()));
    }
    const std::optional<StreamEntry>& entry = decoder_.peek();
    const DialogReply* reply = entry ? std::get_if<DialogReply>(&*entry) : nullptr;
    if (!reply) return inner().ask(dialog);
    const DialogAnswer answer = reply->answer;
    decoder_.next();
    return answer;
  }

 private:
  Input taken(Input input) {
    last_ = session_clock_ns();
    return input;
  }

  // The program's own delays since the last input count towards the pause.
  void keep_pace(const Pause& pause) {
    const std::uint32_t spent = milliseconds_since(last_);
    const std::uint32_t wanted = std::min(pause.elapsed_ms, kLongestPauseMs);
    if (wanted > spent) inner().idle(wanted - spent);
    last_ = session_clock_ns();
  }

  std::optional<std::uint8_t> next_byte() {
    if (at_ >= inputs_.size()) return std::nullopt;
    return inputs_[at_++];
  }

  std::vector<std::uint8_t> inputs_;
  std::size_t at_ = 0;
  StreamDecoder decoder_{[this] { return next_byte(); }};
  std::uint64_t last_ = session_clock_ns();
};

}  // namespace

std::unique_ptr<Backend> make_paced_replay_backend(std::unique_ptr<Backend> inner,
                                                   std::vector<std::uint8_t> inputs) {
  return std::make_unique<PacedReplayBackend>(std::move(inner), std::move(inputs));
}

}  // namespace platform
