#include "platform/services.h"

#include <unistd.h>

#include <cstdlib>
#include <string>

#include "platform/file.h"
#include "platform/pbm.h"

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
};

Services& services() {
  static Services instance;
  return instance;
}

void log_event(const std::string& line) {
  // One write a line, so the log is whole up to the last event at any exit.
  if (File& log = services().log) log.write(line + '\n');
}

const char* environment(const char* name) {
  const char* value = std::getenv(name);
  return (value && *value) ? value : nullptr;
}

}  // namespace

void install(std::unique_ptr<Backend> backend) {
  Services& s = services();
  s.log = File();
  if (const char* path = environment("ROUNDEDIT_LOG")) s.log = File::create(path);
  s.backend = std::move(backend);
  s.screen.clear();
  s.presented_generation = ~0ull;
  s.numlock = false;
}

void finish() {
  Services& s = services();
  if (const char* path = environment("ROUNDEDIT_SCREEN")) write_pbm(path, s.screen);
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

int getch() {
  Services& s = services();
  if (s.screen.generation() != s.presented_generation) {
    s.backend->present(s.screen);
    s.presented_generation = s.screen.generation();
  }
  const std::optional<int> key = s.backend->next_key();
  if (!key) throw InputEnded{};
  return *key;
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
  if (Backend* backend = services().backend.get()) backend->set_title(title);
}

DialogAnswer ask(const Dialog& dialog) {
  Backend* backend = services().backend.get();
  return backend ? backend->ask(dialog) : std::nullopt;
}

bool stderr_is_terminal() { return ::isatty(2) == 1; }

}  // namespace platform
