/*
 * Starts roundtool, or another program, as a child process and gathers its exit status and output.
 * run_tool opens the three streams, by default as files in a folder of its own, may swap one for a
 * pseudo-terminal or a pipe, and forks. exec_tool sets up the child, while the parent drains the
 * live stream, waits and reads the files back. LiveTool shares that start and wait, but waits only
 * in stop, after a signal.
 */
#include "support/tool_run.h"

#ifdef ROUNDTOOL_BINARY

#include <fcntl.h>
#include <pty.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "support/harness.h"

namespace e2e {
namespace {

namespace fs = std::filesystem;

std::vector<std::string> tool_argv(const std::vector<std::string>& args, const std::vector<std::string>& program) {
  if (!program.empty()) {
    std::vector<std::string> words = program;
    words.insert(words.end(), args.begin(), args.end());
    return words;
  }
  std::vector<std::string> words;
  // The same checker that the editor's runs go under, when one is set.
  if (const char* wrapper = std::getenv("ROUNDEDIT_TEST_WRAPPER")) {
    // Splits at white space alone, so quotes group nothing: "check -q" puts two words before the
    // binary.
    std::istringstream split(wrapper);
    for (std::string word; split >> word;) words.push_back(word);
  }
  words.emplace_back(ROUNDTOOL_BINARY);
  words.insert(words.end(), args.begin(), args.end());
  return words;
}

// Runs in the forked child and leaves by _exit, so the test's own exit handlers never run there.
// Status 126 means the streams or folder failed, 127 that the program did not start.
[[noreturn]] void exec_tool(const fs::path& dir, const std::vector<std::string>& args, int in, int out,
                            int err, const std::vector<std::string>& program = {}) {
  if (::dup2(in, 0) < 0 || ::dup2(out, 1) < 0 || ::dup2(err, 2) < 0) ::_exit(126);
  if (::chdir(dir.c_str()) != 0) ::_exit(126);
  std::vector<std::string> words = tool_argv(args, program);
  // These pointers lead into the strings of `words`, which must stay unchanged until execvp.
  std::vector<char*> argv;
  for (auto& word : words) argv.push_back(word.data());
  argv.push_back(nullptr);
  ::execvp(argv[0], argv.data());
  ::_exit(127);
}

int wait_for(pid_t child) {
  int wait_status = 0;
  ::waitpid(child, &wait_status, 0);
  // Death by a signal is reported as a shell does: SIGKILL (9) gives 137.
  return WIFEXITED(wait_status) ? WEXITSTATUS(wait_status) : 128 + WTERMSIG(wait_status);
}

// A pseudo-terminal in place of `stream`; returns its master side.
int open_terminal(int& stream) {
  ::close(stream);
  int terminal = -1;
  // openpty stores the terminal's other side in `stream`, so the caller passes it to the child
  // like a file.
  if (::openpty(&terminal, &stream, nullptr, nullptr, nullptr) != 0) return -1;
  return terminal;
}

// A pipe in place of `stream`; returns its reading end.
int open_pipe(int& stream) {
  int ends[2];
  if (::pipe(ends) != 0) return -1;
  ::close(stream);
  stream = ends[1];
  return ends[0];
}

// A terminal or a pipe holds only so much; it is read while the tool writes.
std::string read_terminal(int terminal) {
  std::string text;
  char chunk[4096];
  // Once no writer is left, a pipe reads 0 and a Linux terminal fails with EIO; either ends the
  // loop.
  for (ssize_t n; (n = ::read(terminal, chunk, sizeof chunk)) > 0;) text.append(chunk, n);
  ::close(terminal);
  return text;
}

}  // namespace

ToolRun run_tool(const fs::path& dir, const std::vector<std::string>& args, const ToolStreams& streams) {
  const WorkDir io(WorkDir::Pictures::kNone);
  // The unnamed stream closes at the end of this statement, so the input is on disk before it is
  // opened for reading.
  std::ofstream(io.file("in"), std::ios::binary) << streams.input;
  const fs::path out_path = streams.stdout_to.empty() ? io.file("out") : streams.stdout_to;
  const int in = ::open(io.file("in").c_str(), O_RDONLY);
  int out = ::open(out_path.c_str(), O_WRONLY | O_CREAT | (streams.stdout_appends ? O_APPEND : O_TRUNC), 0644);
  int err = ::open(io.file("err").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  const int terminal = streams.terminal_stderr ? open_terminal(err)
                       : streams.terminal_stdout ? open_terminal(out)
                       : streams.stdout_pipe     ? open_pipe(out)
                                                 : -1;
  // The default result has status -1, which wait_for gives for no ended child.
  if ((streams.terminal_stderr || streams.terminal_stdout || streams.stdout_pipe) && terminal < 0) return {};
  const pid_t child = ::fork();
  if (child == 0) exec_tool(dir, args, in, out, err, streams.program);
  ::close(in);
  ::close(out);
  ::close(err);
  ToolRun run;
  // Must follow the closes above, or the parent's own writing end would keep the read from ending,
  // and precede the wait, or a child blocked on a full pipe would never exit.
  const std::string on_terminal = terminal >= 0 ? read_terminal(terminal) : "";
  run.status = wait_for(child);
  // With stdout_to set and no live stream, `out` stays empty and the output is left in that file.
  run.out = streams.terminal_stdout || streams.stdout_pipe ? on_terminal
            : streams.stdout_to.empty()                      ? read_text(out_path)
                                                             : "";
  run.err = streams.terminal_stderr ? on_terminal : read_text(io.file("err"));
  return run;
}

ToolRun run_tool(const fs::path& dir, const std::vector<std::string>& args, const std::string& input,
                 bool terminal_stderr) {
  return run_tool(dir, args, ToolStreams{input, terminal_stderr, false, {}, false, {}});
}

ToolRun run_program(const fs::path& dir, const std::vector<std::string>& program,
                    const std::vector<std::string>& args) {
  ToolStreams streams;
  streams.program = program;
  return run_tool(dir, args, streams);
}

LiveTool::LiveTool(const fs::path& dir, const std::vector<std::string>& args) {
  const int quiet = ::open("/dev/null", O_RDWR);
  child_ = ::fork();
  if (child_ == 0) exec_tool(dir, args, quiet, quiet, quiet);
  ::close(quiet);
}

LiveTool::~LiveTool() {
  if (child_ > 0) stop(SIGKILL);
}

int LiveTool::stop(int signal_number) {
  ::kill(child_, signal_number);
  const int status = wait_for(child_);
  // Keeps the destructor from signalling a process number that is already reaped and may be
  // reused.
  child_ = -1;
  return status;
}

// A file that cannot be opened reads as empty text.
std::string read_text(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// A final newline adds no line: "a\n\nb\n" gives "a", "" and "b".
std::vector<std::string> lines_of(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

testing::AssertionResult one_error_line(const ToolRun& run, const std::string& message) {
  // Compares the whole stream, so a second line or a missing newline fails too.
  if (run.err != "roundtool: " + message + "\n") {
    return testing::AssertionFailure() << "standard error was \"" << run.err << "\"";
  }
  return testing::AssertionSuccess();
}

bool has_hidden_files(const fs::path& folder) {
  for (const auto& entry : fs::recursive_directory_iterator(folder)) {
    // Tests each entry's own name, folders included; a dot in the name of `folder` itself does not
    // count.
    if (entry.path().filename().string().starts_with(".")) return true;
  }
  return false;
}

}  // namespace e2e

#endif
