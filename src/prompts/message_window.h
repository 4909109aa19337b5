// The message window over the band y = 200.. of the screen, and the beep.
#pragma once

#include <cstdint>
#include <vector>

namespace prompts {

inline constexpr int kWindowTop = 200;

// The screen under the open window, as an image block; empty when closed.
extern std::vector<std::uint8_t> windowimg;

// Saves the band of n text lines, blackens it and frames it.
void OutWindow(int n);
// Puts the saved band back, pixel for pixel, and releases it.
void CloseWindow();
// The alert beep: two short falling tones.
void Sori();

}  // namespace prompts
