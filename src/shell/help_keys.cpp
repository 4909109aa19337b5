#include "shell/help_keys.h"

#include "shell/help_page.h"
#include "platform/console/ignored_keys.h"
#include "platform/console/key_codes.h"
#include "platform/console/services.h"

namespace shell {
namespace {

bool take_help_key(int scan_code) {
  namespace scan = platform::keys::scan;
  if (scan_code != scan::kF12 && !(scan_code == scan::kF1 && platform::reader_ignores_f1())) return false;
  ShowHelpPage();
  return true;
}

}  // namespace

HelpKeys::HelpKeys() { platform::set_extended_key_hook(take_help_key); }

HelpKeys::~HelpKeys() {
  platform::set_extended_key_hook(nullptr);
  ForgetHelpPage();
}

}  // namespace shell
