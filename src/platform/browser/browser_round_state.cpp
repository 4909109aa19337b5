// The page asks here about the round: in its beforeunload handler whether
// leaving would lose it (the program's own unsaved-changes mark), and at
// each wait for a key its bytes and name, which it keeps for a recovery
// while they are unsaved; for its list of rounds, a round file's picture
// and whether the main menu waits. The program installed the answers
// (files/unsaved_work.h, console/round_folder_view.h).
#include <emscripten.h>

#include <cstdint>
#include <string>
#include <vector>

#include "platform/console/round_folder_view.h"
#include "platform/files/unsaved_work.h"

extern "C" EMSCRIPTEN_KEEPALIVE int roundedit_has_unsaved_changes() {
  return platform::has_unsaved_work() ? 1 : 0;
}

// The round's file bytes, valid until the next call.
extern "C" EMSCRIPTEN_KEEPALIVE const std::uint8_t* roundedit_round_bytes() {
  static std::vector<std::uint8_t> bytes;
  bytes = platform::unsaved_work_bytes();
  return bytes.data();
}

// The name the file menu offers: the round's own.
extern "C" EMSCRIPTEN_KEEPALIVE const char* roundedit_round_name() {
  static std::string name;
  name = platform::unsaved_work_name();
  return name.c_str();
}

// For the page's list of rounds: the screen after the round view drew the
// round of a file's bytes, one bit a pixel, valid until the next call, and
// whether the main menu waits.
extern "C" EMSCRIPTEN_KEEPALIVE const std::uint8_t* roundedit_round_picture(const std::uint8_t* bytes, int length) {
  return platform::round_picture({bytes, static_cast<std::size_t>(length)}).bits().data();
}

extern "C" EMSCRIPTEN_KEEPALIVE int roundedit_main_menu_waits() { return platform::main_menu_waits() ? 1 : 0; }
