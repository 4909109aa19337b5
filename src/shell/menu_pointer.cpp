#include "shell/menu_pointer.h"

#include <cctype>
#include <cstddef>

namespace shell {
namespace {

constexpr int kCharWidth = 8;
constexpr int kCharHeight = 8;

bool answer_starts(std::string_view prompt, std::size_t i) {
  return i + 1 < prompt.size() && std::isdigit(static_cast<unsigned char>(prompt[i])) &&
         prompt[i + 1] == '.' && (i == 0 || prompt[i - 1] == ' ');
}

// The character column of the answer that begins at or after `from`, or
// npos.
std::size_t next_answer(std::string_view prompt, std::size_t from) {
  for (std::size_t i = from; i < prompt.size(); ++i) {
    if (answer_starts(prompt, i)) return i;
  }
  return std::string_view::npos;
}

}  // namespace

std::optional<char> answer_at(std::string_view prompt, int left, int top, int x, int y) {
  if (y < top || y >= top + kCharHeight || x < left) return std::nullopt;
  const auto column = static_cast<std::size_t>((x - left) / kCharWidth);
  for (std::size_t start = next_answer(prompt, 0); start != std::string_view::npos;) {
    const std::size_t following = next_answer(prompt, start + 1);
    // The answer ends before the space that leads to the next one.
    const std::size_t end = following == std::string_view::npos ? prompt.size() : following - 1;
    if (column >= start && column < end) return prompt[start];
    start = following;
  }
  return std::nullopt;
}

std::optional<char> answer_pressed(std::string_view prompt, int left, int top,
                                   const platform::Pointer& pointer) {
  if (pointer.kind != platform::PointerKind::kPress) return std::nullopt;
  return answer_at(prompt, left, top, pointer.x, pointer.y);
}

}  // namespace shell
