// End-to-end runs of the real editor in its headless mode: a key script in,
// the exit status, standard error, the screen and the platform log out.
#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "platform/console/framebuffer.h"

namespace e2e {

using Bytes = std::vector<std::uint8_t>;

// Key codes as the headless mode reads them: one byte per getch code.
inline constexpr char kEnter = '\r';
inline constexpr char kEsc = 27;
inline constexpr char kBackspace = 8;
std::string extended(int scan_code);  // "\0" followed by the scan code
std::string left_arrow();
std::string right_arrow();

// Test pictures whose every glyph is easy to tell apart: glyph k of back.fnt
// has row r = 0x11 * (k + 1) + r, item glyph k row r four bytes
// (k + 1, r, ~k, r ^ 0x5A), and the title a diagonal pattern. Glyph 0 of
// each table is all black, as the editors expect.
Bytes test_title();
Bytes test_back();
Bytes test_item();

// A fresh folder with picture files in it, removed at the end of the test.
class WorkDir {
 public:
  enum class Pictures { kTest, kBundled, kNone };
  explicit WorkDir(Pictures pictures = Pictures::kTest);
  ~WorkDir();
  WorkDir(const WorkDir&) = delete;
  WorkDir& operator=(const WorkDir&) = delete;

  const std::filesystem::path& path() const { return path_; }
  std::filesystem::path file(const std::string& name) const { return path_ / name; }
  void write(const std::string& name, const Bytes& bytes) const;
  Bytes read(const std::string& name) const;
  bool exists(const std::string& name) const;

 private:
  std::filesystem::path path_;
};

struct Run {
  int status = -1;
  std::string output_text;           // standard output
  std::string error_text;            // standard error
  platform::Framebuffer screen;      // the screen at exit
  std::vector<std::string> log;      // platform events
};

// Runs the editor in `dir` with `keys` on standard input. `env` adds or
// overrides environment variables.
Run run_editor(const WorkDir& dir, std::string_view keys,
               const std::map<std::string, std::string>& env = {});
// The same with command-line arguments.
Run run_editor_with(const WorkDir& dir, const std::vector<std::string>& arguments,
                    std::string_view keys, const std::map<std::string, std::string>& env = {});

// A run fed key by key, for tests that change the disk while the editor
// waits at a question.
class LiveRun {
 public:
  LiveRun(const WorkDir& dir, const std::map<std::string, std::string>& env = {},
          const std::vector<std::string>& arguments = {});
  ~LiveRun();
  LiveRun(const LiveRun&) = delete;
  LiveRun& operator=(const LiveRun&) = delete;

  void send(std::string_view keys);
  // Waits (up to a few seconds) until the log holds `count` lines equal to
  // `line`; false on a time-out.
  bool wait_for_log(const std::string& line, int count = 1);
  // Sends the editor a signal, as a desktop or a terminal would.
  void signal(int signal_number);
  // Closes the key stream and collects the run.
  Run finish();

 private:
  std::filesystem::path outputs_;
  int keys_fd_ = -1;
  int child_ = -1;
};

// The data folder the editor under test looks in after the current folder:
// share/roundedit beside the folder of its program.
std::string editor_data_folder();

// Keys that reach the quit question from the main menu and confirm it.
std::string quit_keys();

// Checks on a screen. Each returns an empty string on success, otherwise a
// description of the first difference (for EXPECT_EQ(..., "")).
std::string region_is(const platform::Framebuffer& s, int left, int top, int right, int bottom,
                      int colour);
// The rectangle holds the glyph exactly (every pixel, 0 bits included).
std::string glyph_at(const platform::Framebuffer& s, int x, int y, int width, int height,
                     const Bytes& table, int index);
// The text's pixels are set and the rest of its cells are black, as text
// written onto a cleared area shows.
std::string text_at(const platform::Framebuffer& s, int x, int y, std::string_view text);
// Pixels of the rectangle that differ between two screens.
std::string same_region(const platform::Framebuffer& a, const platform::Framebuffer& b, int left,
                        int top, int right, int bottom);

// Compares with tests/golden/NAME.pbm; on a mismatch writes NAME-actual.pbm
// beside it. With ROUNDEDIT_UPDATE_GOLDEN=1 the golden file is rewritten.
std::string matches_golden(const platform::Framebuffer& s, const std::string& name);

}  // namespace e2e
