// The help page, in two pages over the whole 640 x 400 screen in the
// program's own font: the menu answers, the editor keys and what the item
// editor's questions mean; then every tile and item with its glyph and names.
#pragma once

#include <cstdint>
#include <vector>

namespace shell {

// The first page until a key is read (both codes of an extended key): 1 and
// 2 show that page and Space the other, any other key puts the screen back
// exactly as it was. The keys read are swallowed.
void ShowHelpPage();

// The two ends of ShowHelpPage: the first page over the screen, which is
// returned as an image block, and that block put back. A key script that
// ends while the page is open leaves the page as the last screen.
std::vector<std::uint8_t> OpenHelpPage();
void CloseHelpPage(const std::vector<std::uint8_t>& covered);

// Each page is drawn once, at its first showing, with the glyph tables then
// loaded, and copied onto the screen from then on; this drops those copies.
void ForgetHelpPage();

// Where the second page shows a glyph: its top-left corner.
struct GlyphPlace {
  int x;
  int y;
};
// Tile codes 0 to 9 and item codes 0 to 13.
GlyphPlace TileGlyphPlace(int code);
GlyphPlace ItemGlyphPlace(int code);

}  // namespace shell
