/*
 * Runs the save and load dialogs and keeps the current file name they share. WriteBack and
 * ReadBack open the message window, let the user edit the name, hand it to the file layer, report
 * failures and close the window again. ReadStartRound loads without any dialog. Both load paths
 * end with a redraw of the round, after the window is closed if there was one.
 */
#include "round/save_load.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "platform/console/services.h"
#include "prompts/input_fields.h"
#include "prompts/message_window.h"
#include "round/file_layer.h"
#include "round/round_view.h"

namespace rounds {

std::array<char, prompts::kFileNameBytes> filename{};

namespace {

constexpr int kWindowLines = 4;
constexpr int kTextX = 8;
constexpr int kFirstLineY = 208;
constexpr int kLinePitch = 8;
constexpr int kNameFieldX = 152;
constexpr int kNameFieldLength = 20;
constexpr int kReplaceFieldX = 408;

constexpr const char* kDefaultName = "round.1";

// Offers the current name in the field; true when the user accepted a name,
// which then is the current name.
bool ask_file_name(const char* label) {
  platform::outtextxy(kTextX, kFirstLineY, label);
  // The user edits this copy, so a cancelled prompt leaves filename untouched.
  std::memcpy(prompts::inputfname.data(), filename.data(), prompts::kFileNameBytes);
  if (prompts::InputFileName(kNameFieldX, kFirstLineY, kNameFieldLength) == 0) return false;
  std::memcpy(filename.data(), prompts::inputfname.data(), prompts::kFileNameBytes);
  return true;
}

// Beep, the message on the given line, and one key read and discarded.
void report(int y, const char* message) {
  prompts::Sori();
  platform::outtextxy(kTextX, y, message);
  // Needs a name: an unnamed temporary would be destroyed before getch waits for its key.
  const platform::ReaderKeys reader_keys(platform::kAnyKey);
  platform::getch();
}

bool replace_confirmed(int y) {
  prompts::Sori();
  platform::outtextxy(kTextX, y, "Oh, It File already exists! Replace? (1.Yes 0.No)");
  // Any answer other than 1 counts as no.
  return prompts::InputNumber(kReplaceFieldX, y, 1) == 1;
}

void save_named_round() {
  int y = kFirstLineY;
  const std::string name(filename.data());
  if (file_layer::file_exists(name)) {
    y += kLinePitch;
    // Nothing is written on a refusal, but the name just accepted stays current for the next
    // command.
    if (!replace_confirmed(y)) return;
  }
  switch (file_layer::save_round(name)) {
    case file_layer::SaveResult::kSaved:
      break;
    case file_layer::SaveResult::kOpenError:
      // One line below the last text used: 216 after a plain save, 224 when the replace question
      // took 216.
      report(y + kLinePitch, "Oh,No! Open error!");
      break;
    case file_layer::SaveResult::kWriteError:
      report(y + kLinePitch, "Oh,No! Write error!");
      break;
  }
}

bool load_current_round() {
  return file_layer::load_round(filename.data()) == file_layer::LoadResult::kLoaded;
}

}  // namespace

void ResetFileName() {
  filename.fill('\0');
  std::strcpy(filename.data(), kDefaultName);
}

void WriteBack() {
  prompts::OutWindow(kWindowLines);
  if (ask_file_name("Write file name :")) save_named_round();
  prompts::CloseWindow();
}

void ReadBack() {
  prompts::OutWindow(kWindowLines);
  if (!ask_file_name("Read file name :")) {
    prompts::CloseWindow();
    return;
  }
  // report waits for a key, so the message can be read before the window closes.
  if (!load_current_round()) report(kFirstLineY + kLinePitch, "Oh,No! Open error!");
  prompts::CloseWindow();
  OutBackground();
}

void ReadStartRound(std::string_view name) {
  filename.fill('\0');
  // copy adds no terminator; the fill above supplies it, and the limit keeps the last byte zero by
  // cutting longer names.
  name.copy(filename.data(), std::min(name.size(), filename.size() - 1));
  load_current_round();
  OutBackground();
}

}  // namespace rounds
