#include "shell/shell.h"

#include <array>
#include <cstdio>
#include <new>
#include <string>
#include <vector>

#include "editors/background_editor.h"
#include "editors/item_editor.h"
#include "editors/editor_loop.h"
#include "editors/editor_title.h"
#include "shell/help_keys.h"
#include "pictures/pictures.h"
#include "platform/files/file_target.h"
#include "platform/files/quoted_name.h"
#include "platform/console/round_folder_view.h"
#include "platform/console/services.h"
#include "prompts/input_fields.h"
#include "round/grid.h"
#include "round/round_changes.h"
#include "round/round_file.h"
#include "round/round_view.h"
#include "round/save_load.h"
#include "shell/menu_pointer.h"
#include "shell/menu_prompts.h"
#include "shell/picture_folders.h"
#include "shell/unsaved_changes.h"

namespace shell {
namespace {

enum class Menu { kMain, kFile, kEdit, kQuit, kShutdown };

// One state of the menu line: its prompt, the state each answer leads to,
// and the commands answers 1 and 2 run before that.
struct MenuState {
  const char* prompt;
  editors::TitlePlace title_place;
  std::array<Menu, 10> next;
  void (*on_answer_1)();
  void (*on_answer_2)();
};

constexpr std::array<Menu, 10> answers(Menu on0, Menu on1, Menu on2, Menu others) {
  return {on0, on1, on2, others, others, others, others, others, others, others};
}

constexpr std::array<MenuState, 4> kMenus{{
    {kMainPrompt, editors::TitlePlace::kMainMenu, answers(Menu::kQuit, Menu::kFile, Menu::kEdit, Menu::kMain), nullptr,
     nullptr},
    {kFilePrompt, editors::TitlePlace::kFileMenu,
     answers(Menu::kMain, Menu::kFile, Menu::kFile, Menu::kFile), rounds::ReadBack, rounds::WriteBack},
    {kEditPrompt, editors::TitlePlace::kEditMenu, answers(Menu::kMain, Menu::kEdit, Menu::kEdit, Menu::kEdit),
     editors::EditBack, editors::EditItem},
    {kQuitPrompt, editors::TitlePlace::kQuitQuestion, answers(Menu::kShutdown, Menu::kMain, Menu::kQuit, Menu::kQuit),
     nullptr, nullptr},
}};

// The menu line spans the round's columns, one text line and a pixel row.
constexpr int kMenuLeft = rounds::kAreaLeft;
constexpr int kMenuTop = 5;
constexpr int kMenuRight = rounds::kAreaRight;
constexpr int kMenuBottom = 13;

int ask(const char* prompt, editors::TitlePlace title_place) {
  platform::setfillstyle(platform::kSolidFill, 0);
  platform::bar(kMenuLeft, kMenuTop, kMenuRight, kMenuBottom);
  platform::outtextxy(kMenuLeft, kMenuTop, prompt);
  editors::ShowMenuTitle(title_place);
  const int field_x = kMenuLeft + 8 * static_cast<int>(std::string(prompt).size()) + 8;
  return prompts::InputNumber(field_x, kMenuTop, 1, [prompt](const platform::Pointer& pointer) {
    return answer_pressed(prompt, kMenuLeft, kMenuTop, pointer);
  });
}

void RunMenus() {
  for (Menu state = Menu::kMain; state != Menu::kShutdown;) {
    const MenuState& menu = kMenus[static_cast<int>(state)];
    platform::set_main_menu_waits(state == Menu::kMain);
    const int answer = ask(menu.prompt, menu.title_place);
    platform::set_main_menu_waits(false);
    if (answer == 1 && menu.on_answer_1) menu.on_answer_1();
    if (answer == 2 && menu.on_answer_2) menu.on_answer_2();
    state = menu.next[answer];
  }
}

// Named on standard error every time, and in a message box where no
// terminal shows standard error (a start from a desktop launcher), there
// with a folder a line so that the box stays narrow.
[[noreturn]] void picture_missing(const PictureFolders& folders, const std::string& name,
                                  const std::string& why) {
  SetText();
  const std::string file = "the picture file " + platform::quoted_name(name);
  if (!platform::stderr_is_terminal()) {
    platform::message_box("roundedit cannot read " + file + ": " + why + ".\n\nLooked in:\n" +
                          folders.looked_in(name, "\n"));
  }
  throw platform::ProgramExit{kExitPictureMissing, "roundedit: cannot read " + file + ": " + why +
                                                       " (looked in " + folders.looked_in(name, ", ") +
                                                       ")"};
}

// What the picture file that could not be read is, in the words of the
// message: a folder, FIFO, device or loop of links is named as such.
std::string why_unread(const std::string& path) {
  const platform::FileTarget target = platform::inspect_target(path);
  switch (target.kind) {
    case platform::TargetKind::kFolder:
      return "it is a folder, not a regular file";
    case platform::TargetKind::kSpecial:
      return std::string("it is ") + target.special_kind + ", not a regular file";
    case platform::TargetKind::kLinkLoop:
      return "it is a loop of links, not a regular file";
    default:
      return "it is missing or empty";
  }
}

std::vector<std::uint8_t> load_or_exit(const PictureFolders& folders, const std::string& name,
                                       std::size_t limit) {
  const std::string path = folders.path_of(name);
  auto picture = pictures::LoadPicture(path.c_str(), limit);
  if (!picture) picture_missing(folders, name, why_unread(path));
  return std::move(*picture);
}

// What the confirmed quit leaves: a black screen and no picture buffers.
void Shutdown() {
  platform::setfillstyle(platform::kSolidFill, 0);
  platform::bar(0, 0, platform::kScreenWidth - 1, platform::kScreenHeight - 1);
  pictures::backimg = {};
  pictures::itemimg = {};
}

void EndGraphics() {
  platform::set_numlock(false);
  platform::closegraph();
}

// A signal or the loss of the window or the display: the round is kept
// first when it has unsaved changes; then the program ends as after the
// confirmed quit, unless the display is gone with nothing left to shut.
int EndFromOutside(const platform::ForcedEnd& end) {
  if (!end.message.empty()) std::fprintf(stderr, "%s\n", end.message.c_str());
  const bool display_usable = platform::display_usable(end.cause);
  const int status = KeepUnsavedRound(display_usable ? kExitQuit : kExitNoDisplay);
  if (display_usable) {
    Shutdown();
    EndGraphics();
  }
  return status;
}

// Begin and the end of the graphics; the exit status.
int RunEditor(const StartOptions& options) {
  try {
    Begin(options);
  } catch (const platform::WindowClosed&) {
    Shutdown();
  } catch (const platform::ForcedEnd& end) {
    return EndFromOutside(end);
  }
  EndGraphics();
  return kExitQuit;
}

}  // namespace

void SetText() { platform::set_text_mode(); }

void Begin(const StartOptions& options) {
  const PictureFolders folders(options.pictures_folder);
  {
    const std::vector<std::uint8_t> title = load_or_exit(folders, "title", pictures::kTitleBytes);
    pictures::PutFonts(0, 0, 640, 400, 0, title);
  }
  pictures::backimg = load_or_exit(folders, "back.fnt", pictures::kBackBytes);
  pictures::itemimg = load_or_exit(folders, "item.fnt", pictures::kItemBytes);
  rounds::ClearRound();
  rounds::MarkRoundReplaced();
  if (options.round) rounds::ReadStartRound(*options.round);
  const HelpKeys help_keys;  // the page shows the glyphs just loaded
  RunMenus();
  Shutdown();
}

int RunProgram(const StartOptions& options) {
  int status = kExitQuit;
  std::string message;
  try {
    rounds::ResetFileName();
    editors::ForgetTitle();
    editors::ForgetClipboard();
    platform::watch_end_signals();
    GuardUnsavedChanges();
    platform::set_round_painter(rounds::DrawRoundFile);
    platform::initgraph();
    platform::set_numlock(true);
    status = RunEditor(options);
  } catch (const platform::ProgramExit& exit) {
    status = exit.status;
    message = exit.message;
  } catch (const platform::InputEnded&) {
    status = kExitKeysEnded;
    message = "roundedit: key script ended";
  } catch (const std::bad_alloc&) {
    status = kExitOutOfMemory;
    message = "roundedit: out of memory";
  }
  platform::finish();
  if (!message.empty()) std::fprintf(stderr, "%s\n", message.c_str());
  return status;
}

}  // namespace shell
