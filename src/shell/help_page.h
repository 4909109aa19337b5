// The help page: the menu answers, the editor keys, every tile and item
// with its glyph and names, and what the item editor's questions mean, over
// the whole 640 x 400 screen in the program's own font.
#pragma once

#include <cstdint>
#include <vector>

namespace shell {

// The page until any key is read (both codes of an extended key), then the
// screen exactly as it was. The keys read are swallowed.
void ShowHelpPage();

// The two halves of ShowHelpPage: the page over the screen, which is
// returned as an image block, and that block put back. A key script that
// ends while the page is open leaves the page as the last screen.
std::vector<std::uint8_t> OpenHelpPage();
void CloseHelpPage(const std::vector<std::uint8_t>& covered);

// The page is drawn once, at its first showing, with the glyph tables then
// loaded, and copied onto the screen from then on; this drops that copy.
void ForgetHelpPage();

// Where the page shows a glyph: its top-left corner.
struct GlyphPlace {
  int x;
  int y;
};
// Tile codes 0 to 9 and item codes 0 to 13.
GlyphPlace TileGlyphPlace(int code);
GlyphPlace ItemGlyphPlace(int code);

}  // namespace shell
