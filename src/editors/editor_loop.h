// The key loop both editors share: moves with wrap-around, slot choice,
// placement, deletion and leaving, around the cursor frame; the region keys
// and the mouse besides.
#pragma once

#include "editors/editor_kind.h"

namespace editors {

// Runs the editor from set-up until Enter.
void RunEditor(const EditorKind& kind);

}  // namespace editors
