// The keys that open the help page: F12 wherever a key is awaited, F1 where
// the waiting reader ignores it. Neither key did anything in the original,
// so the page changes no original key's effect.
#pragma once

namespace shell {

// While one exists, the help keys open the help page. The program holds one
// from the moment its glyph tables are loaded.
class HelpKeys {
 public:
  HelpKeys();
  ~HelpKeys();
  HelpKeys(const HelpKeys&) = delete;
  HelpKeys& operator=(const HelpKeys&) = delete;
};

}  // namespace shell
