// The page asks here, in its beforeunload handler, whether leaving would
// lose the round: the check the program installed, its unsaved-changes mark.
#include <emscripten.h>

#include "platform/console/end_requests.h"

extern "C" EMSCRIPTEN_KEEPALIVE int roundedit_has_unsaved_changes() {
  return platform::holds_unsaved_work() ? 1 : 0;
}
