/*
 * Turns a Dialog into SDL's message box data, blocks until the box closes, and gives back the
 * pressed button's index in dialog.buttons, or nullopt.
 */
#include "platform/window/window_dialog.h"

#include <SDL.h>

#include <string>
#include <vector>

#include "platform/window/window_host.h"

namespace platform {
namespace {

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
  // Must come before SDL_ShowMessageBox, which on X11 forks: a fork handler registered later would
  // miss that child.
  window_host::prepare_dialogs();
  // SDL wants texts that end in a zero byte.
  const std::string title(dialog.title);
  const std::string text(dialog.text);
  std::vector<std::string> labels;
  std::vector<SDL_MessageBoxButtonData> buttons;
  // Keeps the strings from moving as labels grows; buttons holds their c_str() pointers, which a
  // move could leave dangling.
  labels.reserve(dialog.buttons.size());
  for (std::size_t index = 0; index < dialog.buttons.size(); ++index) {
    labels.emplace_back(dialog.buttons[index].label);
    // The index serves as button id, so pressing the second button yields 1.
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
  // A failed call and a box closed without a button (-1) both give nullopt.
  if (SDL_ShowMessageBox(&data, &pressed) != 0 || pressed < 0) return std::nullopt;
  return static_cast<std::size_t>(pressed);
}

}  // namespace platform
