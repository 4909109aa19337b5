// The info panel at the bottom right, where the editors name the cell.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

namespace editors {

inline constexpr int kPanelLeft = 456;
inline constexpr int kPanelTop = 372;
inline constexpr int kPanelRight = 632;
inline constexpr int kPanelBottom = 396;
inline constexpr int kPanelLine1 = 372;
inline constexpr int kPanelLine2 = 380;
inline constexpr int kPanelLine3 = 388;

// Every number shown in the panel is converted here just before drawing.
extern std::array<char, 8> numstr;

void ErasePanel();
// Erases the panel and writes the name on its first line. False for an
// empty name: the panel stays empty.
bool PanelName(std::string_view name);
void PanelText(int x, int y, std::string_view text);
// The value as unsigned decimal without leading zeros.
void PanelNumber(int x, int y, std::uint8_t value);

}  // namespace editors
