// The page asks here, in its beforeunload handler, whether leaving would
// lose the round: the program's own unsaved-changes mark.
#include <emscripten.h>

#include "round/round_changes.h"

extern "C" EMSCRIPTEN_KEEPALIVE int roundedit_has_unsaved_changes() {
  return rounds::HasUnsavedChanges() ? 1 : 0;
}
