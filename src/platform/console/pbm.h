// The screen as a binary PBM (P4) picture. Screen colour 1 (white) is PBM
// bit 0, so any viewer shows what the user saw.
#pragma once

#include <optional>
#include <string>

#include "platform/console/framebuffer.h"

namespace platform {

bool write_pbm(const std::string& path, const Framebuffer& screen);
// A 640 x 400 P4 file back into a framebuffer; nullopt for anything else.
std::optional<Framebuffer> read_pbm(const std::string& path);

}  // namespace platform
