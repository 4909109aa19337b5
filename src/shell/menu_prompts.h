// The prompts of the menu line, shared by the menus and the help page.
#pragma once

namespace shell {

inline constexpr const char kMainPrompt[] = "1.file 2.edit 0.quit";
inline constexpr const char kFilePrompt[] = "1.load background 2.save background 0.quit";
inline constexpr const char kEditPrompt[] = "1.background 2.item 0.quit";
inline constexpr const char kQuitPrompt[] = "Are you sure? 0.Yes 1.No";

}  // namespace shell
