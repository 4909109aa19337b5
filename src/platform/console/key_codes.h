// The codes the console hands the program for a key, as a DOS console's
// getch returns them: a character key as its character code, an extended
// key as two codes, 0 and then the PC scan code. Both key tables (the
// window's and the browser's) and every reader name their codes here.
#pragma once

namespace platform::keys {

// Character codes. Ctrl with a letter gives 1 (Ctrl+A) to 26 (Ctrl+Z).
inline constexpr int kCtrlA = 1;
inline constexpr int kCtrlC = 3;
inline constexpr int kCtrlF = 6;
inline constexpr int kBackspace = 8;
inline constexpr int kTab = 9;
inline constexpr int kCtrlK = 11;
inline constexpr int kEnter = 13;
inline constexpr int kCtrlR = 18;
inline constexpr int kCtrlV = 22;
inline constexpr int kCtrlX = 24;
inline constexpr int kCtrlY = 25;
inline constexpr int kCtrlZ = 26;
inline constexpr int kEscape = 27;

// The first code of an extended key.
inline constexpr int kExtendedPrefix = 0;

// Scan codes: the second code of an extended key.
namespace scan {
inline constexpr int kF1 = 59;
inline constexpr int kF2 = 60;
inline constexpr int kF3 = 61;
inline constexpr int kF4 = 62;
inline constexpr int kF5 = 63;
inline constexpr int kF6 = 64;
inline constexpr int kF7 = 65;
inline constexpr int kF8 = 66;
inline constexpr int kF9 = 67;
inline constexpr int kF10 = 68;
inline constexpr int kHome = 71;
inline constexpr int kUp = 72;
inline constexpr int kPageUp = 73;
inline constexpr int kLeft = 75;
inline constexpr int kRight = 77;
inline constexpr int kEnd = 79;
inline constexpr int kDown = 80;
inline constexpr int kPageDown = 81;
inline constexpr int kInsert = 82;
inline constexpr int kDelete = 83;
inline constexpr int kF12 = 134;
}  // namespace scan

// A key table's entry: a character code, or with this bit set an extended
// key, its scan code in the low byte.
inline constexpr int kExtendedKey = 0x100;
constexpr int extended(int scan_code) { return kExtendedKey | scan_code; }

}  // namespace platform::keys
