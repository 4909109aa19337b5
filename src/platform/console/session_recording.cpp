#include "platform/console/session_recording.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "platform/console/end_requests.h"
#include "platform/console/forwarding_backend.h"
#include "platform/console/input_codes.h"
#include "platform/files/quoted_name.h"

namespace platform {
namespace {

class RecordingBackend final : public ForwardingBackend {
 public:
  RecordingBackend(std::unique_ptr<Backend> inner, File recording, std::string name, std::string_view start)
      : ForwardingBackend(std::move(inner)), recording_(std::move(recording)), name_(std::move(name)) {
    keep(recording_.write(start));
    set_close_observer([this] { write(CloseRequest{}); });
  }
  ~RecordingBackend() override {
    set_close_observer(nullptr);
    if (failed_) std::fprintf(stderr, "roundedit: the recording %s is incomplete\n", quoted_name(name_).c_str());
  }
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
    if (failed_) return;
    std::vector<std::uint8_t> bytes;
    if (const std::uint32_t elapsed = milliseconds_since(last_); elapsed > 0) {
      bytes = encode_entry(Pause{elapsed});
    }
    const std::vector<std::uint8_t> body = encode_entry(entry);
    bytes.insert(bytes.end(), body.begin(), body.end());
    keep(recording_.write(std::span<const std::uint8_t>(bytes)));
    last_ = session_clock_ns();
  }

  // After a write that failed nothing more is written: a recording with a
  // hole would replay other inputs than the session's. Said once; the
  // session goes on.
  void keep(bool written) {
    if (written || failed_) return;
    failed_ = true;
    std::fprintf(stderr, "roundedit: cannot write the recording %s: %s; the session goes on unrecorded\n",
                 quoted_name(name_).c_str(), std::strerror(errno));
    recording_ = File{};
  }

  File recording_;
  std::string name_;
  bool failed_ = false;
  std::uint64_t last_ = session_clock_ns();
};

}  // namespace

std::unique_ptr<Backend> make_recording_backend(std::unique_ptr<Backend> inner, File recording,
                                                const std::string& name, std::string_view start) {
  return std::make_unique<RecordingBackend>(std::move(inner), std::move(recording), name, start);
}

}  // namespace platform
