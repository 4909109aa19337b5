// Key scripts and checks shared by the round tests: the file menu's save and
// load commands, cells placed with the editors, the beep in the log.
#pragma once

#include <cstdint>
#include <ostream>
#include <random>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "support/harness.h"

namespace round_keys {

// A parameterised case prints as its name (bring it in with
// `using round_keys::PrintTo;` beside the case type).
template <typename Case>
  requires requires(const Case& c) { c.name; }
void PrintTo(const Case& c, std::ostream* os) {
  *os << c.name;
}

inline constexpr int kRoundBytes = 931;

// The message window's texts, byte for byte.
inline const std::string kQuestion = "Oh, It File already exists! Replace? (1.Yes 0.No)";
inline const std::string kOpenError = "Oh,No! Open error!";
inline const std::string kWriteError = "Oh,No! Write error!";

// From the main menu into the file menu, and back.
inline const std::string kFileMenu = "1\r";
inline const std::string kBack = "0\r";
inline const std::string kLoad = "1\r";  // in the file menu
inline const std::string kSave = "2\r";

// Answers the file-name field: Enter alone takes the offered name; any other
// name replaces it (more Backspaces than the field can hold).
inline std::string name_field(std::string_view name = "") {
  if (name.empty()) return "\r";
  return std::string(20, e2e::kBackspace) + std::string(name) + "\r";
}

// Whole commands, from the main menu back to it.
inline std::string load(std::string_view name = "") {
  return kFileMenu + kLoad + name_field(name) + kBack;
}
// `answer` is typed at the replace question when there is one.
inline std::string save(std::string_view name = "", std::string_view answer = "") {
  std::string keys = kFileMenu + kSave + name_field(name);
  if (!answer.empty()) keys += std::string(answer) + "\r";
  return keys + kBack;
}

inline std::string arrows_right(int count) {
  std::string keys;
  for (int i = 0; i < count; ++i) keys += e2e::right_arrow();
  return keys;
}

// A bridge (slot 7) with first move 1 in the background editor's first cell.
inline std::string place_bridge_at_origin() {
  return "2\r1\r" + arrows_right(7) + "0" + "1\r" + "\r" + kBack;
}
// A road (slot 1) in row 2, column 5.
inline std::string place_road_at_row2_column5() {
  return "2\r1\r" + std::string("22") + "66666" + arrows_right(1) + "0" + "\r" + kBack;
}
// A FIRE (slot 11) in the item editor's first cell, row 1 column 0.
inline std::string place_fire(std::string_view energy, std::string_view fire_time) {
  return "2\r2\r" + arrows_right(11) + "0" + std::string(energy) + "\r" + std::string(fire_time) +
         "\r" + "\r" + kBack;
}

inline e2e::Bytes random_round(unsigned seed, std::size_t size = kRoundBytes) {
  std::mt19937 generator(seed);
  e2e::Bytes bytes(size);
  for (auto& b : bytes) b = static_cast<std::uint8_t>(generator());
  return bytes;
}

// A round file with the given bytes at the given offsets, zeros elsewhere.
using ByteAt = std::pair<int, std::uint8_t>;
inline e2e::Bytes round_with(const std::vector<ByteAt>& bytes) {
  e2e::Bytes round(kRoundBytes, 0);
  for (const auto& [at, value] : bytes) round[static_cast<std::size_t>(at)] = value;
  return round;
}
inline int cell_offset(int row, int column) { return 7 * (19 * row + column); }

// The speaker and timer events of a log, in order.
inline std::vector<std::string> sound_events(const std::vector<std::string>& log) {
  std::vector<std::string> events;
  for (const std::string& line : log) {
    if (line.starts_with("sound") || line.starts_with("delay") || line == "nosound") {
      events.push_back(line);
    }
  }
  return events;
}
inline std::vector<std::string> beeps(int count) {
  const std::vector<std::string> one{"sound 500", "delay 10", "sound 200", "delay 10", "nosound"};
  std::vector<std::string> all;
  for (int i = 0; i < count; ++i) all.insert(all.end(), one.begin(), one.end());
  return all;
}

// The block cursor of a field: the cell after `count` characters is white.
inline std::string cursor_at(const platform::Framebuffer& s, int field_x, int y, int count) {
  const int x = field_x + 8 * count;
  return e2e::region_is(s, x, y, x + 7, y + 7, 1);
}

// A text on a line of the message window: its glyph pixels are set and the
// rest of its cells black, except where the frame's bottom edge (y = 228)
// runs through the third line.
inline std::string window_text_at(const platform::Framebuffer& s, int x, int y,
                                  std::string_view text) {
  platform::Framebuffer expected = s;
  const int right = x + 8 * static_cast<int>(text.size()) - 1;
  expected.setfillstyle(platform::kSolidFill, 0);
  expected.bar(x, y, right, y + 7);
  if (y <= 228 && y + 7 >= 228) {
    expected.setfillstyle(platform::kSolidFill, 1);
    expected.bar(x, 228, right, 228);
  }
  expected.outtextxy(x, y, text);
  return e2e::same_region(s, expected, x, y, right, y + 7);
}

}  // namespace round_keys
