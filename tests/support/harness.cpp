/*
 * Runs the editor as a child process on scripted keys and compares the screen it leaves with
 * expected pixels. A run gets a work folder as its current directory and a separate outputs folder
 * for stdout, stderr, log and screen; collect waits for the child, loads those files into a Run
 * and deletes the folder. Keys come either from a file written beforehand or, for LiveRun, through
 * a pipe that stays open until finish. The comparison helpers at the end return an empty string on
 * a match and otherwise describe the first pixel that differs.
 */
#include "support/harness.h"

#include <sys/wait.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <random>
#include <sstream>

#include "platform/console/font8x8.h"
#include "platform/console/pbm.h"

namespace e2e {
namespace fs = std::filesystem;

// The count constructor is needed for the leading NUL: built from the literal "\0", the string
// would be empty. The left arrow becomes the two bytes 0 and 75.
std::string extended(int scan_code) {
  return std::string(1, '\0') + static_cast<char>(scan_code);
}
std::string left_arrow() { return extended(75); }
std::string right_arrow() { return extended(77); }

// 400 rows of 80 bytes, one bit per pixel. The shift binds tighter than the bitwise or, so byte 80
// (row 1) is 0x81 >> 1 = 0x40, or-ed with (7 + 80) % 3 = 0, giving 0x40.
Bytes test_title() {
  Bytes title(32000);
  for (std::size_t i = 0; i < title.size(); ++i) {
    const std::size_t row = i / 80;
    title[i] = static_cast<std::uint8_t>(0x81 >> (row % 8) | (row * 7 + i) % 3);
  }
  return title;
}

// Ten glyphs of 8 rows by 4 bytes; the loop starts at 1, so glyph 0 stays blank. The largest
// value, at k = 9, r = 7, b = 3, is 170 + 10 = 180 and still fits a byte.
Bytes test_back() {
  Bytes back(320);
  for (int k = 1; k < 10; ++k) {
    for (int r = 0; r < 8; ++r) {
      for (int b = 0; b < 4; ++b) back[k * 32 + r * 4 + b] = static_cast<std::uint8_t>(0x11 * (k + 1) + r + b);
    }
  }
  return back;
}

// Fourteen glyphs of 32 rows by 4 bytes, glyph 0 again blank. The first byte of a row tells the
// glyph and the second the row, so a wrong index or a vertical shift changes the pixels.
Bytes test_item() {
  Bytes item(1792);
  for (int k = 1; k < 14; ++k) {
    for (int r = 0; r < 32; ++r) {
      std::uint8_t* row = &item[k * 128 + r * 4];
      row[0] = static_cast<std::uint8_t>(k + 1);
      row[1] = static_cast<std::uint8_t>(r);
      row[2] = static_cast<std::uint8_t>(~k);
      row[3] = static_cast<std::uint8_t>(r ^ 0x5A);
    }
  }
  return item;
}

namespace {

fs::path make_temp_dir(const char* stem) {
  std::string pattern = (fs::temp_directory_path() / (std::string(stem) + "XXXXXX")).string();
  // mkdtemp replaces the X's in place, hence the writable string; afterwards it holds the name of
  // the new folder.
  if (!::mkdtemp(pattern.data())) std::abort();
  return pattern;
}

void write_bytes(const fs::path& path, const Bytes& bytes) {
  std::ofstream out(path, std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// A file that can't be opened reads as empty, so a run that wrote no output still yields a Run.
Bytes read_bytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::vector<std::string> read_lines(const fs::path& path) {
  std::ifstream in(path);
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// Standard output and standard error go to files "stdout" and "stderr" of
// `outputs`.
[[noreturn]] void exec_editor_on(int in, const fs::path& dir, const fs::path& outputs,
                                 const std::map<std::string, std::string>& env,
                                 const std::vector<std::string>& arguments = {}) {
  // Opened before the chdir below, so that a relative path would still be resolved against the
  // test's own folder.
  const int out = ::open((outputs / "stdout").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  const int err = ::open((outputs / "stderr").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  // This runs in the forked child, so failures leave through _exit, which skips the exit handlers
  // and stream buffers copied from the test process.
  if (in < 0 || out < 0 || err < 0 || ::dup2(in, 0) < 0 || ::dup2(out, 1) < 0 || ::dup2(err, 2) < 0) {
    ::_exit(126);
  }
  if (::chdir(dir.c_str()) != 0) ::_exit(126);
  for (const auto& [name, value] : env) ::setenv(name.c_str(), value.c_str(), 1);
  // ROUNDEDIT_TEST_WRAPPER runs the editor under a checker such as Valgrind.
  std::vector<std::string> words;
  // Read after the setenv loop, so a test can also set the wrapper through its env map. The value
  // is split at white space with no quoting: "valgrind -q" becomes two words in front of the
  // binary.
  if (const char* wrapper = std::getenv("ROUNDEDIT_TEST_WRAPPER")) {
    std::istringstream split(wrapper);
    for (std::string word; split >> word;) words.push_back(word);
  }
  words.emplace_back(ROUNDEDIT_BINARY);
  words.insert(words.end(), arguments.begin(), arguments.end());
  // These pointers lead into the strings of words, which must not change again before execvp.
  std::vector<char*> argv;
  for (auto& word : words) argv.push_back(word.data());
  argv.push_back(nullptr);
  ::execvp(argv[0], argv.data());
  ::_exit(127);
}

[[noreturn]] void exec_editor(const fs::path& dir, const fs::path& keys, const fs::path& outputs,
                              const std::map<std::string, std::string>& env,
                              const std::vector<std::string>& arguments) {
  exec_editor_on(::open(keys.c_str(), O_RDONLY), dir, outputs, env, arguments);
}

std::map<std::string, std::string> headless_env(const fs::path& outputs,
                                                const std::map<std::string, std::string>& env) {
  std::map<std::string, std::string> full_env{{"ROUNDEDIT_VIDEO", "headless"},
                                              {"ROUNDEDIT_SCREEN", (outputs / "screen.pbm").string()},
                                              {"ROUNDEDIT_LOG", (outputs / "log").string()}};
  // The caller's entries are assigned last and win over the defaults. collect still looks for
  // screen.pbm and log in outputs, whatever paths are set here.
  for (const auto& [name, value] : env) full_env[name] = value;
  return full_env;
}

Run collect(pid_t child, const fs::path& outputs) {
  int wait_status = 0;
  ::waitpid(child, &wait_status, 0);
  Run run;
  // A child killed by a signal reports 128 plus its number, as shells do: SIGKILL (9) gives 137.
  run.status = WIFEXITED(wait_status) ? WEXITSTATUS(wait_status) : 128 + WTERMSIG(wait_status);
  const Bytes output = read_bytes(outputs / "stdout");
  run.output_text.assign(output.begin(), output.end());
  const Bytes errors = read_bytes(outputs / "stderr");
  run.error_text.assign(errors.begin(), errors.end());
  if (auto screen = platform::read_pbm((outputs / "screen.pbm").string())) run.screen = *screen;
  run.log = read_lines(outputs / "log");
  std::error_code ignored;
  // Everything needed is in run by now. The error code overload keeps a failed cleanup from
  // throwing.
  fs::remove_all(outputs, ignored);
  return run;
}

}  // namespace

WorkDir::WorkDir(Pictures pictures) : path_(make_temp_dir("roundedit-work-")) {
  if (pictures == Pictures::kTest) {
    write("title", test_title());
    write("back.fnt", test_back());
    write("item.fnt", test_item());
  } else if (pictures == Pictures::kBundled) {
    for (const char* name : {"title", "back.fnt", "item.fnt"}) {
      fs::copy_file(fs::path(ROUNDEDIT_WORK_DIR) / name, path_ / name);
    }
  }
}

WorkDir::~WorkDir() {
  std::error_code ignored;
  // Tests may leave read-only folders behind; make them removable again.
  for (const auto& entry : fs::recursive_directory_iterator(path_, ignored)) {
    // The iterator descends only when it advances, so a folder gets its owner bits back just
    // before it is entered.
    if (entry.is_directory(ignored)) fs::permissions(entry.path(), fs::perms::owner_all, fs::perm_options::add, ignored);
  }
  fs::permissions(path_, fs::perms::owner_all, fs::perm_options::add, ignored);
  fs::remove_all(path_, ignored);
}

void WorkDir::write(const std::string& name, const Bytes& bytes) const { write_bytes(path_ / name, bytes); }
Bytes WorkDir::read(const std::string& name) const { return read_bytes(path_ / name); }
bool WorkDir::exists(const std::string& name) const {
  std::error_code ignored;
  // symlink_status doesn't follow links, so a dangling symbolic link counts as existing.
  return fs::exists(fs::symlink_status(path_ / name, ignored));
}

Run run_editor(const WorkDir& dir, std::string_view keys, const std::map<std::string, std::string>& env) {
  return run_editor_with(dir, {}, keys, env);
}

Run run_editor_with(const WorkDir& dir, const std::vector<std::string>& arguments,
                    std::string_view keys, const std::map<std::string, std::string>& env) {
  const fs::path outputs = make_temp_dir("roundedit-run-");
  const fs::path key_file = outputs / "keys";
  // With the keys in a regular file, the editor meets the end of its input right after the last
  // one.
  write_bytes(key_file, Bytes(keys.begin(), keys.end()));
  const auto full_env = headless_env(outputs, env);
  const pid_t child = ::fork();
  if (child == 0) exec_editor(dir.path(), key_file, outputs, full_env, arguments);
  return collect(child, outputs);
}

// Ignoring SIGPIPE applies to the whole test process, outlasts this object and is inherited by the
// editor through fork and exec.
LiveRun::LiveRun(const WorkDir& dir, const std::map<std::string, std::string>& env,
                 const std::vector<std::string>& arguments)
    : outputs_(make_temp_dir("roundedit-live-")) {
  // A run that ends early must not take the test down with it.
  std::signal(SIGPIPE, SIG_IGN);
  int pipe_fds[2];
  if (::pipe(pipe_fds) != 0) std::abort();
  const auto full_env = headless_env(outputs_, env);
  child_ = ::fork();
  // The child must drop its copy of the write end; while it held one, closing the parent's end
  // would never show as end of input.
  if (child_ == 0) {
    ::close(pipe_fds[1]);
    exec_editor_on(pipe_fds[0], dir.path(), outputs_, full_env, arguments);
  }
  ::close(pipe_fds[0]);
  keys_fd_ = pipe_fds[1];
}

LiveRun::~LiveRun() {
  if (child_ > 0) finish();
}

// A pipe may take only part of the keys, so the rest is sent in further rounds. If the editor is
// gone, write fails and the remaining keys are dropped silently.
void LiveRun::send(std::string_view keys) {
  while (!keys.empty()) {
    const ssize_t wrote = ::write(keys_fd_, keys.data(), keys.size());
    if (wrote <= 0) return;
    keys.remove_prefix(static_cast<std::size_t>(wrote));
  }
}

// Polls for about five seconds, 500 rounds of 10 ms. The whole log is counted anew each time, so
// count is a total since the start: to await a second occurrence, pass 2.
bool LiveRun::wait_for_log(const std::string& line, int count) {
  for (int attempt = 0; attempt < 500; ++attempt) {
    const auto lines = read_lines(outputs_ / "log");
    if (std::count(lines.begin(), lines.end(), line) >= count) return true;
    ::usleep(10'000);
  }
  return false;
}

void LiveRun::signal(int signal_number) {
  // The guard matters after finish, when child_ is -1: kill would take that as every process it
  // may signal.
  if (child_ > 0) ::kill(child_, signal_number);
}

// Closing the pipe comes before the wait, since an editor still reading keys ends only once it
// sees the end of input. Resetting child_ keeps the destructor from collecting again.
Run LiveRun::finish() {
  if (keys_fd_ >= 0) ::close(keys_fd_);
  keys_fd_ = -1;
  const pid_t child = child_;
  child_ = -1;
  return collect(child, outputs_);
}

std::string editor_data_folder() {
  // Goes from the binary's folder to its sibling: /x/bin/roundedit gives /x/share/roundedit.
  // Normalizing is purely textual and removes any ".." in the configured path.
  return (fs::path(ROUNDEDIT_BINARY).parent_path().parent_path() / "share" / "roundedit")
      .lexically_normal()
      .string();
}

std::string quit_keys() { return std::string("0") + kEnter + "0" + kEnter; }

namespace {

std::string where(int x, int y, int want, int got) {
  std::ostringstream out;
  out << "pixel (" << x << ", " << y << ") is " << got << ", expected " << want;
  return out.str();
}

}  // namespace

std::string region_is(const platform::Framebuffer& s, int left, int top, int right, int bottom, int colour) {
  for (int y = top; y <= bottom; ++y) {
    for (int x = left; x <= right; ++x) {
      if (s.pixel(x, y) != colour) return where(x, y, colour, s.pixel(x, y));
    }
  }
  return "";
}

std::string glyph_at(const platform::Framebuffer& s, int x, int y, int width, int height,
                     const Bytes& table, int index) {
  const int row_bytes = width / 8;
  for (int r = 0; r < height; ++r) {
    for (int c = 0; c < width; ++c) {
      // For glyph 2 of a 32 by 8 table, r = 3 and c = 10 give byte 4 * (2 * 8 + 3) + 1 = 77, and
      // bit 5 counted from the lowest.
      const std::size_t at = static_cast<std::size_t>(row_bytes) * (index * height + r) + c / 8;
      const int want = at < table.size() ? (table[at] >> (7 - c % 8)) & 1 : 0;
      // Rows above or below the screen are skipped, so a glyph cut off there is checked by its
      // visible part. Columns have no such check.
      if (y + r < 0 || y + r >= platform::kScreenHeight) continue;
      if (s.pixel(x + c, y + r) != want) return where(x + c, y + r, want, s.pixel(x + c, y + r));
    }
  }
  return "";
}

std::string text_at(const platform::Framebuffer& s, int x, int y, std::string_view text) {
  for (std::size_t i = 0; i < text.size(); ++i) {
    const auto& glyph = platform::font_glyph(static_cast<unsigned char>(text[i]));
    for (int r = 0; r < 8; ++r) {
      for (int c = 0; c < 8; ++c) {
        // Clear pixels of the font are compared too, so text drawn over leftover set pixels
        // doesn't match.
        const int want = (glyph[r] >> (7 - c)) & 1;
        const int px = x + 8 * static_cast<int>(i) + c;
        if (s.pixel(px, y + r) != want) {
          return "text \"" + std::string(text) + "\": " + where(px, y + r, want, s.pixel(px, y + r));
        }
      }
    }
  }
  return "";
}

// The order of the screens matters for the message: a is reported as the actual one, b as the
// expected. All four bounds are inclusive.
std::string same_region(const platform::Framebuffer& a, const platform::Framebuffer& b, int left,
                        int top, int right, int bottom) {
  for (int y = top; y <= bottom; ++y) {
    for (int x = left; x <= right; ++x) {
      if (a.pixel(x, y) != b.pixel(x, y)) return where(x, y, b.pixel(x, y), a.pixel(x, y));
    }
  }
  return "";
}

std::string matches_golden(const platform::Framebuffer& s, const std::string& name) {
  const fs::path golden = fs::path(ROUNDEDIT_SOURCE_DIR) / "tests" / "golden" / (name + ".pbm");
  const char* update = std::getenv("ROUNDEDIT_UPDATE_GOLDEN");
  // In update mode the screen becomes the new golden file and the check passes without comparing
  // anything.
  if (update && std::string(update) == "1") {
    platform::write_pbm(golden.string(), s);
    return "";
  }
  const auto expected = platform::read_pbm(golden.string());
  if (!expected) return "no golden screen " + golden.string() + " (run with ROUNDEDIT_UPDATE_GOLDEN=1)";
  const std::string diff = same_region(s, *expected, 0, 0, 639, 399);
  if (!diff.empty()) {
    const fs::path actual = golden.parent_path() / (name + "-actual.pbm");
    platform::write_pbm(actual.string(), s);
    return diff + " (actual screen written to " + actual.string() + ")";
  }
  return "";
}

}  // namespace e2e
