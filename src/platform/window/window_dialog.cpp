#include "platform/window/window_dialog.h"

#include <SDL.h>
#include <pthread.h>
#include <sys/prctl.h>
#include <unistd.h>

#include <csignal>
#include <mutex>
#include <string>
#include <vector>

#include "platform/console/end_requests.h"

namespace platform {
namespace {

// SDL shows an X11 message box in a child process that it forks, a copy of
// the editor that would keep its signal handlers, its last words and its
// share of the signal pipe. The copy gives them up, and dies with the
// program: an editor ended by a signal while the dialog waits leaves no
// dialog behind.
pid_t dialog_parent = 0;

void on_fork_in_child() {
  disown_end_requests_in_child();
  ::prctl(PR_SET_PDEATHSIG, SIGKILL);
  if (::getppid() != dialog_parent) ::_exit(1);  // the program ended meanwhile
}

void prepare_forked_dialogs() {
  static std::once_flag once;
  std::call_once(once, [] {
    dialog_parent = ::getpid();
    ::pthread_atfork(nullptr, nullptr, on_fork_in_child);
  });
}

Uint32 button_flags(DialogButton::Key key) {
  switch (key) {
    case DialogButton::Key::kEnter:
      return SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT;
    case DialogButton::Key::kEscape:
      return SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT;
    case DialogButton::Key::kNone:
      break;
  }
  return 0;
}

}  // namespace

DialogAnswer show_dialog(SDL_Window* parent, const Dialog& dialog) {
  prepare_forked_dialogs();
  // SDL wants texts that end in a zero byte.
  const std::string title(dialog.title);
  const std::string text(dialog.text);
  std::vector<std::string> labels;
  std::vector<SDL_MessageBoxButtonData> buttons;
  labels.reserve(dialog.buttons.size());
  for (std::size_t index = 0; index < dialog.buttons.size(); ++index) {
    labels.emplace_back(dialog.buttons[index].label);
    buttons.push_back({button_flags(dialog.buttons[index].key), static_cast<int>(index),
                       labels.back().c_str()});
  }
  const SDL_MessageBoxData data{SDL_MESSAGEBOX_WARNING | SDL_MESSAGEBOX_BUTTONS_LEFT_TO_RIGHT,
                                parent,
                                title.c_str(),
                                text.c_str(),
                                static_cast<int>(buttons.size()),
                                buttons.data(),
                                nullptr};
  int pressed = -1;
  if (SDL_ShowMessageBox(&data, &pressed) != 0 || pressed < 0) return std::nullopt;
  return static_cast<std::size_t>(pressed);
}

}  // namespace platform
