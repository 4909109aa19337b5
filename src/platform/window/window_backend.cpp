// The real window over SDL2, tying together the picture (window_video), the
// keys (window_keys), the speaker (window_tone) and the X error handlers
// (window_x11_errors), the mouse (window_pointer). Only these window_* files
// include SDL.

#include <SDL.h>

#include <cstdlib>
#include <deque>
#include <string>
#include <string_view>

#include "platform/console/end_requests.h"
#include "platform/console/select_backend.h"
#include "platform/console/services.h"
#include "platform/files/quoted_name.h"
#include "platform/window/window_dialog.h"
#include "platform/window/window_host.h"
#include "platform/window/window_keys.h"
#include "platform/window/window_pointer.h"
#include "platform/window/window_signal_waker.h"
#include "platform/window/window_tone.h"
#include "platform/window/window_video.h"
#include "platform/window/window_x11_errors.h"

namespace platform {
namespace {

// The program follows the pointer only while the main button is held (a
// drag): a mouse merely moving must not wake the editor. Each move is judged
// by the buttons held when it was made, as SDL queues it: a press and the
// moves right after it can all be queued before the program reads the
// press, and the drag must not lose them.
int SDLCALL keep_only_drags(void*, SDL_Event* event) {
  return event->type != SDL_MOUSEMOTION || (event->motion.state & SDL_BUTTON_LMASK) != 0;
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
    SDL_SetHint(SDL_HINT_VIDEODRIVER, window_host::video_drivers().c_str());
    x11::install_handlers();
    leave_ending_to_the_program();
    if (SDL_Init(SDL_INIT_VIDEO) != 0) fail_to_open();
    start_signal_waker();
    const WindowPlace place = opening_place(usable_area());
    window_ = SDL_CreateWindow(title_.c_str(), place.x, place.y, place.width, place.height,
                               SDL_WINDOW_RESIZABLE);
    if (!window_) fail_to_open();
    SDL_SetWindowMinimumSize(window_, kWindowWidth, kWindowHeight);
    x11::watch(window_);
    window_host::watch_session(window_);
    SDL_StartTextInput();
    SDL_SetEventFilter(keep_only_drags, nullptr);
    // Nothing is shown before the program's first picture: it comes within
    // milliseconds, and a black frame first would only delay it.
    picture_.forget();
  }

  void close() override {
    if (!window_) return;
    signal_waker_.stop();
    sound_.shut_down();
    x11::unwatch();
    // A window that another client destroyed is not destroyed again: under
    // a window manager SDL would first hide it and wait for an unmap event
    // that never comes, and the program would never end. The process ends
    // right after, which frees the rest.
    if (!window_gone_) {
      SDL_DestroyWindow(window_);
      SDL_Quit();
    }
    window_ = nullptr;
    picture_shown_ = false;
    keys_.clear();
    pointers_.clear();
  }

  void present(const Framebuffer& screen) override {
    if (!window_) return;
    picture_.show(window_, screen);
    picture_shown_ = true;
  }

  std::optional<int> next_key() override {
    for (;;) {
      const Input input = *next_input();
      if (const int* key = std::get_if<int>(&input)) return *key;
    }
  }

  // One SDL event gives keys or a pointer event, never both, and none is
  // read while any is waiting: the two queues keep the order of events.
  std::optional<Input> next_input() override {
    while (keys_.empty() && pointers_.empty()) handle(wait_for_event());
    if (!keys_.empty()) return Input{keys_.take()};
    const Pointer pointer = pointers_.front();
    pointers_.pop_front();
    return Input{pointer};
  }

  void tone(unsigned freq_hz) override { sound_.start(freq_hz); }
  void silence() override { sound_.stop(); }
  void wait(unsigned delay_ms) override { SDL_Delay(delay_ms); }
  // The window's events are handled meanwhile (a close request included);
  // keys and pointer events are dropped: the replay gives the inputs.
  void idle(unsigned delay_ms) override {
    const Uint64 until = SDL_GetTicks64() + delay_ms;
    for (SDL_Event event; SDL_PollEvent(&event);) handle(event);
    for (Uint64 now = SDL_GetTicks64(); now < until; now = SDL_GetTicks64()) {
      SDL_Event event;
      if (SDL_WaitEventTimeout(&event, static_cast<int>(until - now))) handle(event);
    }
    keys_.clear();
    pointers_.clear();
  }
  void text_mode() override {}
  // A signal that came before the close request ends the program rather
  // than a question it would only answer later; so does a window that
  // another client destroyed, which the dialog would wait over for ever.
  DialogAnswer ask(const Dialog& dialog) override {
    throw_if_end_signalled();
    const x11::DestroyWatch destroy_watch;
    if (destroy_watch.destroyed_already()) {
      window_gone_ = true;
      throw ForcedEnd{EndCause::kWindowGone, {}};
    }
    return signal_waker_.while_modal(destroy_watch.descriptor(),
                                     [&] { return show_dialog(window_, dialog); });
  }

  void set_title(std::string_view title) override {
    title_ = title;
    if (window_) SDL_SetWindowTitle(window_, title_.c_str());
  }
  bool shows_title() const override { return true; }

  // Over the window, which stays open behind it until the button is
  // pressed; alone, the window hidden, when it has shown no picture yet (a
  // missing picture file), rather than over an empty black window.
  void message_box(std::string_view text) override {
    const std::string line(text);
    if (window_ && !picture_shown_) SDL_HideWindow(window_);
    SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, "roundedit", line.c_str(),
                             picture_shown_ ? window_ : nullptr);
  }

 private:
  // The desktop without its panels and docks; without a window manager
  // that announces them, the whole first display.
  static SDL_Rect usable_area() {
    SDL_Rect area{0, 0, kWindowWidth, kWindowHeight};
    if (SDL_GetDisplayUsableBounds(0, &area) != 0) SDL_GetDisplayBounds(0, &area);
    return area;
  }

  // SDL turns SIGINT and SIGTERM into its quit event and quits when the last
  // window is closed; here the program decides both (end_requests.h).
  static void leave_ending_to_the_program() {
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    SDL_SetHint(SDL_HINT_QUIT_ON_LAST_WINDOW_CLOSE, "0");
  }

  void start_signal_waker() {
    signal_event_ = SDL_RegisterEvents(1);
    if (signal_event_ != static_cast<Uint32>(-1)) signal_waker_.start(signal_event_);
  }

  // In plain words, with the ways to run the editor without a display;
  // SDL's own reason only where a display was named and failed.
  static std::string cannot_open_message() {
    constexpr const char* kWayOut =
        "; without a display, run it with ROUNDEDIT_VIDEO=headless (keys on standard input) "
        "or use the browser build (bash scripts/web-build.sh)";
    const char* display = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    if ((!display || !*display) && (!wayland || !*wayland)) {
      return std::string("roundedit: there is no display to open a window on (DISPLAY is not set)") + kWayOut;
    }
    const std::string named = (display && *display) ? display : wayland;
    return "roundedit: cannot open a window on the display " + quoted_name(named) + " (" + SDL_GetError() +
           ")" + kWayOut;
  }

  [[noreturn]] void fail_to_open() {
    const std::string message = cannot_open_message();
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
    // The same words as Xlib's lost connection (window_x11_errors.cpp):
    // which of the two sees the server go first is a matter of timing.
    if (!SDL_WaitEvent(&event)) {
      throw ForcedEnd{EndCause::kDisplayLost, std::string("roundedit: lost the connection to the display (") +
                                                  SDL_GetError() + ")"};
    }
    return event;
  }

  void handle(const SDL_Event& event) {
    switch (event.type) {
      case SDL_QUIT:  // the window was destroyed by another client
        window_gone_ = true;
        throw ForcedEnd{EndCause::kWindowGone, {}};
      case SDL_WINDOWEVENT:
        handle_window_event(event.window);
        break;
      case SDL_KEYDOWN:
        shift_held_ = (event.key.keysym.mod & KMOD_SHIFT) != 0;
        handle_key(event.key.keysym);
        break;
      case SDL_KEYUP:
        shift_held_ = (event.key.keysym.mod & KMOD_SHIFT) != 0;
        break;
      case SDL_TEXTINPUT:
        keys_.on_text(event.text.text);
        break;
      case SDL_MOUSEBUTTONDOWN:
      case SDL_MOUSEBUTTONUP:
      case SDL_MOUSEMOTION:
      case SDL_MOUSEWHEEL:
        if (const auto pointer = pointer_input(event, window_, shift_held_)) pointers_.push_back(*pointer);
        break;
      default:
        if (event.type == signal_event_) throw_if_end_signalled();
        break;
    }
  }

  void handle_window_event(const SDL_WindowEvent& event) {
    switch (event.event) {
      case SDL_WINDOWEVENT_CLOSE:
        if (close_confirmed()) throw WindowClosed{};
        break;
      case SDL_WINDOWEVENT_SIZE_CHANGED:
      case SDL_WINDOWEVENT_EXPOSED:
        picture_.show_again(window_);
        break;
      default:
        break;
    }
  }

  void handle_key(const SDL_Keysym& key) {
    if (key.scancode == SDL_SCANCODE_F11) {
      toggle_full_screen();
      keys_.on_key_kept_by_window();
      return;
    }
    keys_.on_key(key);
  }

  void toggle_full_screen() {
    const bool full = (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
    SDL_SetWindowFullscreen(window_, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
    picture_.show_again(window_);
  }

  bool picture_shown_ = false;
  SDL_Window* window_ = nullptr;
  bool window_gone_ = false;
  std::string title_ = "roundedit";
  WindowPicture picture_;
  SquareWave sound_;
  ConsoleKeys keys_;
  std::deque<Pointer> pointers_;
  // As the key events handled so far left it: SDL's own state may already
  // reflect keys queued after the pointer event at hand.
  bool shift_held_ = false;
  Uint32 signal_event_ = static_cast<Uint32>(-1);
  SignalWaker signal_waker_;
};

}  // namespace

std::unique_ptr<Backend> make_interactive_backend() { return std::make_unique<WindowBackend>(); }

}  // namespace platform
