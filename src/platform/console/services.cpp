#include "platform/console/services.h"

#include <unistd.h>

#include <optional>
#include <string>
#include <utility>

#include "platform/console/key_codes.h"
#include "platform/console/pbm.h"
#include "platform/files/file.h"
#include "platform/files/host_environment.h"

namespace platform {
namespace {

// The lowest frequency the speaker can sound.
constexpr unsigned kLowestTone_hz = 19;

struct Services {
  std::unique_ptr<Backend> backend;
  Framebuffer screen;
  std::uint64_t presented_generation = ~0ull;
  File log;
  bool numlock = false;
  std::optional<std::string> title;  // the last one the backend was given
  ExtendedKeyHook key_hook = nullptr;
  KeySet key_hook_keys;
  ReaderKeys* reader_keys = nullptr;  // the innermost reader's
  bool in_key_hook = false;
  // The scan code read ahead behind a 0 that the hook did not take.
  std::optional<int> held_scan_code;
};

Services& services() {
  static Services instance;
  return instance;
}

void log_event(const std::string& line) {
  // One write a line, so the log is whole up to the last event at any exit.
  if (File& log = services().log) log.write(line + '\n');
}

}  // namespace

void install(std::unique_ptr<Backend> backend) {
  Services& s = services();
  s.log = File();
  if (const char* path = host_variable("ROUNDEDIT_LOG")) s.log = File::create(path);
  s.backend = std::move(backend);
  s.screen.clear();
  s.presented_generation = ~0ull;
  s.numlock = false;
  s.title.reset();
  s.held_scan_code.reset();
}

void finish() {
  Services& s = services();
  if (const char* path = host_variable("ROUNDEDIT_SCREEN")) write_pbm(path, s.screen);
  s.log = File();
  s.backend.reset();
}

Framebuffer& screen() { return services().screen; }

void initgraph() {
  log_event("initgraph");
  services().backend->open();
}

void closegraph() {
  services().backend->close();
  log_event("closegraph");
}

void setfillstyle(int pattern, int colour) { screen().setfillstyle(pattern, colour); }
void setwritemode(int mode) { screen().setwritemode(mode); }
void bar(int left, int top, int right, int bottom) { screen().bar(left, top, right, bottom); }
void rectangle(int left, int top, int right, int bottom) {
  screen().rectangle(left, top, right, bottom);
}
void outtextxy(int x, int y, std::string_view text) { screen().outtextxy(x, y, text); }
std::size_t imagesize(int left, int top, int right, int bottom) {
  return Framebuffer::imagesize(left, top, right, bottom);
}
void getimage(int left, int top, int right, int bottom, std::span<std::uint8_t> block) {
  screen().getimage(left, top, right, bottom, block);
}
void putimage(int x, int y, std::span<const std::uint8_t> block, int op) {
  screen().putimage(x, y, block, op);
}

namespace {

void present_if_changed(Services& s) {
  if (s.screen.generation() != s.presented_generation) {
    s.backend->present(s.screen);
    s.presented_generation = s.screen.generation();
  }
}

// The key code behind an extended key's 0: pointer events between the two
// are dropped. nullopt when the key source ended.
std::optional<int> next_backend_key(Services& s) {
  for (;;) {
    const std::optional<Input> input = s.backend->next_input();
    if (!input) return std::nullopt;
    if (const int* key = std::get_if<int>(&*input)) return *key;
  }
}

// The innermost reader's keys with the hook's; none before the first.
void publish_reader_keys() {
  Services& s = services();
  if (!s.backend || !s.reader_keys) return;
  KeySet keys = s.reader_keys->keys();
  s.backend->set_reader_keys(keys |= s.key_hook_keys);
}

bool hook_takes(Services& s, int scan_code) {
  struct InHook {
    bool& flag;
    explicit InHook(bool& f) : flag(f) { flag = true; }
    ~InHook() { flag = false; }
  } in_hook(s.in_key_hook);
  return s.key_hook(scan_code);
}

}  // namespace

Input next_input() {
  Services& s = services();
  for (;;) {
    present_if_changed(s);
    if (s.held_scan_code) return *std::exchange(s.held_scan_code, std::nullopt);
    const std::optional<Input> input = s.backend->next_input();
    if (!input) throw InputEnded{};
    const int* key = std::get_if<int>(&*input);
    if (!key || *key != keys::kExtendedPrefix || !s.key_hook || s.in_key_hook) return *input;
    // A key source that ends right after a 0 hands out that 0 as its last key.
    const std::optional<int> scan_code = next_backend_key(s);
    if (!scan_code) return *input;
    if (!hook_takes(s, *scan_code)) {
      s.held_scan_code = scan_code;
      return *input;
    }
  }
}

int getch() {
  for (;;) {
    const Input input = next_input();
    if (const int* key = std::get_if<int>(&input)) return *key;
  }
}

void set_extended_key_hook(ExtendedKeyHook hook, const KeySet& keys) {
  Services& s = services();
  s.key_hook = hook;
  s.key_hook_keys = hook ? keys : KeySet{};
  publish_reader_keys();
}

ReaderKeys::ReaderKeys(const KeySet& keys) : keys_(keys), outer_(services().reader_keys) {
  services().reader_keys = this;
  publish_reader_keys();
}

// After the last reader, the backend keeps the keys it was last given: a
// key pressed while the program works on is for the next reader, most
// likely of the same kind.
ReaderKeys::~ReaderKeys() {
  services().reader_keys = outer_;
  publish_reader_keys();
}

void set_numlock(bool on) {
  services().numlock = on;
  log_event(on ? "numlock on" : "numlock off");
}

bool numlock() { return services().numlock; }

void sound(unsigned freq_hz) {
  log_event("sound " + std::to_string(freq_hz));
  if (freq_hz >= kLowestTone_hz) services().backend->tone(freq_hz);
}

void nosound() {
  log_event("nosound");
  services().backend->silence();
}

void delay(unsigned delay_ms) {
  log_event("delay " + std::to_string(delay_ms));
  services().backend->wait(delay_ms);
}

void set_text_mode() {
  log_event("textmode 7");
  services().backend->text_mode();
}

void set_window_title(std::string_view title) {
  Services& s = services();
  if (!s.backend || s.title == title) return;
  s.title = std::string(title);
  s.backend->set_title(title);
}

bool shows_window_title() {
  const Backend* backend = services().backend.get();
  return backend && backend->shows_title();
}

DialogAnswer ask(const Dialog& dialog) {
  Backend* backend = services().backend.get();
  return backend ? backend->ask(dialog) : std::nullopt;
}

TextEntry::TextEntry() {
  if (Backend* backend = services().backend.get()) backend->text_entry(true);
}

TextEntry::~TextEntry() {
  if (Backend* backend = services().backend.get()) backend->text_entry(false);
}

bool stderr_is_terminal() { return ::isatty(2) == 1; }

void message_box(std::string_view text) { services().backend->message_box(text); }

}  // namespace platform
