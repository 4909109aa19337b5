// Any bytes as the three picture files: loaded with their limits, then the
// title, the round view and both palettes drawn with what was loaded.
#pragma once

#include <algorithm>
#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "scratch_folder.h"
#include "screen_oracle.h"
#include "editors/palette.h"
#include "pictures/pictures.h"
#include "platform/console/key_codes.h"
#include "platform/console/services.h"
#include "round/round_file.h"
#include "round/round_terms.h"
#include "round/round_view.h"

namespace fuzzcases {

struct PictureFiles {
  std::span<const std::uint8_t> title;
  std::span<const std::uint8_t> back;
  std::span<const std::uint8_t> item;
};

// Two 16-bit little-endian words choose the lengths of title and back.fnt;
// item.fnt gets the rest. Shorter inputs give empty files.
inline PictureFiles split_in_three(std::span<const std::uint8_t> input) {
  if (input.size() < 4) return {};
  const std::span<const std::uint8_t> rest = input.subspan(4);
  const std::size_t title = (input[0] | input[1] << 8) % (rest.size() + 1);
  const std::size_t back = (input[2] | input[3] << 8) % (rest.size() - title + 1);
  return {rest.first(title), rest.subspan(title, back), rest.subspan(title + back)};
}

inline std::string check_loaded(const char* name, std::span<const std::uint8_t> file, std::size_t limit,
                                const std::optional<Bytes>& loaded) {
  const std::string what = std::string("LoadPicture(\"") + name + "\"): ";
  if (file.empty()) return loaded ? what + "an empty file counts as loaded" : "";
  if (!loaded) return what + "a file of " + std::to_string(file.size()) + " bytes is refused";
  if (loaded->size() != limit) return what + "the buffer is not " + std::to_string(limit) + " bytes";
  const std::size_t held = std::min(file.size(), limit);
  if (!std::equal(file.begin(), file.begin() + static_cast<std::ptrdiff_t>(held), loaded->begin())) {
    return what + "the buffer differs from the file";
  }
  if (std::any_of(loaded->begin() + static_cast<std::ptrdiff_t>(held), loaded->end(), [](auto b) { return b != 0; })) {
    return what + "the rest of the buffer is not black";
  }
  return "";
}

// Every cell code once over the two rounds: back and item 0..132, then
// 133..255 and 0..9 again, which puts ladders and walls in rows 0 and 6.
inline rounds::RoundData all_codes_round(int half) {
  rounds::RoundData round{};
  for (int k = 0; k < rounds::kRows * rounds::kColumns; ++k) {
    rounds::RoundCell& cell = round[k / rounds::kColumns][k % rounds::kColumns];
    const auto code = static_cast<std::uint8_t>(k + 133 * half);
    cell = {code, code, code, code, code, code, code};
  }
  return round;
}

inline std::string check_title(std::span<const std::uint8_t> table) {
  Framebuffer expected = platform::screen();
  pictures::PutFonts(0, 0, 640, 400, 0, table);
  paint_glyph(expected, 0, 0, 640, 400, 0, table);
  const std::string difference = first_difference(platform::screen(), expected);
  return difference.empty() ? "" : "the title: " + difference;
}

inline std::string check_views(const GlyphTables& tables) {
  pictures::backimg.assign(tables.back.begin(), tables.back.end());
  pictures::itemimg.assign(tables.item.begin(), tables.item.end());
  for (int half = 0; half < 2; ++half) {
    rounds::rounddata = all_codes_round(half);
    Framebuffer expected = platform::screen();
    rounds::OutBackground();
    paint_round_view(expected, rounds::rounddata, tables);
    const std::string difference = first_difference(platform::screen(), expected);
    if (!difference.empty()) return "OutBackground: " + difference;
  }
  return "";
}

// The palette as an editor draws it, then one slot marked, moved with the
// left arrow (onto slot 13) and restored.
inline std::string check_palette(std::span<const std::uint8_t> table, int glyphs, int height) {
  Framebuffer expected = platform::screen();
  editors::PaletteStrip strip;
  strip.OutPalette(table, glyphs, height);
  paint_palette(expected, table, glyphs, height);
  const std::string what = "the palette of " + std::to_string(glyphs) + " glyphs: ";
  if (std::string d = first_difference(platform::screen(), expected); !d.empty()) return what + d;
  strip.MarkSlot();
  strip.ChooseSlot(platform::keys::scan::kLeft);
  Framebuffer marked = expected;
  invert_slot(marked, editors::kSlots - 1);
  if (std::string d = first_difference(platform::screen(), marked); !d.empty()) return what + "slot 13 marked: " + d;
  strip.RestoreSlot();
  if (std::string d = first_difference(platform::screen(), expected); !d.empty()) return what + "restored: " + d;
  return "";
}

inline std::string check_drawing(std::span<const std::uint8_t> title, const GlyphTables& tables) {
  if (std::string fault = check_title(title); !fault.empty()) return fault;
  if (std::string fault = check_views(tables); !fault.empty()) return fault;
  if (std::string fault = check_palette(tables.back, 10, pictures::kTileHeight); !fault.empty()) return fault;
  return check_palette(tables.item, rounds::kItemCodes, pictures::kItemHeight);
}

inline ScratchFolder& pictures_folder() {
  static ScratchFolder folder("fuzz-pictures");
  return folder;
}

inline std::span<const std::uint8_t> loaded_or_none(const std::optional<Bytes>& loaded) {
  return loaded ? std::span<const std::uint8_t>(*loaded) : std::span<const std::uint8_t>();
}

// Empty when every check holds, else what broke. The drawing runs twice:
// with the buffers the loads give, and with the bare file bytes as tables
// (shorter or longer than the buffers) to reach the ends of every table.
inline std::string pictures_case(std::span<const std::uint8_t> input) {
  const PictureFiles files = split_in_three(input);
  const std::filesystem::path& folder = pictures_folder().path();
  write_file(folder / "title", files.title);
  write_file(folder / "back.fnt", files.back);
  write_file(folder / "item.fnt", files.item);
  const auto title = pictures::LoadPicture((folder / "title").c_str(), pictures::kTitleBytes);
  const auto back = pictures::LoadPicture((folder / "back.fnt").c_str(), pictures::kBackBytes);
  const auto item = pictures::LoadPicture((folder / "item.fnt").c_str(), pictures::kItemBytes);
  for (const std::string& fault : {check_loaded("title", files.title, pictures::kTitleBytes, title),
                                   check_loaded("back.fnt", files.back, pictures::kBackBytes, back),
                                   check_loaded("item.fnt", files.item, pictures::kItemBytes, item)}) {
    if (!fault.empty()) return fault;
  }
  if (std::string fault = check_drawing(loaded_or_none(title), {loaded_or_none(back), loaded_or_none(item)});
      !fault.empty()) {
    return fault;
  }
  const std::string fault = check_drawing(files.title, {files.back, files.item});
  return fault.empty() ? "" : "bare file bytes: " + fault;
}

}  // namespace fuzzcases
