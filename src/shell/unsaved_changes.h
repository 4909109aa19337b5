// What becomes of a round with unsaved changes when the program is asked to
// end other than by the confirmed quit: the close button asks whether to
// save it; a signal or a lost display keeps it in a recovery file.
#pragma once

#include "platform/console/end_requests.h"
#include "shell/exit_status.h"

namespace shell {


// Installs the close question, the unsaved work a host may ask about and the
// last words with the platform.
void GuardUnsavedChanges();

// The close question: true when the program may end (nothing unsaved, the
// round saved, or the user chose to quit without saving).
bool ConfirmClose();

// With unsaved changes, writes the round to a recovery file and names it on
// standard error: kExitRoundRecovered, or kExitRoundNotRecovered when no
// folder took it. Without unsaved changes nothing happens and the result is
// `status_if_saved`.
int KeepUnsavedRound(int status_if_saved);

}  // namespace shell
