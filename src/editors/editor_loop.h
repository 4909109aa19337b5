// The key loop both editors share: moves with wrap-around, slot choice,
// placement, deletion and leaving, around the cursor frame; the region keys
// and the mouse besides.
#pragma once

#include "editors/editor_kind.h"

namespace editors {

// Runs the editor from set-up until Enter.
void RunEditor(const EditorKind& kind);

// Nothing copied: a run of the program starts so, also when it is not the
// first one in its process (the fuzz target and the tests run many).
void ForgetClipboard();

}  // namespace editors
