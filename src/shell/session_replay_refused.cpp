// The browser build's --replay: its page records sessions and never
// replays one, so a replay is refused with a pointer to the native editor.
#include "shell/session_replay.h"

namespace shell {

std::variant<Replay, EarlyExit> ReadReplay(const StartOptions&) {
  return EarlyExit{kExitUsage, "",
                   "roundedit: this build does not replay recordings; the native editor does "
                   "(roundedit --replay FILE)\n"};
}

}  // namespace shell
