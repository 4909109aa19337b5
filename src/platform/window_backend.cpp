// The real window over SDL2: the 1-bit screen shown at a whole-number scale,
// keys turned into the codes a DOS console's getch returns, and a square-wave
// tone for the speaker. This is the only file that includes SDL.
#include "platform/window_backend.h"

#include <SDL.h>
#include <SDL_syswm.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <string>
#include <vector>

#include "platform/services.h"

namespace platform {
namespace {

// ---------------------------------------------------------------------------
// Keys

// A table entry either is a plain character code or, with this bit set,
// stands for the two codes 0 and the PC scan code in the low byte.
constexpr int kExtendedKey = 0x100;

struct KeyMapping {
  SDL_Scancode scancode;
  int codes;
};

// The keypad gives digits and the point whatever the host's Num Lock says,
// because the editor's own Num Lock flag is always on while it runs.
constexpr KeyMapping kKeyMappings[] = {
    {SDL_SCANCODE_RETURN, 13},
    {SDL_SCANCODE_KP_ENTER, 13},
    {SDL_SCANCODE_BACKSPACE, 8},
    {SDL_SCANCODE_TAB, 9},
    {SDL_SCANCODE_ESCAPE, 27},
    {SDL_SCANCODE_KP_0, '0'},
    {SDL_SCANCODE_KP_1, '1'},
    {SDL_SCANCODE_KP_2, '2'},
    {SDL_SCANCODE_KP_3, '3'},
    {SDL_SCANCODE_KP_4, '4'},
    {SDL_SCANCODE_KP_5, '5'},
    {SDL_SCANCODE_KP_6, '6'},
    {SDL_SCANCODE_KP_7, '7'},
    {SDL_SCANCODE_KP_8, '8'},
    {SDL_SCANCODE_KP_9, '9'},
    {SDL_SCANCODE_KP_PERIOD, '.'},
    {SDL_SCANCODE_UP, kExtendedKey | 72},
    {SDL_SCANCODE_LEFT, kExtendedKey | 75},
    {SDL_SCANCODE_RIGHT, kExtendedKey | 77},
    {SDL_SCANCODE_DOWN, kExtendedKey | 80},
    {SDL_SCANCODE_HOME, kExtendedKey | 71},
    {SDL_SCANCODE_END, kExtendedKey | 79},
    {SDL_SCANCODE_PAGEUP, kExtendedKey | 73},
    {SDL_SCANCODE_PAGEDOWN, kExtendedKey | 81},
    {SDL_SCANCODE_INSERT, kExtendedKey | 82},
    {SDL_SCANCODE_DELETE, kExtendedKey | 83},
    {SDL_SCANCODE_F1, kExtendedKey | 59},
    {SDL_SCANCODE_F2, kExtendedKey | 60},
    {SDL_SCANCODE_F3, kExtendedKey | 61},
    {SDL_SCANCODE_F4, kExtendedKey | 62},
    {SDL_SCANCODE_F5, kExtendedKey | 63},
    {SDL_SCANCODE_F6, kExtendedKey | 64},
    {SDL_SCANCODE_F7, kExtendedKey | 65},
    {SDL_SCANCODE_F8, kExtendedKey | 66},
    {SDL_SCANCODE_F9, kExtendedKey | 67},
    {SDL_SCANCODE_F10, kExtendedKey | 68},
};

// Indexed by scancode; 0 where the key is not in the table.
constexpr std::array<std::int16_t, SDL_NUM_SCANCODES> make_key_table() {
  std::array<std::int16_t, SDL_NUM_SCANCODES> table{};
  for (const KeyMapping& mapping : kKeyMappings) {
    table[mapping.scancode] = static_cast<std::int16_t>(mapping.codes);
  }
  return table;
}

constexpr auto kKeyTable = make_key_table();

constexpr int kFirstControlCode = 1;  // Ctrl-A

// Ctrl with a letter of the user's layout, or of the key's place where the
// layout has no Latin letter there. -1 for any other key.
int control_letter_code(const SDL_Keysym& key) {
  const bool ctrl = (key.mod & KMOD_CTRL) != 0;
  const bool alt = (key.mod & KMOD_ALT) != 0;  // Ctrl-Alt is AltGr on some hosts
  if (!ctrl || alt) return -1;
  if (key.sym >= SDLK_a && key.sym <= SDLK_z) return kFirstControlCode + (key.sym - SDLK_a);
  if (key.scancode >= SDL_SCANCODE_A && key.scancode <= SDL_SCANCODE_Z) {
    return kFirstControlCode + (key.scancode - SDL_SCANCODE_A);
  }
  return -1;
}

bool is_printable_ascii(unsigned char c) { return c >= 32 && c <= 126; }

// ---------------------------------------------------------------------------
// Picture

constexpr std::uint32_t kWhite = 0x00FFFFFF;
constexpr std::uint32_t kBlack = 0x00000000;
// The row scratch is built in this format and converted to the window's.
constexpr Uint32 kRowFormat = SDL_PIXELFORMAT_RGB888;

struct Placement {
  int scale = 1;
  int left = 0;  // of the picture in the window surface
  int top = 0;
  int visible_width = 0;  // window pixels of a row that fit the surface
  int visible_height = 0;
};

Placement place_picture(int surface_width, int surface_height) {
  Placement p;
  p.scale = std::max(1, std::min(surface_width / kScreenWidth, surface_height / kScreenHeight));
  p.left = std::max(0, (surface_width - kScreenWidth * p.scale) / 2);
  p.top = std::max(0, (surface_height - kScreenHeight * p.scale) / 2);
  p.visible_width = std::min(kScreenWidth * p.scale, surface_width - p.left);
  p.visible_height = std::min(kScreenHeight * p.scale, surface_height - p.top);
  return p;
}

// Shows the 1-bit screen in the window surface, crisp (each screen pixel a
// whole square of window pixels) and centred on black. It keeps a copy of
// what it showed so that an exposed or resized window is redrawn without the
// program, and so that only the rows that changed are converted and sent.
class WindowPicture {
 public:
  void show(SDL_Window* window, const Framebuffer& screen) {
    const std::span<const std::uint8_t> bits = screen.bits();
    SDL_Surface* surface = SDL_GetWindowSurface(window);
    if (stale_ || !surface || !is_last_surface(surface)) {
      std::copy(bits.begin(), bits.end(), shown_.begin());
      show_all(window, surface);
      return;
    }
    int first = 0;
    while (first < kScreenHeight && same_row(bits, first)) ++first;
    if (first == kScreenHeight) return;
    int last = kScreenHeight - 1;
    while (same_row(bits, last)) --last;
    std::copy(bits.begin() + first * kRowBytes, bits.begin() + (last + 1) * kRowBytes,
              shown_.begin() + first * kRowBytes);
    show_rows(window, surface, first, last);
  }

  // Redraws the whole window from the kept copy.
  void show_again(SDL_Window* window) { show_all(window, SDL_GetWindowSurface(window)); }

  // The next show() redraws everything.
  void forget() { stale_ = true; }

 private:
  bool same_row(std::span<const std::uint8_t> bits, int y) const {
    return std::memcmp(bits.data() + y * kRowBytes, shown_.data() + y * kRowBytes, kRowBytes) == 0;
  }

  // SDL makes a new surface when the window's size changed, possibly before
  // the resize event has reached the editor.
  bool is_last_surface(const SDL_Surface* surface) const {
    return surface == last_surface_ && surface->w == last_width_ && surface->h == last_height_;
  }

  void show_all(SDL_Window* window, SDL_Surface* surface) {
    stale_ = true;
    if (!surface) return;
    SDL_FillRect(surface, nullptr, SDL_MapRGB(surface->format, 0, 0, 0));
    if (!draw_rows(surface, 0, kScreenHeight - 1)) return;
    SDL_UpdateWindowSurface(window);
    stale_ = false;
    last_surface_ = surface;
    last_width_ = surface->w;
    last_height_ = surface->h;
  }

  void show_rows(SDL_Window* window, SDL_Surface* surface, int first, int last) {
    if (!draw_rows(surface, first, last)) {
      stale_ = true;
      return;
    }
    const Placement p = place_picture(surface->w, surface->h);
    const int top = p.top + first * p.scale;
    const int bottom = std::min(p.top + (last + 1) * p.scale, p.top + p.visible_height);
    const SDL_Rect band{p.left, top, p.visible_width, bottom - top};
    if (band.h > 0) SDL_UpdateWindowSurfaceRects(window, &band, 1);
  }

  bool draw_rows(SDL_Surface* surface, int first, int last) {
    const Placement p = place_picture(surface->w, surface->h);
    if (SDL_MUSTLOCK(surface) && SDL_LockSurface(surface) != 0) return false;
    row_.resize(static_cast<std::size_t>(kScreenWidth) * p.scale);
    const int bytes_per_pixel = surface->format->BytesPerPixel;
    for (int y = first; y <= last; ++y) {
      const int window_y = y * p.scale;
      if (window_y >= p.visible_height) break;
      widen_row(y, p.scale);
      auto* target = static_cast<std::uint8_t*>(surface->pixels) +
                     (p.top + window_y) * surface->pitch + p.left * bytes_per_pixel;
      SDL_ConvertPixels(p.visible_width, 1, kRowFormat, row_.data(),
                        static_cast<int>(row_.size() * sizeof row_[0]), surface->format->format,
                        target, surface->pitch);
      const int copies = std::min(p.scale, p.visible_height - window_y);
      for (int k = 1; k < copies; ++k) {
        std::memcpy(target + k * surface->pitch, target,
                    static_cast<std::size_t>(p.visible_width) * bytes_per_pixel);
      }
    }
    if (SDL_MUSTLOCK(surface)) SDL_UnlockSurface(surface);
    return true;
  }

  // One screen row as window pixels: each bit becomes `scale` pixels.
  void widen_row(int y, int scale) {
    const std::uint8_t* bits = shown_.data() + y * kRowBytes;
    std::uint32_t* out = row_.data();
    for (int byte = 0; byte < kRowBytes; ++byte) {
      for (int bit = 7; bit >= 0; --bit) {
        out = std::fill_n(out, scale, ((bits[byte] >> bit) & 1) ? kWhite : kBlack);
      }
    }
  }

  std::array<std::uint8_t, kRowBytes * kScreenHeight> shown_{};
  std::vector<std::uint32_t> row_;
  bool stale_ = true;
  const SDL_Surface* last_surface_ = nullptr;
  int last_width_ = 0;
  int last_height_ = 0;
};

// ---------------------------------------------------------------------------
// Sound

// ALSA writes its complaints about a machine without a sound card to standard
// error; without a device the editor is meant to stay silent.
using AlsaErrorHandler = void (*)(const char*, int, const char*, int, const char*, ...);
using SetAlsaErrorHandler = int (*)(AlsaErrorHandler);

void ignore_alsa_error(const char*, int, const char*, int, const char*, ...) {}

// Returns the library handle, to be unloaded once SDL's audio has quit.
void* quieten_alsa() {
  void* alsa = SDL_LoadObject("libasound.so.2");
  if (!alsa) return nullptr;
  if (auto set = reinterpret_cast<SetAlsaErrorHandler>(
          SDL_LoadFunction(alsa, "snd_lib_error_set_handler"))) {
    set(&ignore_alsa_error);
  }
  return alsa;
}

// The speaker as an SDL audio device that plays a square wave. The device is
// opened on the first tone, so a run that never beeps never loads the audio
// stack; without any device the program stays silent.
class SquareWave {
 public:
  SquareWave() = default;
  SquareWave(const SquareWave&) = delete;
  SquareWave& operator=(const SquareWave&) = delete;
  ~SquareWave() { shut_down(); }

  void start(unsigned freq_hz) {
    if (!open_device()) return;
    freq_hz_.store(freq_hz);
    SDL_PauseAudioDevice(device_, 0);
  }

  void stop() {
    if (!device_) return;
    freq_hz_.store(0);
    SDL_PauseAudioDevice(device_, 1);
  }

  // An open device streams silence while paused; closing it after a quiet
  // spell keeps an idle editor from waking up.
  bool is_idle_but_open() const { return device_ != 0 && freq_hz_.load() == 0; }

  void close_device() {
    if (!device_) return;
    SDL_CloseAudioDevice(device_);
    device_ = 0;
  }

  void shut_down() {
    close_device();
    if (subsystem_up_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
    subsystem_up_ = false;
    if (alsa_) SDL_UnloadObject(alsa_);
    alsa_ = nullptr;
    unavailable_ = false;
  }

 private:
  static constexpr int kRate_hz = 48000;
  // Small buffers, because the alert beep's tones last only 10 ms each.
  static constexpr Uint16 kBufferSamples = 256;
  static constexpr std::int16_t kAmplitude = 6000;

  bool open_device() {
    if (device_) return true;
    if (unavailable_) return false;
    if (!subsystem_up_) {
      if (!alsa_) alsa_ = quieten_alsa();
      subsystem_up_ = SDL_InitSubSystem(SDL_INIT_AUDIO) == 0;
    }
    SDL_AudioSpec wanted{};
    wanted.freq = kRate_hz;
    wanted.format = AUDIO_S16SYS;
    wanted.channels = 1;
    wanted.samples = kBufferSamples;
    wanted.callback = &SquareWave::fill;
    wanted.userdata = this;
    SDL_AudioSpec got{};
    if (subsystem_up_) {
      device_ = SDL_OpenAudioDevice(nullptr, 0, &wanted, &got, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE);
    }
    if (!device_) {
      unavailable_ = true;
      return false;
    }
    rate_hz_ = got.freq;
    return true;
  }

  // Runs on SDL's audio thread.
  static void SDLCALL fill(void* userdata, Uint8* stream, int len) {
    auto& wave = *static_cast<SquareWave*>(userdata);
    const unsigned freq_hz = wave.freq_hz_.load();
    auto* samples = reinterpret_cast<std::int16_t*>(stream);
    const int count = len / static_cast<int>(sizeof(std::int16_t));
    const double step = static_cast<double>(freq_hz) / wave.rate_hz_;
    for (int i = 0; i < count; ++i) {
      samples[i] = freq_hz == 0 ? 0 : (wave.phase_ < 0.5 ? kAmplitude : -kAmplitude);
      wave.phase_ += step;
      if (wave.phase_ >= 1.0) wave.phase_ -= 1.0;
    }
  }

  SDL_AudioDeviceID device_ = 0;
  void* alsa_ = nullptr;
  bool subsystem_up_ = false;
  bool unavailable_ = false;
  int rate_hz_ = kRate_hz;
  std::atomic<unsigned> freq_hz_{0};
  double phase_ = 0.0;  // of the wave, in periods; audio thread only
};

// ---------------------------------------------------------------------------
// X11 errors

// Xlib's default error handlers end the process with status 1, which for this
// program means a missing picture file. Errors of requests that SDL made on a
// window that is already gone are harmless: SDL sends wake-up messages to its
// window on a second connection, and one that the server gets after the
// window was destroyed fails when SDL closes that connection, after it has
// put back the handler it found at start. So the editor's handlers are put in
// place before SDL starts, and SDL keeps calling them.
namespace x11 {

using SetErrorHandler = XErrorHandler (*)(XErrorHandler);
using SetIOErrorHandler = XIOErrorHandler (*)(XIOErrorHandler);

std::atomic<unsigned long> watched_window{0};

// A window destroyed by another client (`xdotool windowclose`, a task
// manager) counts as closed by the user.
int on_error(Display*, XErrorEvent* error) {
  const bool gone = error->error_code == BadWindow || error->error_code == BadDrawable;
  if (gone && error->resourceid == watched_window.load()) {
    watched_window.store(0);
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    SDL_PushEvent(&quit);
  }
  return 0;
}

// The connection is lost when the client is killed or the server ends.
int on_io_error(Display*) {
  std::fputs("roundedit: lost the connection to the display\n", stderr);
  std::_Exit(2);
}

// The functions come from the Xlib that SDL is linked with.
void install_handlers() {
  void* xlib = SDL_LoadObject("libX11.so.6");
  if (!xlib) return;
  auto set_error = reinterpret_cast<SetErrorHandler>(SDL_LoadFunction(xlib, "XSetErrorHandler"));
  auto set_io_error =
      reinterpret_cast<SetIOErrorHandler>(SDL_LoadFunction(xlib, "XSetIOErrorHandler"));
  if (set_error) set_error(&on_error);
  if (set_io_error) set_io_error(&on_io_error);
  SDL_UnloadObject(xlib);  // the library stays loaded for SDL
}

void watch(SDL_Window* window) {
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (SDL_GetWindowWMInfo(window, &info) && info.subsystem == SDL_SYSWM_X11) {
    watched_window.store(info.info.x11.window);
  }
}

void unwatch() { watched_window.store(0); }

}  // namespace x11

// ---------------------------------------------------------------------------
// The backend

// The drivers that show a window to a person. Left to itself, SDL falls back
// to its offscreen driver when there is no display, and the editor would
// wait for keys that never come. Wayland is tried only where a compositor
// is announced: libwayland complains on standard error otherwise. A user's
// SDL_VIDEODRIVER still has the last word.
std::string real_video_drivers() {
  const char* wayland = std::getenv("WAYLAND_DISPLAY");
  return (wayland && *wayland) ? "x11,wayland,KMSDRM" : "x11,KMSDRM";
}

constexpr int kWindowWidth = kScreenWidth;
constexpr int kWindowHeight = kScreenHeight;
constexpr Uint32 kAudioLinger_ms = 2000;

class WindowBackend final : public Backend {
 public:
  WindowBackend() = default;
  WindowBackend(const WindowBackend&) = delete;
  WindowBackend& operator=(const WindowBackend&) = delete;
  ~WindowBackend() override { close(); }

  void open() override {
    if (window_) return;
    // Left to its defaults, SDL backs the window surface with a renderer that
    // loads the whole GL stack: four times the start-up time and nine times
    // the memory of the plain X11 surface that is enough for a 1-bit picture.
    SDL_SetHint(SDL_HINT_RENDER_DRIVER, "software");
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    SDL_SetHint(SDL_HINT_VIDEODRIVER, real_video_drivers().c_str());
    x11::install_handlers();
    if (SDL_Init(SDL_INIT_VIDEO) != 0) fail_to_open();
    window_ = SDL_CreateWindow("roundedit", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED,
                               kWindowWidth, kWindowHeight, SDL_WINDOW_RESIZABLE);
    if (!window_) fail_to_open();
    SDL_SetWindowMinimumSize(window_, kWindowWidth, kWindowHeight);
    x11::watch(window_);
    SDL_StartTextInput();
    // Nothing is shown before the program's first picture: it comes within
    // milliseconds, and a black frame first would only delay it.
    picture_.forget();
  }

  void close() override {
    if (!window_) return;
    sound_.shut_down();
    x11::unwatch();
    SDL_DestroyWindow(window_);
    window_ = nullptr;
    SDL_Quit();
    codes_.clear();
  }

  void present(const Framebuffer& screen) override {
    if (window_) picture_.show(window_, screen);
  }

  std::optional<int> next_key() override {
    while (codes_.empty()) handle(wait_for_event());
    const int code = codes_.front();
    codes_.pop_front();
    return code;
  }

  void tone(unsigned freq_hz) override { sound_.start(freq_hz); }
  void silence() override { sound_.stop(); }
  void wait(unsigned delay_ms) override { SDL_Delay(delay_ms); }
  void text_mode() override {}

  // Over the window, which stays open behind it until the button is pressed.
  void message_box(std::string_view text) override {
    const std::string line(text);
    SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, "roundedit", line.c_str(), window_);
  }

 private:
  [[noreturn]] void fail_to_open() {
    const char* display = std::getenv("DISPLAY");
    const std::string message = std::string("roundedit: cannot open the display: ") +
                                SDL_GetError() +
                                (display ? std::string(" (DISPLAY=") + display + ")"
                                         : std::string(" (DISPLAY is not set)"));
    if (window_) SDL_DestroyWindow(window_);
    window_ = nullptr;
    SDL_Quit();
    throw ProgramExit{2, message};
  }

  SDL_Event wait_for_event() {
    SDL_Event event;
    if (sound_.is_idle_but_open()) {
      if (SDL_WaitEventTimeout(&event, kAudioLinger_ms)) return event;
      sound_.close_device();
    }
    if (!SDL_WaitEvent(&event)) {
      throw ProgramExit{2, std::string("roundedit: lost the display: ") + SDL_GetError()};
    }
    return event;
  }

  void handle(const SDL_Event& event) {
    switch (event.type) {
      case SDL_QUIT:  // also SIGINT and SIGTERM, through SDL's signal handlers
        throw WindowClosed{};
      case SDL_WINDOWEVENT:
        handle_window_event(event.window);
        break;
      case SDL_KEYDOWN:
        handle_key(event.key.keysym);
        break;
      case SDL_TEXTINPUT:
        handle_text(event.text.text);
        break;
      default:
        break;
    }
  }

  void handle_window_event(const SDL_WindowEvent& event) {
    switch (event.event) {
      case SDL_WINDOWEVENT_CLOSE:
        throw WindowClosed{};
      case SDL_WINDOWEVENT_SIZE_CHANGED:
      case SDL_WINDOWEVENT_EXPOSED:
        picture_.show_again(window_);
        break;
      default:
        break;
    }
  }

  // A key that the table or the Ctrl rule turns into codes may also send the
  // character it prints (a keypad digit with the host's Num Lock on); that
  // text event comes right after the key and must not count a second time.
  void handle_key(const SDL_Keysym& key) {
    swallow_next_text_ = false;
    if (key.scancode == SDL_SCANCODE_F11) {
      toggle_full_screen();
      swallow_next_text_ = true;
      return;
    }
    if (const int codes = kKeyTable[key.scancode]) {
      if (codes & kExtendedKey) codes_.push_back(0);
      codes_.push_back(codes & 0xFF);
      swallow_next_text_ = true;
      return;
    }
    if (const int code = control_letter_code(key); code >= 0) {
      codes_.push_back(code);
      swallow_next_text_ = true;
    }
  }

  // Printable characters come as typed on the host's layout. Only ASCII has
  // a code of its own on the editor's console.
  void handle_text(const char* text) {
    if (swallow_next_text_) {
      swallow_next_text_ = false;
      return;
    }
    for (const char* c = text; *c; ++c) {
      if (is_printable_ascii(static_cast<unsigned char>(*c))) codes_.push_back(*c);
    }
  }

  void toggle_full_screen() {
    const bool full = (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
    SDL_SetWindowFullscreen(window_, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
    picture_.show_again(window_);
  }

  SDL_Window* window_ = nullptr;
  WindowPicture picture_;
  SquareWave sound_;
  std::deque<int> codes_;
  bool swallow_next_text_ = false;
};

}  // namespace

std::unique_ptr<Backend> make_window_backend() { return std::make_unique<WindowBackend>(); }

}  // namespace platform
