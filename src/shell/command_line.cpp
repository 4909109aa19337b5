#include "shell/command_line.h"

#include <array>
#include <cerrno>
#include <cstring>

#include "platform/files/file.h"
#include "platform/files/folder_names.h"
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
    {kExitRoundUnreadable, "ROUND, the recording or its new file cannot be opened"},
    {kExitUsage, "the command line is not understood"},
    {kExitRoundRecovered, "a signal or a lost display found unsaved changes: kept in a recovery file"},
    {kExitRoundNotRecovered, "as 7, but no folder took the recovery file"},
}};

constexpr std::string_view kPicturesOption = "--pictures";
constexpr std::string_view kRecordOption = "--record";
constexpr std::string_view kReplayOption = "--replay";
constexpr std::string_view kReplayHereOption = "--replay-here";

// The value of `option` at arguments[i], given as "--option VALUE" (i then
// steps over it) or "--option=VALUE": nullopt when arguments[i] is another
// argument, an empty value when there is none.
std::optional<std::optional<std::string>> option_value(std::span<const std::string_view> arguments,
                                                       std::size_t& i, std::string_view option) {
  const std::string_view argument = arguments[i];
  const bool joined = argument.starts_with(option) && argument.size() > option.size() &&
                      argument[option.size()] == '=';
  if (argument != option && !joined) return std::nullopt;
  if (!joined && i + 1 == arguments.size()) return std::optional<std::string>{};
  const std::string_view value = joined ? argument.substr(option.size() + 1) : arguments[++i];
  if (value.empty()) return std::optional<std::string>{};
  return std::optional<std::string>{std::string(value)};
}

std::string data_folder_text() {
  const std::string data = InstalledDataFolder();
  return data.empty() ? "the data folder installed with the program" : data;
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
  const std::string folder = platform::parent_folder(round);
  const std::string folder_name = folder.empty() ? "." : folder;
  if (platform::inspect_target(folder_name).kind == platform::TargetKind::kFolder) return std::nullopt;
  return unreadable(round, "there is no folder " + platform::quoted_name(folder));
}

}  // namespace

std::string UsageText() {
  std::string text =
      "Usage: roundedit [OPTIONS] [ROUND]\n"
      "       roundedit [--pictures DIR] --replay FILE | --replay-here FILE\n"
      "Edits a round (7 rows by 19 columns) of a 2-D platform game on a 640 x 400\n"
      "two-colour screen, from the numeric keypad.\n"
      "\n"
      "  ROUND           open this round file at start, as the load command does;\n"
      "                  a name that is not there yet starts the empty round under it\n"
      "  --pictures DIR  read the picture files title, back.fnt and item.fnt from DIR\n"
      "  --record FILE   write everything the session reads into the new file FILE,\n"
      "                  for a report that replays itself\n"
      "  --replay FILE   read the inputs of the recording FILE: headless at once, in\n"
      "                  the window at the recorded pace; says where the start differs.\n"
      "                  Its rounds are made, saved and loaded in a new folder of its\n"
      "                  own (under $TMPDIR, else /tmp), named at the end; only plain\n"
      "                  names (no '/', no '..') are saved or loaded\n"
      "  --replay-here FILE\n"
      "                  the same with the rounds in the current folder, for one's\n"
      "                  own recordings\n"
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
    } else if (const auto value = option_value(arguments, i, kPicturesOption)) {
      if (!*value) return usage_error("--pictures needs a folder");
      options.pictures_folder = **value;
    } else if (const auto value = option_value(arguments, i, kRecordOption)) {
      if (!*value) return usage_error("--record needs a file");
      options.record = **value;
    } else if (const auto value = option_value(arguments, i, kReplayOption)) {
      if (!*value) return usage_error("--replay needs a file");
      options.replay = **value;
    } else if (const auto value = option_value(arguments, i, kReplayHereOption)) {
      if (!*value) return usage_error("--replay-here needs a file");
      options.replay = **value;
      options.replay_here = true;
    } else {
      return usage_error("unknown option " + platform::quoted_name(argument));
    }
  }
  if (options.record && options.replay) return usage_error("--record and --replay exclude each other");
  if (options.replay && options.round) {
    return usage_error("--replay takes no ROUND: the recording names the one it started with");
  }
  return options;
}

std::optional<EarlyExit> CheckStartRound(const std::string& round, const std::string& path) {
  if (round.empty()) return EarlyExit{kExitRoundUnreadable, "", "roundedit: the ROUND name is empty\n"};
  if (round.size() >= prompts::kFileNameBytes) {
    return unreadable(round, "the name is longer than " +
                                 std::to_string(prompts::kFileNameBytes - 1) + " characters");
  }
  const platform::FileTarget target = platform::inspect_target(path);
  switch (target.kind) {
    case platform::TargetKind::kMissing:
      return check_new_round(path);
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
  if (!platform::File::open_to_read(path)) return unreadable(round, std::strerror(errno));
  return std::nullopt;
}

std::optional<EarlyExit> CheckStartRound(const std::string& round) { return CheckStartRound(round, round); }

}  // namespace shell
