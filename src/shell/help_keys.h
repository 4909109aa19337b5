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

// Declared by a reader that ignores F1 (the number fields, the editors'
// loops) for as long as it reads: F1 then opens the help page too. The
// file-name field types F1's scan code as ';' and the message that awaits
// any key ends on it, so neither declares one.
class F1OpensHelp {
 public:
  F1OpensHelp();
  ~F1OpensHelp();
  F1OpensHelp(const F1OpensHelp&) = delete;
  F1OpensHelp& operator=(const F1OpensHelp&) = delete;

 private:
  bool outer_;
};

}  // namespace shell
