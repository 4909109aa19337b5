// The browser backend: the program runs on the page's main thread and its
// blocking key read is turned into an await by emscripten's ASYNCIFY, so the
// page needs no special HTTP headers. The page's side (web/page.js) owns the
// canvas, the keyboard listener, the WebAudio tone and the files.

#include <emscripten.h>
#include <sys/stat.h>

#include <deque>
#include <optional>
#include <string_view>

#include "platform/browser/browser_keys.h"
#include "platform/browser/browser_picture.h"
#include "platform/browser/browser_pointer.h"
#include "platform/console/key_codes.h"
#include "platform/console/select_backend.h"

// The page's hooks, on the Module object. All but the key read are
// optional, so the program still runs (silently, or showing nothing) on a
// page that lacks one.
EM_JS(void, roundedit_page_open, (), { if (Module.roundeditOpen) Module.roundeditOpen(); });
EM_JS(void, roundedit_page_close, (), { if (Module.roundeditClose) Module.roundeditClose(); });
EM_JS(void, roundedit_page_present, (const void* rgba, int first_row, int rows), {
  if (Module.roundeditPresent) Module.roundeditPresent(HEAPU8, rgba, first_row, rows);
});
// The page's next key or pointer event, as browser_keys::key_codes or
// browser_pointer::encode made it.
EM_ASYNC_JS(int, roundedit_page_next_key, (), { return await Module.roundeditNextKey(); });
EM_JS(void, roundedit_page_tone, (unsigned freq_hz), {
  if (Module.roundeditTone) Module.roundeditTone(freq_hz);
});
EM_JS(void, roundedit_page_silence, (), { if (Module.roundeditSilence) Module.roundeditSilence(); });
EM_JS(void, roundedit_page_wait, (unsigned delay_ms), {
  if (Module.roundeditWait) Module.roundeditWait(delay_ms);
});
// The page's title is written once the program next waits, as the canvas
// is shown then too: the browser hears of every title change at once, which
// would hold up the first picture.
EM_JS(void, roundedit_page_set_title, (const char* text, int length), {
  if (Module.roundeditTitle === undefined) {
    queueMicrotask(() => {
      document.title = Module.roundeditTitle;
      Module.roundeditTitle = undefined;
    });
  }
  Module.roundeditTitle = UTF8ToString(text, length);
});
EM_JS(void, roundedit_page_message, (const char* text, int length), {
  if (Module.roundeditMessage) Module.roundeditMessage(UTF8ToString(text, length));
});
EM_JS(void, roundedit_page_text_entry, (int on), {
  if (Module.roundeditTextEntry) Module.roundeditTextEntry(on !== 0);
});
EM_JS(void, roundedit_page_text_mode, (), {
  if (Module.roundeditTextMode) Module.roundeditTextMode();
});

namespace platform {
namespace {

// The keys of the reader that waits, or waited last: before the first, the
// page hands on every key the editor has a code for.
std::optional<KeySet> reader_keys;

}  // namespace
}  // namespace platform

// The page's keyboard listener asks here, while the event is still its own,
// whether the waiting reader takes the key (and so whether the browser's
// own shortcut for it must be prevented); every other key stays the
// browser's and never reaches the program.
extern "C" EMSCRIPTEN_KEEPALIVE int roundedit_key_codes(const char* code, const char* key,
                                                        int modifiers) {
  namespace keys = platform::browser_keys;
  const int codes = keys::key_codes(code, key, modifiers);
  if (codes == keys::kNotForEditor) return codes;
  if (platform::reader_keys && !keys::reader_takes(*platform::reader_keys, codes)) {
    return keys::kNotForEditor;
  }
  return codes;
}

// The page's mouse and touch handlers turn their events into one int here.
extern "C" EMSCRIPTEN_KEEPALIVE int roundedit_pointer_code(int kind, int x, int y, int steps,
                                                            int shift) {
  return platform::browser_pointer::encode(kind, x, y, steps, shift != 0);
}

namespace platform {
namespace {

class BrowserBackend final : public Backend {
 public:
  BrowserBackend() {
    // emscripten 3.1.6 starts the process with umask 0777, which gives every
    // saved round mode 0: it could not be read back.
    ::umask(022);
  }

  void open() override { roundedit_page_open(); }
  // The canvas keeps what the program left, the black screen of the
  // confirmed quit, as the headless mode's last screen does.
  void close() override {
    if (screen_) present(*screen_);
    roundedit_page_close();
  }

  void present(const Framebuffer& screen) override {
    screen_ = &screen;
    const ChangedRows rows = picture_.update(screen);
    if (rows.empty()) return;
    roundedit_page_present(picture_.rgba().data(), rows.first, rows.last - rows.first + 1);
  }

  // The page never runs out of input: it waits for the user.
  std::optional<int> next_key() override {
    for (;;) {
      const Input input = *next_input();
      if (const int* key = std::get_if<int>(&input)) return *key;
    }
  }

  // An extended key's two codes are handed out before the next event is read.
  std::optional<Input> next_input() override {
    if (codes_.empty()) {
      const int codes = roundedit_page_next_key();
      if (const std::optional<Pointer> pointer = browser_pointer::decode(codes)) return Input{*pointer};
      if (codes & keys::kExtendedKey) codes_.push_back(keys::kExtendedPrefix);
      codes_.push_back(codes & 0xFF);
    }
    const int code = codes_.front();
    codes_.pop_front();
    return Input{code};
  }

  void set_reader_keys(const KeySet& keys) override { reader_keys = keys; }
  void tone(unsigned freq_hz) override { roundedit_page_tone(freq_hz); }
  void silence() override { roundedit_page_silence(); }
  // The page schedules the tone on the audio clock by these lengths; the
  // sleep keeps the program's pace the one the user knows.
  void wait(unsigned delay_ms) override {
    roundedit_page_wait(delay_ms);
    emscripten_sleep(delay_ms);
  }
  void text_mode() override { roundedit_page_text_mode(); }
  void text_entry(bool on) override { roundedit_page_text_entry(on ? 1 : 0); }
  void set_title(std::string_view text) override {
    roundedit_page_set_title(text.data(), static_cast<int>(text.size()));
  }
  bool shows_title() const override { return true; }  // the page's title
  // Where a person without a terminal reads it: the page's status line.
  void message_box(std::string_view text) override {
    roundedit_page_message(text.data(), static_cast<int>(text.size()));
  }

 private:
  CanvasPicture picture_;
  const Framebuffer* screen_ = nullptr;  // the services' screen, alive for the whole run
  std::deque<int> codes_;
};

}  // namespace

std::unique_ptr<Backend> make_interactive_backend() { return std::make_unique<BrowserBackend>(); }

}  // namespace platform
