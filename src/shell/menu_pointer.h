// Clicks on the menu line: each answer's text in a prompt ("1.file",
// "1.load background", "0.Yes", ...) stands for its digit.
#pragma once

#include <optional>
#include <string_view>

#include "platform/console/pointer.h"

namespace shell {

// The digit of the answer whose text, written at (left, top) in the 8 x 8
// font, holds the screen pixel. An answer's text runs from its digit and
// point to the space before the next answer; text before the first answer
// ("Are you sure?") answers nothing.
std::optional<char> answer_at(std::string_view prompt, int left, int top, int x, int y);

// The same for a pointer event: a plain press only. The second press of a
// double click would land on the next prompt, where the same place may mean
// more ("0.quit" and then "0.Yes"), so it answers nothing.
std::optional<char> answer_pressed(std::string_view prompt, int left, int top,
                                   const platform::Pointer& pointer);

}  // namespace shell
