#include "shell/unsaved_changes.h"

#include <array>
#include <cstdio>
#include <string>
#include <vector>

#include "platform/files/quoted_name.h"
#include "platform/files/recovery_copy.h"
#include "platform/files/unsaved_work.h"
#include "platform/console/services.h"
#include "round/file_layer.h"
#include "round/round_changes.h"
#include "round/round_file.h"
#include "round/save_load.h"

namespace shell {
namespace {

using Key = platform::DialogButton::Key;

constexpr std::string_view kCloseTitle = "Unsaved changes";
constexpr std::string_view kSaveFailedTitle = "Not saved";

enum CloseButton : std::size_t { kSave, kQuitWithoutSaving, kCancel };
constexpr std::array<platform::DialogButton, 3> kCloseButtons{{
    {"Save", Key::kEnter},
    {"Quit without saving", Key::kNone},
    {"Cancel", Key::kEscape},
}};
constexpr std::array<platform::DialogButton, 1> kOkButton{{{"OK", Key::kEnter}}};

std::string current_name() { return rounds::filename.data(); }

std::vector<std::uint8_t> round_file_bytes() {
  const auto bytes = rounds::RoundBytes(rounds::rounddata);
  return {bytes.begin(), bytes.end()};
}

std::string close_question() {
  return "The round has changes that are not saved.\n\nSave them to " +
         platform::quoted_name(current_name()) + " before quitting?";
}

std::string save_failure(rounds::file_layer::SaveResult result) {
  const std::string why = result == rounds::file_layer::SaveResult::kOpenError
                              ? "cannot be opened for writing"
                              : "could not be written; it keeps what it held before";
  return "The round was not saved: " + platform::quoted_name(current_name()) + " " + why +
         ".\n\nThe editor goes on with the round as it is; save it under another name from "
         "the file menu.";
}

// The save of the file menu to the current name, without the replace
// question: the user asked for that very file.
bool SaveBeforeClose() {
  const auto result = rounds::file_layer::save_round(current_name());
  if (result == rounds::file_layer::SaveResult::kSaved) return true;
  const std::string text = save_failure(result);
  platform::ask({kSaveFailedTitle, text, kOkButton});
  return false;
}

}  // namespace

bool ConfirmClose() {
  if (!rounds::HasUnsavedChanges()) return true;
  const std::string text = close_question();
  const platform::DialogAnswer answer = platform::ask({kCloseTitle, text, kCloseButtons});
  if (!answer || *answer == kCancel) return false;  // no dialog: nothing is lost
  return *answer == kQuitWithoutSaving || SaveBeforeClose();
}

int KeepUnsavedRound(int status_if_saved) {
  if (!rounds::HasUnsavedChanges()) return status_if_saved;
  const auto bytes = rounds::RoundBytes(rounds::rounddata);
  const platform::RecoveryCopy copy =
      platform::keep_recovery_copy(bytes, current_name(), rounds::file_layer::confining_folder());
  if (copy.kept) {
    std::fprintf(stderr, "roundedit: the unsaved round is kept in %s\n",
                 platform::quoted_name(copy.path).c_str());
    return kExitRoundRecovered;
  }
  std::fprintf(stderr, "roundedit: the unsaved round could not be kept (%s)\n",
               copy.failure.c_str());
  return kExitRoundNotRecovered;
}

void GuardUnsavedChanges() {
  platform::set_close_handler(ConfirmClose);
  platform::set_unsaved_work({rounds::HasUnsavedChanges, round_file_bytes, current_name});
  platform::set_last_words([](platform::EndCause cause) {
    return KeepUnsavedRound(platform::display_usable(cause) ? kExitQuit : kExitNoDisplay);
  });
}

}  // namespace shell
