// The program's outermost loop: start-up, the menus and shutdown.
#pragma once

namespace shell {

// Loads the pictures, draws the title, empties the round and runs the menus
// until the quit is confirmed; then blackens the screen and releases the
// picture buffers.
void Begin();

// The way out to text mode when a picture file cannot be read.
void SetText();

// The whole program on the installed platform backend: returns the exit
// status (0 after a confirmed quit, a closed window or an end signal with
// nothing unsaved, 1 for a missing picture, 2 for a lost display, 3 when a
// key script ran out, 5 or 6 when an end from outside found unsaved changes:
// see unsaved_changes.h).
int RunProgram();

}  // namespace shell
