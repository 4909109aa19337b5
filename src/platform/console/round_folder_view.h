// What a host that shows the program's folder as pictures (the page's list
// of rounds) asks the program: a round file's picture as the round view
// draws it, and whether the main menu waits, when the host may load a
// round by the menu's own keys. The program installs the drawing and tells
// of the menu; until then the picture is black and the menu never waits.
#pragma once

#include <cstdint>
#include <span>

#include "platform/console/framebuffer.h"

namespace platform {

// Draws the round of a file's bytes on screen().
using RoundPainter = void (*)(std::span<const std::uint8_t> round_bytes);
void set_round_painter(RoundPainter painter);

// The whole screen as the painter leaves a black screen; the program's own
// screen, with its generation, is as it was before.
const Framebuffer& round_picture(std::span<const std::uint8_t> round_bytes);

void set_main_menu_waits(bool waits);
bool main_menu_waits();

}  // namespace platform
