// A question in a native dialog of the desktop, outside the 640 x 400
// picture: a title, a text and a row of buttons. Program-neutral: the
// program logic gives the words, the backend shows them.
#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <string_view>

namespace platform {

struct DialogButton {
  enum class Key { kNone, kEnter, kEscape };
  std::string_view label;
  Key key = Key::kNone;  // the keyboard key that also presses it
};

struct Dialog {
  std::string_view title;
  std::string_view text;
  std::span<const DialogButton> buttons;  // left to right
};

// The index of the button pressed; std::nullopt when no dialog can be shown
// (the headless mode has none) or it was closed without an answer.
using DialogAnswer = std::optional<std::size_t>;

}  // namespace platform
