// roundtool run end to end: the real binary in a folder, its standard
// input given, its standard output and error taken.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace e2e {

struct ToolRun {
  int status = -1;
  std::string out;
  std::string err;
};

// Where the run's streams go; by default files of the test.
struct ToolStreams {
  std::string input;                 // standard input
  bool terminal_stderr = false;      // standard error a pseudo-terminal
  bool terminal_stdout = false;      // standard output a pseudo-terminal
  std::filesystem::path stdout_to;   // standard output opened on this path
  bool stdout_appends = false;       // stdout_to opened to append, as >> opens it
  // Another program and its first words in place of roundtool (looked up
  // on PATH), such as {"env", "QT_QPA_PLATFORM=offscreen", "tiled"}.
  std::vector<std::string> program;
  bool stdout_pipe = false;          // standard output a pipe, read as the tool writes
};

ToolRun run_tool(const std::filesystem::path& dir, const std::vector<std::string>& args,
                 const ToolStreams& streams);
ToolRun run_tool(const std::filesystem::path& dir, const std::vector<std::string>& args,
                 const std::string& input = "", bool terminal_stderr = false);
// `program` with `args`, standard input empty.
ToolRun run_program(const std::filesystem::path& dir, const std::vector<std::string>& program,
                    const std::vector<std::string>& args);

// The tool running on its own (standard streams on /dev/null), for a test
// that signals it while it works.
class LiveTool {
 public:
  LiveTool(const std::filesystem::path& dir, const std::vector<std::string>& args);
  ~LiveTool();
  LiveTool(const LiveTool&) = delete;
  LiveTool& operator=(const LiveTool&) = delete;
  // Sends `signal_number` and waits for the end; the status as run_tool's.
  int stop(int signal_number);

 private:
  int child_ = -1;
};

std::string read_text(const std::filesystem::path& path);
std::vector<std::string> lines_of(const std::string& text);

// One line "roundtool: ..." on standard error.
testing::AssertionResult one_error_line(const ToolRun& run, const std::string& message);

// Whether a temporary file (a dot-file) was left anywhere below `folder`.
bool has_hidden_files(const std::filesystem::path& folder);

}  // namespace e2e
