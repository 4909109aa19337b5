// The display, keyboard, speaker, timer and BIOS services the rest of the
// program uses. Nothing outside src/platform sees how they are provided.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/console/backend.h"
#include "platform/console/framebuffer.h"
#include "platform/console/key_set.h"

namespace platform {

// Thrown to end the program with a status; main catches it.
struct ProgramExit {
  int status;
  std::string message;  // one line for standard error, or empty
};
// The key script of the headless mode ran out while a key was awaited.
struct InputEnded {};
// The user closed the window: the program ends as after a confirmed quit.
struct WindowClosed {};

// Installs the backend the services use and opens the event log named by
// ROUNDEDIT_LOG, if any. Resets the screen to black and the flags to off.
void install(std::unique_ptr<Backend> backend);
// Writes the screen to ROUNDEDIT_SCREEN, if set, and releases the backend.
void finish();

Framebuffer& screen();

// Graphics.
void initgraph();
void closegraph();
void setfillstyle(int pattern, int colour);
void setwritemode(int mode);
void bar(int left, int top, int right, int bottom);
void rectangle(int left, int top, int right, int bottom);
void outtextxy(int x, int y, std::string_view text);
std::size_t imagesize(int left, int top, int right, int bottom);
void getimage(int left, int top, int right, int bottom,
              std::span<std::uint8_t> block);
void putimage(int x, int y, std::span<const std::uint8_t> block, int op);

// Keyboard: one code per call, without echo; an extended key gives 0 and
// then its scan code. Pointer events that come meanwhile are dropped: the
// fields and questions read keys only.
int getch();
// The next key code or pointer event, for the places that take the mouse.
Input next_input();
// Extended keys that program logic takes for itself before any reader sees
// them. The hook gets the scan code of each extended key getch reads and
// returns true when it took the key: neither code then reaches the reader,
// and getch goes on waiting. Keys read while the hook runs bypass it. Any
// other extended key reaches its reader unchanged, its 0 first.
// `keys` are the extended keys the hook may take: they count as keys of
// every reader (ReaderKeys) while it is set.
using ExtendedKeyHook = bool (*)(int scan_code);
void set_extended_key_hook(ExtendedKeyHook hook, const KeySet& keys = {});

// The keys the reader that now waits acts on, held by the reader for as
// long as it reads; an inner reader's (a question inside an editor) stands
// until it ends, and after the last the keys of the last stay. A backend
// that shares the keyboard with others (the browser's page) leaves them
// every other key; before the first reader it takes every key. Not an
// operation of the original platform: nothing is logged.
class ReaderKeys {
 public:
  explicit ReaderKeys(const KeySet& keys);
  ~ReaderKeys();
  ReaderKeys(const ReaderKeys&) = delete;
  ReaderKeys& operator=(const ReaderKeys&) = delete;
  const KeySet& keys() const { return keys_; }

 private:
  KeySet keys_;
  ReaderKeys* outer_;
};
void set_numlock(bool on);
bool numlock();

// Speaker and time.
void sound(unsigned freq_hz);
void nosound();
void delay(unsigned delay_ms);

// Video BIOS: the way out to the 80 x 25 monochrome text mode.
void set_text_mode();

// The title of the editor's window ("roundedit" until set). Not an
// operation of the original platform: nothing is logged, and the headless
// mode has no title. Reaches the backend only when the text changes.
void set_window_title(std::string_view title);
// Whether a title set would be seen: false in the headless mode.
bool shows_window_title();

// A question in a native dialog, outside the picture (dialog.h). Not an
// operation of the original platform: nothing is logged.
DialogAnswer ask(const Dialog& dialog);

// While one lives, a field reads typed text (the file name): the backend may
// bring up a keyboard of its own. Not an operation of the original platform:
// nothing is logged.
class TextEntry {
 public:
  TextEntry();
  ~TextEntry();
  TextEntry(const TextEntry&) = delete;
  TextEntry& operator=(const TextEntry&) = delete;
};

// Whether a person is likely to read standard error.
bool stderr_is_terminal();

// The backend's message box (nothing in the headless mode); not logged.
void message_box(std::string_view text);

}  // namespace platform
