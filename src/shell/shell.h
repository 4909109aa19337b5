// The program's outermost loop: start-up, the menus and shutdown.
#pragma once

#include <optional>
#include <string>

namespace shell {

// Every way the program ends, as its exit status.
enum ExitStatus : int {
  kExitQuit = 0,            // the confirmed quit, or the window closed
  kExitPictureMissing = 1,  // a picture file is missing or empty
  kExitNoDisplay = 2,       // no display, or the connection to it was lost
  kExitKeysEnded = 3,       // the headless mode's key script ran out
  kExitOutOfMemory = 4,
  kExitRoundUnreadable = 5, // the ROUND of the command line cannot be read
  kExitUsage = 6,           // the command line is not understood
};

// What the command line chose; the defaults are the original's start.
struct StartOptions {
  std::optional<std::string> round;  // opened at start as the load command opens a name
  std::string pictures_folder;       // the only folder for the pictures; empty: the usual search
};

// Loads the pictures, draws the title, empties the round (and opens the
// start round, if any) and runs the menus until the quit is confirmed; then
// blackens the screen and releases the picture buffers.
void Begin(const StartOptions& options = {});

// The way out to text mode when a picture file cannot be read.
void SetText();

// The whole program on the installed platform backend: returns the exit
// status.
int RunProgram(const StartOptions& options = {});

}  // namespace shell
