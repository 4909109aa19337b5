// Every way the program ends, as its exit status: the command line's help,
// the user's guide and the man page list the same.
#pragma once

namespace shell {

enum ExitStatus : int {
  kExitQuit = 0,            // the confirmed quit, or the window closed
  kExitPictureMissing = 1,  // a picture file is missing, empty or not a regular file
  kExitNoDisplay = 2,       // no display, or the connection to it was lost
  kExitKeysEnded = 3,       // the headless mode's key script ran out
  kExitOutOfMemory = 4,
  kExitRoundUnreadable = 5, // the ROUND of the command line cannot be read
  kExitUsage = 6,           // the command line is not understood
  // A signal or a lost display found unsaved changes: the round was kept
  // in a recovery file, or no folder took it.
  kExitRoundRecovered = 7,
  kExitRoundNotRecovered = 8,
};

}  // namespace shell
