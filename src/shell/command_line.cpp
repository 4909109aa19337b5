#include "shell/command_line.h"

#include <array>
#include <cerrno>
#include <cstring>
#include <filesystem>

#include "platform/files/file.h"
#include "platform/files/quoted_name.h"
#include "platform/files/file_target.h"
#include "prompts/input_fields.h"
#include "round/save_load.h"
#include "shell/picture_folders.h"

namespace shell {
namespace {

struct StatusMeaning {
  int status;
  const char* meaning;
};

constexpr std::array<StatusMeaning, 9> kStatusMeanings{{
    {kExitQuit, "the quit was confirmed, the window closed, or a signal came with nothing unsaved"},
    {kExitPictureMissing, "a picture file is missing, empty or not a regular file"},
    {kExitNoDisplay, "no display can be opened, or the connection to it was lost"},
    {kExitKeysEnded, "the key script of the headless mode ended"},
    {kExitOutOfMemory, "out of memory"},
    {kExitRoundUnreadable, "ROUND cannot be opened (a folder, not a regular file, no permission)"},
    {kExitUsage, "the command line is not understood"},
    {kExitRoundRecovered, "a signal or a lost display found unsaved changes: kept in a recovery file"},
    {kExitRoundNotRecovered, "as 7, but no folder took the recovery file"},
}};

constexpr std::string_view kPicturesOption = "--pictures";

std::string data_folder_text() {
  const std::filesystem::path data = InstalledDataFolder();
  return data.empty() ? "the data folder installed with the program" : data.string();
}

EarlyExit usage_error(const std::string& line) {
  return {kExitUsage, "", "roundedit: " + line + "\n" + UsageText()};
}

EarlyExit unreadable(const std::string& round, const std::string& why) {
  return {kExitRoundUnreadable, "", "roundedit: cannot open the round " + platform::quoted_name(round) + ": " + why + "\n"};
}

// A round that is not there yet is saved later into its folder: that folder
// must be there now.
std::optional<EarlyExit> check_new_round(const std::string& round) {
  const std::filesystem::path folder = std::filesystem::path(round).parent_path();
  const std::string folder_name = folder.empty() ? "." : folder.string();
  if (platform::inspect_target(folder_name).kind == platform::TargetKind::kFolder) return std::nullopt;
  return unreadable(round, "there is no folder " + platform::quoted_name(folder.string()));
}

}  // namespace

std::string UsageText() {
  std::string text =
      "Usage: roundedit [OPTIONS] [ROUND]\n"
      "Edits a round (7 rows by 19 columns) of a 2-D platform game on a 640 x 400\n"
      "two-colour screen, from the numeric keypad.\n"
      "\n"
      "  ROUND           open this round file at start, as the load command does;\n"
      "                  a name that is not there yet starts the empty round under it\n"
      "  --pictures DIR  read the picture files title, back.fnt and item.fnt from DIR\n"
      "  -h, --help      print this help and exit\n"
      "  --version       print the version and exit\n"
      "\n"
      "Without --pictures each picture file is read from the current folder when it\n"
      "is there, otherwise from " + data_folder_text() + ".\n"
      "ROUNDEDIT_VIDEO=headless runs without a window, the keys on standard input.\n"
      "\n"
      "Exit status:\n";
  for (const StatusMeaning& entry : kStatusMeanings) {
    text += "  " + std::to_string(entry.status) + "  " + entry.meaning + "\n";
  }
  return text;
}

std::variant<StartOptions, EarlyExit> ParseCommandLine(std::span<const std::string_view> arguments) {
  StartOptions options;
  bool options_ended = false;
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    const std::string_view argument = arguments[i];
    const bool is_option = !options_ended && argument.size() > 1 && argument.front() == '-';
    if (!is_option) {
      if (options.round) {
        return usage_error("one ROUND at most: " + platform::quoted_name(*options.round) + " and " +
                           platform::quoted_name(argument) + " were given");
      }
      options.round = std::string(argument);
    } else if (argument == "--") {
      options_ended = true;
    } else if (argument == "-h" || argument == "--help") {
      return EarlyExit{kExitQuit, UsageText(), ""};
    } else if (argument == "--version") {
      return EarlyExit{kExitQuit, "roundedit " ROUNDEDIT_VERSION "\n", ""};
    } else if (argument == kPicturesOption || argument.starts_with("--pictures=")) {
      const bool joined = argument != kPicturesOption;
      if (!joined && i + 1 == arguments.size()) return usage_error("--pictures needs a folder");
      const std::string_view folder =
          joined ? argument.substr(kPicturesOption.size() + 1) : arguments[++i];
      if (folder.empty()) return usage_error("--pictures needs a folder");
      options.pictures_folder = std::string(folder);
    } else {
      return usage_error("unknown option " + platform::quoted_name(argument));
    }
  }
  return options;
}

std::optional<EarlyExit> CheckStartRound(const std::string& round) {
  if (round.empty()) return EarlyExit{kExitRoundUnreadable, "", "roundedit: the ROUND name is empty\n"};
  if (round.size() >= prompts::kFileNameBytes) {
    return unreadable(round, "the name is longer than " +
                                 std::to_string(prompts::kFileNameBytes - 1) + " characters");
  }
  const platform::FileTarget target = platform::inspect_target(round);
  switch (target.kind) {
    case platform::TargetKind::kMissing:
      return check_new_round(round);
    case platform::TargetKind::kFolder:
      return unreadable(round, "it is a folder");
    case platform::TargetKind::kSpecial:
      return unreadable(round, "it is not a regular file");
    case platform::TargetKind::kLinkLoop:
      return unreadable(round, std::strerror(ELOOP));
    case platform::TargetKind::kUnreachable:
      return unreadable(round, std::strerror(target.error_number));
    case platform::TargetKind::kRegular:
      break;
  }
  if (!platform::File::open_to_read(round)) return unreadable(round, std::strerror(errno));
  return std::nullopt;
}

}  // namespace shell
