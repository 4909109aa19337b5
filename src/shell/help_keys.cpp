#include "shell/help_keys.h"

#include "shell/help_page.h"
#include "platform/console/ignored_keys.h"
#include "platform/console/key_codes.h"
#include "platform/console/services.h"

namespace shell {
namespace {

namespace scan = platform::keys::scan;

bool take_help_key(int scan_code) {
  if (scan_code != scan::kF12 && !(scan_code == scan::kF1 && platform::reader_ignores_f1())) return false;
  ShowHelpPage();
  return true;
}

}  // namespace

// F1 is a key of every reader while the help keys are on: where it opens
// no help page, the file-name field types its scan code and a message ends
// on it.
HelpKeys::HelpKeys() {
  platform::set_extended_key_hook(take_help_key,
                                  platform::KeySet{}.extended(scan::kF1).extended(scan::kF12));
}

HelpKeys::~HelpKeys() {
  platform::set_extended_key_hook(nullptr);
  ForgetHelpPage();
}

}  // namespace shell
