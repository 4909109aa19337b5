// The program's outermost loop: start-up, the menus and shutdown.
#pragma once

#include <optional>
#include <string>

#include "shell/exit_status.h"

namespace shell {

// What the command line chose; the defaults are the original's start.
struct StartOptions {
  std::optional<std::string> round;  // opened at start as the load command opens a name
  std::string pictures_folder;       // the only folder for the pictures; empty: the usual search
  std::optional<std::string> record;  // the new file the session is recorded into
  std::optional<std::string> replay;  // the recording whose inputs the program reads
  // The replay's rounds in the working folder (--replay-here), not in a new
  // folder of its own.
  bool replay_here = false;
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
