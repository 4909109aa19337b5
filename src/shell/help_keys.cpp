#include "shell/help_keys.h"

#include "shell/help_page.h"
#include "platform/console/services.h"

namespace help {
namespace {

bool f1_opens_help = false;

bool take_help_key(int scan_code) {
  if (scan_code != kF12ScanCode && !(scan_code == kF1ScanCode && f1_opens_help)) return false;
  ShowHelpPage();
  return true;
}

}  // namespace

HelpKeys::HelpKeys() { platform::set_extended_key_hook(take_help_key); }

HelpKeys::~HelpKeys() {
  platform::set_extended_key_hook(nullptr);
  ForgetHelpPage();
}

F1OpensHelp::F1OpensHelp() : outer_(f1_opens_help) { f1_opens_help = true; }

F1OpensHelp::~F1OpensHelp() { f1_opens_help = outer_; }

}  // namespace help
