// Pictures to look at: the title alone and mock-ups of the screen as the
// editors would show the bundled glyphs, written as PBM files.
#pragma once

#include <filesystem>

#include "platform/console/framebuffer.h"
#include "title_layout.h"

namespace make_pictures {

// Writes title.pbm, mockup-tiles.pbm (the title with the background
// palette) and mockup-round.pbm (a sample round with the item palette).
void write_previews(const std::filesystem::path& folder, const platform::Framebuffer& title,
                    const GlyphTables& glyphs);

}  // namespace make_pictures
