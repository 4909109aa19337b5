// roundtool end to end on the files around it: what an output may write
// over, which inputs a batch reads, a write that fails, an interrupt in the
// middle of a batch, and the JSON that import refuses.
#include <gtest/gtest.h>

#ifdef ROUNDTOOL_BINARY

#include <signal.h>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "round/round_file.h"
#include "support/harness.h"
#include "support/strace_probe.h"
#include "support/tool_run.h"

namespace {

namespace fs = std::filesystem;
using e2e::Bytes;
using e2e::has_hidden_files;
using e2e::one_error_line;
using e2e::run_tool;
using e2e::ToolRun;
using e2e::WorkDir;

// A round file is 7 rows of 19 cells of 7 bytes, 931 in all, so the cell at row r, column c starts
// at byte (r * 19 + c) * 7. With zeros everywhere but in the first cell, check finds nothing to
// report here, and tests that need a broken or a different round copy this one and change a byte.
const Bytes kRound = [] {
  Bytes bytes(rounds::kRoundFileBytes, 0);
  bytes[0] = 7;  // a bridge in row 0, column 0
  bytes[1] = 1;
  return bytes;
}();

// A round that check finds broken: item 14 in row 0, column 0, in row 0 too.
const Bytes kBrokenRound = [] {
  Bytes bytes = kRound;
  bytes[3] = 14;
  return bytes;
}();

// A failed ASSERT in a helper returns from the helper alone: the test is marked as failed, but its
// caller goes on.
void make_fifo(const WorkDir& dir, const std::string& name) { ASSERT_EQ(::mkfifo(dir.file(name).c_str(), 0644), 0); }

// Binding is what puts the socket's name into the folder. The name outlives the handle, so the
// handle can be closed at once and the tool still meets a socket there.
void make_socket(const WorkDir& dir, const std::string& name) {
  const int handle = ::socket(AF_UNIX, SOCK_STREAM, 0);
  ASSERT_GE(handle, 0);
  // The zeros also end the path: copy() below writes the characters of the name and no terminating
  // NUL.
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  const std::string path = dir.file(name).string();
  // Strictly less, so that one zero byte stays behind the path in sun_path.
  ASSERT_LT(path.size(), sizeof address.sun_path);
  path.copy(address.sun_path, path.size());
  // EXPECT, not ASSERT, so that a failed bind still reaches the close below.
  EXPECT_EQ(::bind(handle, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
  ::close(handle);
}

// A folder "sealed" whose owner write bit is off: it takes no new file.
void make_sealed_folder(const WorkDir& dir) {
  fs::create_directory(dir.file("sealed"));
  fs::permissions(dir.file("sealed"), fs::perms::owner_read | fs::perms::owner_exec);
}

// The kind and, for a regular file, the bytes of a name, links followed:
// what a refused output must leave as it was.
std::string kind_and_bytes(const fs::path& path) {
  // With an error code, a link loop or a missing name does not throw but falls through to
  // "nothing". A name's bytes are read after it has proved to be a regular file: opening a FIFO
  // would wait for a writer, and /dev/full yields zeros without end.
  std::error_code ignored;
  const fs::file_status status = fs::status(path, ignored);
  if (fs::is_regular_file(status)) return "file " + e2e::read_text(path);
  if (fs::is_fifo(status)) return "fifo";
  if (fs::is_socket(status)) return "socket";
  if (fs::is_character_file(status)) return "character device";
  if (fs::is_directory(status)) return "folder";
  return "nothing";
}

// ----- what an output may write over -----

struct OutputRefusal {
  // Printed with a failed expectation, to tell which case of the table it was.
  const char* what;
  // Left empty where the common files are enough; the loop tests it before the call, since calling
  // an empty std::function throws.
  std::function<void(const WorkDir&)> prepare;  // besides the round "r" and the JSON "r.json"
  std::vector<std::string> args;
  // Relative to the work folder, or absolute as for /dev/null.
  std::string target;  // as the tool names it
  std::string message;
};

const std::string kLinkRefusal = "it is a symbolic link (--force replaces the link, not what it leads to)";

TEST(RoundtoolOutputs, RefusedOutputsAreNeverTouched) {
  const std::vector<OutputRefusal> refusals{
      {"export over its round", {}, {"export", "r", "-o", "r", "--force"}, "r", "cannot write r: it is the input r"},
      {"render over its round", {}, {"render", "r", "-o", "r", "--force"}, "r", "cannot write r: it is the input r"},
      {"a hard link of the round", [](const WorkDir& d) { fs::create_hard_link(d.file("r"), d.file("twin")); },
       {"export", "r", "-o", "twin", "--force"}, "twin", "cannot write twin: it is the input r"},
      {"a link to the round", [](const WorkDir& d) { fs::create_symlink("r", d.file("link")); },
       {"render", "r", "-o", "link", "--force"}, "link", "cannot write link: it is the input r"},
      {"import over its JSON", {}, {"import", "r.json", "-o", "r.json", "--force"}, "r.json",
       "cannot write r.json: it is the input r.json"},
      {"render over a picture file", {}, {"render", "r", "-o", "back.fnt", "--force"}, "back.fnt",
       "cannot write back.fnt: it is the input ./back.fnt"},
      {"a FIFO", [](const WorkDir& d) { make_fifo(d, "fifo"); }, {"export", "r", "-o", "fifo", "--force"}, "fifo",
       "cannot write fifo: it is a FIFO, not a regular file"},
      {"a link to a FIFO", [](const WorkDir& d) { make_fifo(d, "fifo"); fs::create_symlink("fifo", d.file("to")); },
       {"render", "r", "-o", "to", "--force"}, "to", "cannot write to: it is a FIFO, not a regular file"},
      {"a socket", [](const WorkDir& d) { make_socket(d, "sock"); }, {"import", "r.json", "-o", "sock", "--force"},
       "sock", "cannot write sock: it is a socket, not a regular file"},
      {"/dev/null", {}, {"export", "r", "-o", "/dev/null", "--force"}, "/dev/null",
       "cannot write /dev/null: it is a character device, not a regular file"},
      {"/dev/full", {}, {"render", "r", "-o", "/dev/full", "--force"}, "/dev/full",
       "cannot write /dev/full: it is a character device, not a regular file"},
      {"a folder as export's output", [](const WorkDir& d) { fs::create_directory(d.file("sub")); },
       {"export", "r", "-o", "sub", "--force"}, "sub", "cannot write sub: it is a folder"},
      {"a link loop", [](const WorkDir& d) { fs::create_symlink("loop", d.file("loop")); },
       {"import", "r.json", "-o", "loop", "--force"}, "loop", "cannot write loop: Too many levels of symbolic links"},
      {"a read-only file", [](const WorkDir& d) { d.write("ro", Bytes{1}); fs::permissions(d.file("ro"), fs::perms::owner_read); },
       {"export", "r", "-o", "ro", "--force"}, "ro", "cannot write ro: no permission to write it, or a new file beside it"},
      {"a folder that takes no new file",
       make_sealed_folder,
       {"render", "r", "-o", "sealed/r.png"}, "sealed/r.png",
       "cannot write sealed/r.png: no permission to write it, or a new file beside it"},
      // A round's save that fails is told once, by the tool, not by the
      // editor's save beside it.
      {"mirror into a folder that takes no new file",
       make_sealed_folder,
       {"mirror", "r", "-o", "sealed/r"}, "sealed/r",
       "cannot write sealed/r: no permission to write it, or a new file beside it"},
      {"import into a folder that takes no new file",
       make_sealed_folder,
       {"import", "r.json", "-o", "sealed/r"}, "sealed/r",
       "cannot write sealed/r: no permission to write it, or a new file beside it"},
      {"a folder that is a file", [](const WorkDir& d) { d.write("plain", Bytes{1}); },
       {"export", "r", "-o", "plain/r.json"}, "plain/r.json", "cannot write plain/r.json: Not a directory"},
      {"an existing round, no --force", [](const WorkDir& d) { d.write("old", Bytes{1, 2}); },
       {"import", "r.json", "-o", "old"}, "old", "cannot write old: it exists (--force replaces it)"},
      {"mirror over its round", {}, {"mirror", "r", "-o", "r", "--force"}, "r", "cannot write r: it is the input r"},
      {"an existing round of shift, no --force", [](const WorkDir& d) { d.write("old", Bytes{1, 2}); },
       {"shift", "r", "-o", "old", "--rows", "1"}, "old", "cannot write old: it exists (--force replaces it)"},
      {"an existing JSON, no --force", [](const WorkDir& d) { d.write("old", Bytes{1, 2}); },
       {"export", "r", "-o", "old"}, "old", "cannot write old: it exists (--force replaces it)"},
      {"an existing picture, no --force", [](const WorkDir& d) { d.write("r.png", Bytes{1, 2}); },
       {"render", "r"}, "r.png", "cannot write r.png: it exists (--force replaces it)"},
      {"an existing PNG of unpack, no --force",
       [](const WorkDir& d) { fs::create_directory(d.file("art")); d.write("art/item.png", Bytes{1, 2}); },
       {"pictures", "unpack", "-o", "art"}, "art/item.png", "cannot write art/item.png: it exists (--force replaces it)"},
      {"an existing picture file of pack, no --force",
       [](const WorkDir& d) {
         ASSERT_EQ(run_tool(d.path(), {"pictures", "unpack", "-o", "art"}).status, 0);
         fs::create_directory(d.file("out"));
         d.write("out/title", Bytes{1, 2});
       },
       {"pictures", "pack", "art", "-o", "out"}, "out/title", "cannot write out/title: it exists (--force replaces it)"},
      // A link at an output's name, leading nowhere yet, is an existing
      // output too: without --force nothing is made where it points.
      {"a dangling link at export's output", [](const WorkDir& d) { fs::create_symlink("planted", d.file("out")); },
       {"export", "r", "-o", "out"}, "out", "cannot write out: " + kLinkRefusal},
      {"a dangling link at import's output", [](const WorkDir& d) { fs::create_symlink("planted", d.file("out")); },
       {"import", "r.json", "-o", "out"}, "out", "cannot write out: " + kLinkRefusal},
      {"a dangling link at render's output", [](const WorkDir& d) { fs::create_symlink("planted", d.file("r.png")); },
       {"render", "r"}, "r.png", "cannot write r.png: " + kLinkRefusal},
      {"a dangling link at mirror's output", [](const WorkDir& d) { fs::create_symlink("planted", d.file("out")); },
       {"mirror", "r", "-o", "out"}, "out", "cannot write out: " + kLinkRefusal},
      {"a dangling link at shift's output", [](const WorkDir& d) { fs::create_symlink("planted", d.file("out")); },
       {"shift", "r", "-o", "out", "--rows", "1"}, "out", "cannot write out: " + kLinkRefusal},
      {"a dangling link at a PNG of unpack",
       [](const WorkDir& d) { fs::create_directory(d.file("art")); fs::create_symlink("../planted", d.file("art/back.png")); },
       {"pictures", "unpack", "-o", "art"}, "art/back.png", "cannot write art/back.png: " + kLinkRefusal},
      {"a dangling link at a picture file of pack",
       [](const WorkDir& d) {
         ASSERT_EQ(run_tool(d.path(), {"pictures", "unpack", "-o", "art"}).status, 0);
         fs::create_directory(d.file("out"));
         fs::create_symlink("../planted", d.file("out/item.fnt"));
       },
       {"pictures", "pack", "art", "-o", "out"}, "out/item.fnt", "cannot write out/item.fnt: " + kLinkRefusal},
      {"a dangling link at a tileset picture export picks",
       [](const WorkDir& d) { fs::create_symlink("planted", d.file("item-tiles.png")); },
       {"export", "r", "-o", "r.tmj"}, "item-tiles.png", "cannot write item-tiles.png: " + kLinkRefusal},
      {"a link to a copy of the tileset picture",
       [](const WorkDir& d) {
         ASSERT_EQ(run_tool(d.path(), {"export", "r", "-o", "first.tmj"}).status, 0);
         fs::rename(d.file("back-tiles.png"), d.file("copy.png"));
         fs::create_symlink("copy.png", d.file("back-tiles.png"));
       },
       {"export", "r", "-o", "r.tmx"}, "back-tiles.png", "cannot write back-tiles.png: " + kLinkRefusal},
  };
  for (const OutputRefusal& refusal : refusals) {
    const WorkDir dir;
    dir.write("r", kRound);
    ASSERT_EQ(run_tool(dir.path(), {"export", "r", "-o", "r.json"}).status, 0);
    if (refusal.prepare) refusal.prepare(dir);
    const fs::path target = fs::path(refusal.target).is_absolute() ? fs::path(refusal.target) : dir.file(refusal.target);
    const std::string before = kind_and_bytes(target);
    const ToolRun run = run_tool(dir.path(), refusal.args);
    EXPECT_EQ(run.status, 2) << refusal.what;
    EXPECT_TRUE(one_error_line(run, refusal.message)) << refusal.what;
    EXPECT_EQ(kind_and_bytes(target), before) << refusal.what;
    EXPECT_EQ(fs::is_symlink(dir.file(refusal.target)), fs::is_symlink(target)) << refusal.what;
    EXPECT_EQ(e2e::read_text(dir.file("r")), std::string(kRound.begin(), kRound.end())) << refusal.what;
    EXPECT_FALSE(has_hidden_files(dir.path())) << refusal.what;
  }
}

// With --force, each writing command replaces a file the way the editor's
// save does, keeping its mode; but a symbolic link at the output's name is
// replaced itself, whether it leads to a file or nowhere: nothing is ever
// written where a link, planted by anyone who may write the folder, points.
TEST(RoundtoolOutputs, ReplacingKeepsTheModeAndNeverGoesThroughALink) {
  struct Writer {
    std::vector<std::string> args;
    std::string output;  // the name that is held, then a link
  };
  const std::vector<Writer> writers{
      {{"export", "r", "-o", "out/o", "--force"}, "out/o"},
      {{"import", "r.json", "-o", "out/o", "--force"}, "out/o"},
      {{"render", "r", "-o", "out/o", "--force"}, "out/o"},
      {{"mirror", "r", "-o", "out/o", "--force"}, "out/o"},
      {{"shift", "r", "-o", "out/o", "--columns", "1", "--force"}, "out/o"},
      {{"export", "r", "-o", "out/o.tmj", "--force"}, "out/back-tiles.png"},
      {{"pictures", "unpack", "-o", "out", "--force"}, "out/title.png"},
      {{"pictures", "pack", "art", "-o", "out", "--force"}, "out/back.fnt"},
  };
  for (const Writer& writer : writers) {
    SCOPED_TRACE(writer.args.front() + " " + writer.output);
    const WorkDir dir;
    dir.write("r", kRound);
    ASSERT_EQ(run_tool(dir.path(), {"export", "r", "-o", "r.json"}).status, 0);
    ASSERT_EQ(run_tool(dir.path(), {"pictures", "unpack", "-o", "art"}).status, 0);
    fs::create_directory(dir.file("out"));
    fs::create_directory(dir.file("elsewhere"));
    const auto held_mode = fs::perms::owner_read | fs::perms::owner_write;
    // A file of its own: replaced, its mode kept.
    dir.write(writer.output, Bytes{1, 2, 3});
    fs::permissions(dir.file(writer.output), held_mode);
    ToolRun run = run_tool(dir.path(), writer.args);
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_NE(dir.read(writer.output), (Bytes{1, 2, 3}));
    EXPECT_EQ(fs::status(dir.file(writer.output)).permissions() & fs::perms::all, held_mode);
    const Bytes written = dir.read(writer.output);
    // A link to a file, and a link to nothing yet outside the folder: the
    // link gives way to the output, what it leads to stays as it was.
    dir.write("elsewhere/held", Bytes{1, 2, 3});
    for (const std::string target : {"elsewhere/held", "elsewhere/new"}) {
      SCOPED_TRACE(target);
      fs::remove(dir.file(writer.output));
      fs::create_symlink(fs::absolute(dir.file(target)), dir.file(writer.output));
      run = run_tool(dir.path(), writer.args);
      EXPECT_EQ(run.status, 0) << run.err;
      EXPECT_FALSE(fs::is_symlink(dir.file(writer.output)));
      EXPECT_EQ(dir.read(writer.output), written);
      EXPECT_EQ(dir.read("elsewhere/held"), (Bytes{1, 2, 3}));
      EXPECT_FALSE(dir.exists("elsewhere/new"));
    }
    EXPECT_FALSE(has_hidden_files(dir.path()));
  }
}

// --force replaces: every writing command, given an output that is there
// already, writes the same bytes a first run writes.
TEST(RoundtoolOutputs, ForceReplacesTheOutputOfEveryWritingCommand) {
  // unpack and pack are given a folder and write several files into it, so the file to compare is
  // named apart from the arguments.
  struct Writer {
    std::vector<std::string> args;
    std::string output;  // the file checked, below the folder
  };
  const std::vector<Writer> writers{
      {{"export", "r", "-o", "out/o"}, "out/o"},
      {{"import", "r.json", "-o", "out/o"}, "out/o"},
      {{"render", "r", "-o", "out/o"}, "out/o"},
      {{"pictures", "unpack", "-o", "out"}, "out/back.png"},
      {{"pictures", "pack", "art", "-o", "out"}, "out/item.fnt"},
      {{"mirror", "r", "-o", "out/o"}, "out/o"},
      {{"shift", "r", "-o", "out/o", "--rows", "1"}, "out/o"},
  };
  for (const Writer& writer : writers) {
    // Two words are needed to tell "pictures unpack" from "pictures pack"; each list above has at
    // least two.
    SCOPED_TRACE(writer.args.front() + " " + writer.args[1]);
    const WorkDir dir;
    dir.write("r", kRound);
    ASSERT_EQ(run_tool(dir.path(), {"export", "r", "-o", "r.json"}).status, 0);
    // pack reads this folder. The other commands don't use it.
    ASSERT_EQ(run_tool(dir.path(), {"pictures", "unpack", "-o", "art"}).status, 0);
    fs::create_directory(dir.file("out"));
    // The folder "out" is still empty, so this first run has to pass without --force and gives the
    // reference bytes.
    ASSERT_EQ(run_tool(dir.path(), writer.args).status, 0);
    const Bytes first = dir.read(writer.output);
    // Two bytes are put over the one file that is compared. For unpack and pack the other files of
    // the first run are still there too, so the second run meets several existing outputs and
    // --force must cover them all.
    dir.write(writer.output, Bytes{1, 2});
    std::vector<std::string> forced = writer.args;
    forced.push_back("--force");
    const ToolRun run = run_tool(dir.path(), forced);
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(dir.read(writer.output), first);
    EXPECT_FALSE(has_hidden_files(dir.path()));
  }
}

// Standard output is a stream: whatever name leads to it, each writing
// command writes its bytes there, after what the stream already holds (a
// shell's >> log), without --force and without cutting the file.
TEST(RoundtoolOutputs, StandardOutputIsWrittenAsAStreamAtItsOwnOffset) {
  // No -o yet: the same arguments are used once with a file and then with each name for standard
  // output.
  const std::vector<std::vector<std::string>> writers{
      {"export", "r"}, {"import", "r.json"}, {"render", "r"}, {"mirror", "r"}, {"shift", "r", "--columns", "2"}};
  for (const auto& writer : writers) {
    const WorkDir dir;
    dir.write("r", kRound);
    ASSERT_EQ(run_tool(dir.path(), {"export", "r", "-o", "r.json"}).status, 0);
    std::vector<std::string> to_file = writer;
    // The reference is the same command writing to an ordinary new file, so the stream must get
    // exactly the bytes a file would.
    to_file.insert(to_file.end(), {"-o", "expected"});
    ASSERT_EQ(run_tool(dir.path(), to_file).status, 0) << writer.front();
    const std::string expected = e2e::read_text(dir.file("expected"));
    // The last two are the very file that standard output is open on, under two spellings. It
    // exists and there is no --force, yet the run must pass, so the tool has to recognise the file
    // rather than compare names.
    for (const std::string name : {"-", "/dev/stdout", "/dev/fd/1", "log.txt", "./log.txt"}) {
      SCOPED_TRACE(writer.front() + " -o " + name);
      // Set back for each name, so that every run starts behind the same seven bytes.
      dir.write("log.txt", Bytes{'b', 'e', 'f', 'o', 'r', 'e', '\n'});
      std::vector<std::string> args = writer;
      args.insert(args.end(), {"-o", name});
      e2e::ToolStreams appending;
      appending.stdout_to = dir.file("log.txt");
      // Append mode is what >> gives. The tool inherits an open stream that already has content in
      // front.
      appending.stdout_appends = true;
      const ToolRun run = run_tool(dir.path(), args, appending);
      EXPECT_EQ(run.status, 0) << run.err;
      EXPECT_EQ(run.err, "");
      // Both ways of going wrong show here: opening the name anew and truncating it would lose
      // "before", and writing from offset 0 would cover it.
      EXPECT_EQ(e2e::read_text(dir.file("log.txt")), "before\n" + expected);
      EXPECT_FALSE(has_hidden_files(dir.path()));
    }
  }
}

// Into a pipe, as `roundtool export r -o /dev/stdout | jq` gives it.
TEST(RoundtoolOutputs, StandardOutputByNameIntoAPipeGetsTheJson) {
  const WorkDir dir;
  dir.write("r", kRound);
  ASSERT_EQ(run_tool(dir.path(), {"export", "r", "-o", "r.json"}).status, 0);
  for (const std::string name : {"/dev/stdout", "-"}) {
    e2e::ToolStreams piped;
    piped.stdout_pipe = true;
    const ToolRun run = run_tool(dir.path(), {"export", "r", "-o", name}, piped);
    EXPECT_EQ(run.status, 0) << name << ": " << run.err;
    EXPECT_EQ(run.err, "") << name;
    EXPECT_EQ(run.out, e2e::read_text(dir.file("r.json"))) << name;
  }
}

// Standard output open on an input (a shell's 1<>r or >>r) is that input:
// whichever name leads to it, it is refused before a byte is written. A
// Tiled map there is refused too: its tileset pictures would go into the
// folder of whatever file standard output is.
TEST(RoundtoolOutputs, StandardOutputNeverWritesOverAnInput) {
  struct Case {
    std::vector<std::string> args;
    std::string standard_output;  // the file it is open on, appending
    std::string message;
  };
  const std::string map_refusal =
      "a Tiled map is written to a file, with its tileset pictures beside it: give -o MAP.tmj or -o MAP.tmx";
  const std::vector<Case> cases{
      {{"mirror", "r", "-o", "r"}, "r", "cannot write r: it is the input r"},
      {{"mirror", "r", "-o", "-"}, "r", "cannot write standard output: it is the input r"},
      {{"shift", "r", "-o", "/dev/fd/1", "--rows", "1"}, "r", "cannot write /dev/fd/1: it is the input r"},
      {{"export", "r"}, "r", "cannot write standard output: it is the input r"},
      {{"export", "r", "-o", "/dev/stdout"}, "r", "cannot write /dev/stdout: it is the input r"},
      {{"import", "r.json", "-o", "-"}, "r.json", "cannot write standard output: it is the input r.json"},
      {{"render", "r", "-o", "-"}, "back.fnt", "cannot write standard output: it is the input ./back.fnt"},
      {{"export", "r", "-o", "maps/map.tmj"}, "maps/map.tmj", map_refusal},
      {{"export", "r", "-o", "/dev/stdout", "--format", "tmx"}, "maps/map.tmj", map_refusal},
  };
  for (const Case& refused : cases) {
    SCOPED_TRACE(refused.message);
    const WorkDir dir;
    dir.write("r", kRound);
    ASSERT_EQ(run_tool(dir.path(), {"export", "r", "-o", "r.json"}).status, 0);
    fs::create_directory(dir.file("maps"));
    dir.write("maps/map.tmj", Bytes{'{', '}'});
    const Bytes before = dir.read(refused.standard_output);
    e2e::ToolStreams streams;
    streams.stdout_to = dir.file(refused.standard_output);
    streams.stdout_appends = true;
    const ToolRun run = run_tool(dir.path(), refused.args, streams);
    EXPECT_EQ(run.status, 2);
    EXPECT_TRUE(one_error_line(run, refused.message));
    EXPECT_EQ(dir.read(refused.standard_output), before);
    EXPECT_EQ(std::distance(fs::directory_iterator(dir.file("maps")), fs::directory_iterator()), 1);
  }
}

// ----- writes that fail -----

TEST(RoundtoolOutputs, AFailedWriteToStandardOutputIsToldOnOneLine) {
  const WorkDir dir;
  dir.write("r", kRound);
  // The right length but different bytes, so diff and check both have something to print. Without
  // output there would be no write to fail.
  dir.write("other", Bytes(931, 1));
  // diff and check would end with 1 for what they find here; a failed write has to win over that
  // with 2.
  const std::vector<std::vector<std::string>> commands{
      {"export", "r"}, {"export", "r", "-o", "-"}, {"show", "r"}, {"show", "r", "--cells"},
      {"diff", "r", "other"}, {"check", "other"}, {"--help"}, {"render", "--help"}};
  for (const auto& args : commands) {
    e2e::ToolStreams full;
    // /dev/full opens normally and fails each write with ENOSPC. Short output may wait in a buffer
    // until the end, so the error can come as late as the last flush, and a tool that doesn't look
    // at that flush would report success.
    full.stdout_to = "/dev/full";
    const ToolRun run = run_tool(dir.path(), args, full);
    EXPECT_EQ(run.status, 2) << args.front();
    EXPECT_TRUE(one_error_line(run, "cannot write standard output: No space left on device")) << args.front();
  }
}

// A batch one of whose outputs is standard output's own file, /dev/full
// (through a link in the output folder): the failure is told once, at that
// output, before what the later ones tell, and the others are written.
TEST(RoundtoolOutputs, ABatchOutputOnAFullStandardOutputIsToldAtItsTurn) {
  const WorkDir dir;
  for (const char* name : {"a", "b", "d"}) dir.write(name, kRound);
  ASSERT_EQ(::mkfifo(dir.file("c").c_str(), 0600), 0);
  fs::create_directory(dir.file("out"));
  fs::create_symlink("/dev/full", dir.file("out/b"));
  e2e::ToolStreams full;
  full.stdout_to = "/dev/full";
  const ToolRun run = run_tool(dir.path(), {"mirror", "a", "b", "c", "d", "-o", "out"}, full);
  EXPECT_EQ(run.status, 2);
  EXPECT_EQ(e2e::lines_of(run.err), (std::vector<std::string>{
                                        "roundtool: cannot write standard output: No space left on device",
                                        "roundtool: cannot read c: it is a FIFO, not a regular file"}));
  EXPECT_TRUE(dir.exists("out/a"));
  EXPECT_TRUE(dir.exists("out/d"));
}

// SIGINT or SIGTERM in the middle of a batch ends the run with the signal's
// usual status, after the picture being written is whole: no temporary
// file is left, and every picture there is a whole PNG.
TEST(RoundtoolOutputs, AnInterruptedBatchLeavesNoTemporaryFile) {
  const WorkDir dir;
  std::vector<std::string> args{"render", "-o", "out", "--scale", "4"};
  // Two hundred pictures at scale 4 make the run long enough for a signal to fall in the middle of
  // it.
  for (int i = 0; i < 200; ++i) {
    Bytes round = kRound;
    // Byte 140 is the first byte of cell 20, which is row 1, column 1 (19 + 1). It runs through 0
    // to 9, so neighbouring rounds differ.
    round[7 * 20] = static_cast<std::uint8_t>(i % 10);
    dir.write("r" + std::to_string(i), round);
    args.push_back("r" + std::to_string(i));
  }
  for (const int signal_number : {SIGINT, SIGTERM, SIGHUP}) {
    // Different delays reach different moments: before the first picture, while one is written, or
    // after the last. Which one is hit depends on the machine, so the checks below must hold for
    // each.
    for (const int delay_ms : {5, 20, 60}) {
      // Removed before every start: pictures of the previous run would otherwise be refused as
      // existing and would also be counted as this run's.
      fs::remove_all(dir.file("out"));
      e2e::LiveTool tool(dir.path(), args);
      ::usleep(static_cast<useconds_t>(delay_ms) * 1000);
      const int status = tool.stop(signal_number);
      // 0 is right as well: a fast machine may finish the batch before the signal arrives.
      EXPECT_TRUE(status == 128 + signal_number || status == 0) << status;
      EXPECT_FALSE(has_hidden_files(dir.path())) << "signal " << signal_number << " after " << delay_ms << " ms";
      // A signal early in the run can end the tool before it has made the folder.
      if (!fs::exists(dir.file("out"))) continue;
      for (const auto& entry : fs::directory_iterator(dir.file("out"))) {
        const Bytes png = dir.read("out/" + entry.path().filename().string());
        // The closing chunk takes 12 bytes: 4 of length, 4 of type and 4 of checksum. Its type
        // therefore stands from 8 to 4 bytes before the end, and the size is tested first so that
        // those iterators stay inside the data.
        ASSERT_GT(png.size(), 12u) << entry.path();
        // A whole PNG ends with its IEND chunk.
        EXPECT_EQ(std::string(png.end() - 8, png.end() - 4), "IEND") << entry.path();
      }
    }
  }
}

// A signal that comes while a save runs takes effect once the save has
// ended: the round is whole, no temporary file stays, and the tool ends
// with the signal's usual status. The save is held at its fsync (strace
// delays the call) on a disk without unnamed files, so its temporary name
// shows the moment.
TEST(RoundtoolOutputs, ASignalDuringASaveEndsTheToolAfterIt) {
  if (!e2e::strace_can_trace()) GTEST_SKIP() << "strace is not installed or may not trace here";
  // The test uses this variable for its own strace and unsets it afterwards, so a wrapper that is
  // already there would be lost for the tests that follow.
  if (std::getenv("ROUNDEDIT_TEST_WRAPPER")) GTEST_SKIP() << "already under a checker";
  const WorkDir dir;
  dir.write("r", kRound);
  ASSERT_EQ(run_tool(dir.path(), {"export", "r", "-o", "r.json"}).status, 0);
  for (const int signal_number : {SIGINT, SIGTERM, SIGHUP, SIGQUIT}) {
    SCOPED_TRACE(signal_number);
    // An old round of three bytes, to tell a finished save from one that was given up: after the
    // signal the name must hold the new round.
    dir.write("round.1", Bytes{1, 2, 3});
    ::setenv("ROUNDEDIT_TEST_WRAPPER",
             "/usr/bin/strace -D -qq -o /dev/null -e trace=fsync -e inject=fsync:delay_enter=300000", 1);
    ::setenv("LD_PRELOAD", ROUNDEDIT_NO_TMPFILE_SHIM, 1);
    // Null and an empty string are kept apart, because a variable that was not set must be unset
    // again afterwards and not left empty.
    const char* sanitizer_options = std::getenv("ASAN_OPTIONS");
    // Copied before the setenv below, which may change or free the storage that getenv's pointer
    // leads to.
    const std::string kept_options = sanitizer_options ? sanitizer_options : "";
    ::setenv("ASAN_OPTIONS", "verify_asan_link_order=0", 1);  // the shim before a sanitizer's runtime
    // The tool inherits the environment as it is at its start. The variables are set just before
    // this and taken back right after, or later runs in this process would get the delay and the
    // shim too.
    std::optional<e2e::LiveTool> tool(std::in_place, dir.path(),
                                      std::vector<std::string>{"import", "r.json", "-o", "round.1", "--force"});
    ::unsetenv("ROUNDEDIT_TEST_WRAPPER");
    ::unsetenv("LD_PRELOAD");
    if (sanitizer_options) ::setenv("ASAN_OPTIONS", kept_options.c_str(), 1);
    else ::unsetenv("ASAN_OPTIONS");
    bool saving = false;
    // Polls every 10 ms for at most 1000 rounds, about 10 seconds. The injected delay is 300000
    // microseconds, so the temporary name stays visible for some thirty polls and is not missed
    // between two of them.
    for (int i = 0; i < 1000 && !saving; ++i) {
      saving = has_hidden_files(dir.path());
      if (!saving) ::usleep(10'000);
    }
    // EXPECT, so that a save that was not seen still goes on to stop the tool below.
    EXPECT_TRUE(saving) << "the save never began";
    // The status is known once the tool has ended, so the file and the folder are looked at after
    // its last write.
    EXPECT_EQ(tool->stop(signal_number), 128 + signal_number);
    EXPECT_EQ(dir.read("round.1"), kRound);
    EXPECT_FALSE(has_hidden_files(dir.path()));
  }
}

// The system calls that make a save last, under strace: a single output is
// saved as the editor saves (its bytes synced before the rename, the folder
// after it); a batch of pictures renames each whole file into place and
// syncs the file system once, after the last.
TEST(RoundtoolOutputs, ASingleOutputIsSyncedAndABatchSyncsOnce) {
  if (!e2e::strace_can_trace()) GTEST_SKIP() << "strace is not installed or may not trace here";
  struct Durability {
    // One string and not a list, since it is pasted into a shell command.
    std::string args;
    std::vector<std::string> calls;  // in order
  };
  // An fsync before the rename puts the bytes on disk before the name points to them; the fsync
  // after it makes the new name itself last. A batch of three shows no fsync per file, and its one
  // syncfs comes last because it has to cover the renames before it.
  const std::vector<Durability> cases{
      {"render a -o one.png", {"fsync", "rename", "fsync"}},
      {"export a -o a.json", {"fsync", "rename", "fsync"}},
      {"import r.json -o new", {"fsync", "rename", "fsync"}},
      {"render a b c -o out", {"rename", "rename", "rename", "syncfs"}},
  };
  for (const Durability& durability : cases) {
    const WorkDir dir;
    for (const char* name : {"a", "b", "c"}) dir.write(name, kRound);
    ASSERT_EQ(run_tool(dir.path(), {"export", "a", "-o", "r.json"}).status, 0);
    // LeakSanitizer, in a sanitized build, cannot work under a tracer.
    const std::string command = "cd " + dir.path().string() +
                                " && ASAN_OPTIONS=${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0 strace -f -qq -e trace=fsync,fdatasync,syncfs,rename,renameat,renameat2 -o trace " +
                                ROUNDTOOL_BINARY + " " + durability.args;
    // The shell's status is that of its last command, and strace ends with the status of the
    // program it traced. Zero therefore means that the folder was entered and the tool succeeded.
    ASSERT_EQ(std::system(command.c_str()), 0) << durability.args;
    std::vector<std::string> calls;
    for (const std::string& line : e2e::lines_of(e2e::read_text(dir.file("trace")))) {
      // With -f and -o, strace puts the process id in front of each call. In "4711 fsync(3) = 0"
      // the name starts at 5 and the parenthesis is at 10, which leaves "fsync".
      const std::size_t name_start = line.find_first_not_of("0123456789 ");
      const std::size_t paren = line.find('(', name_start);
      // Lines that tell of a signal or an exit hold no call and are passed over. A search that
      // starts at npos gives npos again, so the two finds need no test between them.
      if (name_start == std::string::npos || paren == std::string::npos) continue;
      std::string call = line.substr(name_start, paren - name_start);
      // Which of rename, renameat and renameat2 is made depends on the C library and the platform,
      // so the three count as one.
      if (call.starts_with("rename")) call = "rename";
      calls.push_back(call);
    }
    // The whole list is compared, so an additional sync fails the test just as a missing or
    // misplaced one does.
    EXPECT_EQ(calls, durability.calls) << durability.args;
  }
}

// ----- which inputs are read -----

// A FIFO, a socket or a device among the rounds is told on one line and
// the batch goes on; none of them is waited on.
TEST(RoundtoolInputs, SpecialFilesAreSkippedAndTheBatchGoesOn) {
  struct Special {
    const char* name;
    std::function<void(const WorkDir&)> make;
    // With its article, as it stands in the message.
    std::string kind;
  };
  // "zero" is a link, so the tool has to judge the file behind the name. Reading that device would
  // not come to an end.
  const std::vector<Special> specials{
      {"fifo", [](const WorkDir& d) { make_fifo(d, "fifo"); }, "a FIFO"},
      {"sock", [](const WorkDir& d) { make_socket(d, "sock"); }, "a socket"},
      {"zero", [](const WorkDir& d) { fs::create_symlink("/dev/zero", d.file("zero")); }, "a character device"},
  };
  for (const Special& special : specials) {
    const WorkDir dir;
    // The special file is placed between two good rounds: "b" is handled only if the batch goes on
    // after it.
    dir.write("a", kRound);
    dir.write("b", kRound);
    special.make(dir);
    // Compared with the whole of standard error below, so a second message or a missing line end
    // fails too.
    const std::string line = "roundtool: cannot read " + std::string(special.name) + ": it is " + special.kind +
                             ", not a regular file\n";
    const ToolRun render = run_tool(dir.path(), {"render", "a", special.name, "b", "-o", "out"});
    // The batch still ends with 2, although both good rounds were drawn.
    EXPECT_EQ(render.status, 2) << special.name;
    EXPECT_EQ(render.err, line);
    EXPECT_TRUE(fs::exists(dir.file("out/a.png")) && fs::exists(dir.file("out/b.png"))) << special.name;
    const ToolRun check = run_tool(dir.path(), {"check", "a", special.name, "b"});
    EXPECT_EQ(check.status, 2) << special.name;
    EXPECT_EQ(check.err, line);
    const ToolRun show = run_tool(dir.path(), {"show", "a", special.name, "b"});
    EXPECT_EQ(show.status, 2) << special.name;
    EXPECT_EQ(show.err, line);
    // Two rounds of 21 lines each, a blank line between them.
    EXPECT_EQ(std::count(show.out.begin(), show.out.end(), '\n'), 2 * 21 + 1) << show.out;
    // These commands cannot go on without the file, but they must use the same line and status as
    // a batch. For diff the special file is the second input, after one that reads well.
    for (const std::vector<std::string>& alone :
         {std::vector<std::string>{"export", special.name}, {"import", special.name, "-o", "x"},
          {"diff", "a", special.name}}) {
      const ToolRun run = run_tool(dir.path(), alone);
      EXPECT_EQ(run.status, 2) << alone.front() << " " << special.name;
      EXPECT_EQ(run.err, line) << alone.front();
    }
  }
}

// A picture file or a PNG that is a FIFO is refused at once, not waited on.
TEST(RoundtoolInputs, APictureThatIsAFifoIsRefused) {
  // A regression here would show as a test that hangs, because opening a FIFO for reading blocks
  // until someone opens it for writing.
  const WorkDir dir;
  dir.write("r", kRound);
  fs::create_directory(dir.file("assets"));
  make_fifo(dir, "assets/back.fnt");
  fs::create_directory(dir.file("art"));
  make_fifo(dir, "art/item.png");
  struct Case {
    std::vector<std::string> args;
    std::string message;
  };
  const std::vector<Case> cases{
      {{"render", "r", "--assets", "assets"}, "cannot read assets/back.fnt: it is a FIFO, not a regular file"},
      {{"pictures", "unpack", "--assets", "assets", "-o", "png"},
       "cannot read assets/back.fnt: it is a FIFO, not a regular file"},
      {{"pictures", "pack", "art", "-o", "out"}, "cannot read art/item.png: it is a FIFO, not a regular file"},
  };
  for (const Case& refused : cases) {
    const ToolRun run = run_tool(dir.path(), refused.args);
    EXPECT_EQ(run.status, 2) << refused.message;
    EXPECT_TRUE(one_error_line(run, refused.message));
  }
  // r.png is the name render picks when no -o is given. The folders "png" and "out" must be absent
  // as well, so the inputs have to be read before an output folder is made.
  EXPECT_FALSE(dir.exists("r.png") || dir.exists("png") || dir.exists("out"));
}

// The picture files and a PNG in a folder of rounds are no rounds: a batch
// tells each on one line and reads the rounds; --any-size reads them all.
TEST(RoundtoolInputs, ABatchSkipsFilesNotOfARoundsLength) {
  const WorkDir dir;  // with title (32000 bytes), back.fnt (320) and item.fnt (1792)
  dir.write("round.1", kRound);
  dir.write("round.2", kRound);
  // One byte less and one byte more than a round.
  dir.write("short", Bytes(930, 0));
  dir.write("long", Bytes(932, 0));
  // Sorted as a shell's * would give them. The skip lines are expected in the order of the
  // arguments, so the text below follows this list without the two rounds.
  const std::vector<std::string> names{"back.fnt", "item.fnt", "long", "round.1", "round.2", "short", "title"};
  const std::string skipped =
      "roundtool: skipping back.fnt: 320 bytes, not a round file of 931 (--any-size reads it)\n"
      "roundtool: skipping item.fnt: 1792 bytes, not a round file of 931 (--any-size reads it)\n"
      "roundtool: skipping long: 932 bytes, not a round file of 931 (--any-size reads it)\n"
      "roundtool: skipping short: 930 bytes, not a round file of 931 (--any-size reads it)\n"
      "roundtool: skipping title: 32000 bytes, not a round file of 931 (--any-size reads it)\n";
  // Puts the seven names between the command and its trailing options: with({"render"}, {"-o",
  // "out"}) gives render back.fnt ... title -o out. The list is taken by value, so the caller's
  // braces can be extended in place.
  const auto with = [&](std::vector<std::string> args, std::vector<std::string> after = {}) {
    args.insert(args.end(), names.begin(), names.end());
    args.insert(args.end(), after.begin(), after.end());
    return args;
  };
  ToolRun run = run_tool(dir.path(), with({"check"}));
  // A skipped file is no failure: the status stays 0, unlike the 2 for a file that cannot be read.
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.out, "");
  EXPECT_EQ(run.err, skipped);
  run = run_tool(dir.path(), with({"render"}, {"-o", "out"}));
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.err, skipped);
  std::vector<std::string> drawn;
  for (const auto& entry : fs::directory_iterator(dir.file("out"))) drawn.push_back(entry.path().filename());
  // A directory iterator gives its entries in no set order, so they are sorted before they are
  // compared.
  std::sort(drawn.begin(), drawn.end());
  EXPECT_EQ(drawn, (std::vector<std::string>{"round.1.png", "round.2.png"}));
  run = run_tool(dir.path(), with({"show"}));
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.err, skipped);
  // The three skipped names before round.1 leave no trace on standard output.
  EXPECT_TRUE(run.out.starts_with("round.1: 931 bytes\n")) << run.out;

  run = run_tool(dir.path(), with({"check", "--any-size"}));
  // With --any-size a wrong length is no longer a reason to skip but a finding, so the status
  // becomes 1 and standard error stays empty.
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.err, "");
  EXPECT_NE(run.out.find("title: length 32000 bytes, not 931\n"), std::string::npos) << run.out;
  // --force because round.1.png and round.2.png are still there from the run above.
  run = run_tool(dir.path(), with({"render", "--any-size", "--force"}, {"-o", "out"}));
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.err, "");
  EXPECT_TRUE(fs::exists(dir.file("out/title.png")));
  // One name alone is always read, as the editor reads a short file.
  run = run_tool(dir.path(), {"check", "short"});
  // The same 930 bytes that were skipped in the batch are reported as a finding here, without
  // --any-size.
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.out, "short: length 930 bytes, not 931\n");
}

// On a terminal, check ends with one line that counts what it did.
TEST(RoundtoolInputs, CheckCountsOnATerminal) {
  const WorkDir dir;
  dir.write("clean", kRound);
  dir.write("broken", kBrokenRound);
  struct Count {
    std::vector<std::string> args;
    std::string last_line;
  };
  const std::vector<Count> counts{
      {{"check", "clean"}, "1 round, 0 findings"},
      {{"check", "clean", "clean"}, "2 rounds, 0 findings"},
      {{"check", "clean", "broken"}, "2 rounds, 2 findings"},
      {{"check", "clean", "title", "missing"}, "1 round, 0 findings, 1 skipped, 1 unreadable"},
  };
  for (const Count& count : counts) {
    e2e::ToolStreams terminal;
    terminal.terminal_stdout = true;
    const ToolRun run = run_tool(dir.path(), count.args, terminal);
    const std::vector<std::string> lines = e2e::lines_of(run.out);
    ASSERT_FALSE(lines.empty()) << count.last_line;
    EXPECT_EQ(lines.back(), count.last_line + "\r");
    // Not on a file or a pipe: a script reads findings only.
    EXPECT_EQ(run_tool(dir.path(), count.args).out.find(" findings"), std::string::npos);
  }
}

// ----- import's JSON -----

// A round's JSON with the text `value` written for rows[2][5].speed, and
// `extra` added into that cell.
std::string json_with(const std::string& value, const std::string& extra = "") {
  // Put together as text and not through a JSON library, so that spellings such as 2.50 or 1e2 and
  // a key given twice reach the tool unchanged.
  std::string text = "{\"rows\":[";
  for (int r = 0; r < rounds::kRows; ++r) {
    text += r ? ",[" : "[";
    for (int c = 0; c < rounds::kColumns; ++c) {
      // Cell 43 counted from 0, since 2 * 19 + 5 = 43; the test of the boundaries finds its byte
      // again by the same sum.
      const bool marked = r == 2 && c == 5;
      // `extra` follows the last field directly, so it has to bring its own comma, as in
      // ,"speed":3.
      text += std::string(c ? "," : "") + "{\"back\":0,\"backmove\":0,\"enuge\":0,\"item\":0,\"itemmove\":0,\"speed\":" +
              (marked ? value : "0") + ",\"amount\":0" + (marked ? extra : "") + "}";
    }
    text += "]";
  }
  return text + "]}";
}

// The tool run with standard input from `input`; its status, standard
// error and peak memory (resident, in KiB).
struct MeasuredRun {
  // Stays -1 for a child that a signal ended, which no expected status equals.
  int status = -1;
  std::string err;
  long peak_kib = 0;
};

// Forks by itself because wait4 reports the memory of exactly this child.
MeasuredRun run_measured(const WorkDir& dir, const std::vector<std::string>& args, const fs::path& input) {
  // Owns the strings that argv points into, so it must not change between filling argv and the
  // exec.
  std::vector<std::string> words{ROUNDTOOL_BINARY};
  words.insert(words.end(), args.begin(), args.end());
  std::vector<char*> argv;
  for (std::string& word : words) argv.push_back(word.data());
  // execv finds the end of the arguments by this null.
  argv.push_back(nullptr);
  const fs::path err = dir.file("measured.err");
  const pid_t child = ::fork();
  if (child == 0) {
    // The three files are opened before the chdir, so a relative path still counts from the test's
    // own folder.
    const int in = ::open(input.c_str(), O_RDONLY);
    const int out = ::open("/dev/null", O_WRONLY);
    const int error = ::open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    // 126 means that the setup failed and 127 that the tool did not start, as in a shell; neither
    // can pass for the tool's own 2. _exit is used so that the child doesn't run the test
    // program's exit handlers or flush its copied buffers.
    if (in < 0 || out < 0 || error < 0 || ::dup2(in, 0) < 0 || ::dup2(out, 1) < 0 || ::dup2(error, 2) < 0 ||
        ::chdir(dir.path().c_str()) != 0) {
      ::_exit(126);
    }
    ::execv(argv[0], argv.data());
    ::_exit(127);
  }
  int wait_status = 0;
  struct rusage usage {};
  ::wait4(child, &wait_status, 0, &usage);
  // ru_maxrss is in KiB on Linux, which is the unit the limit is compared in.
  return {WIFEXITED(wait_status) ? WEXITSTATUS(wait_status) : -1, e2e::read_text(err), usage.ru_maxrss};
}

// `piece` over and over, as often as it fits in `bytes`.
std::string repeated(const std::string& piece, std::size_t bytes) {
  std::string text;
  while (text.size() + piece.size() <= bytes) text += piece;
  return text;
}

// import of the document that `text` makes, from standard input, measured.
// The text is made and let go before the tool starts: the peak memory of a
// child counts its parent's at the fork, which must stay small.
MeasuredRun import_measured(const WorkDir& dir, const std::function<std::string()>& text, std::size_t most_bytes) {
  {
    const std::string document = text();
    EXPECT_LE(document.size(), most_bytes);
    std::ofstream(dir.file("hostile.document"), std::ios::binary) << document;
  }
  return run_measured(dir, {"import", "-", "-o", "target"}, dir.file("hostile.document"));
}

// The keys all differ, so the document cannot be refused for a duplicate before its number of keys
// is noticed.
std::string many_keys(std::size_t bytes) {
  std::string text = "{\"k0\":0";
  // The 16 bytes leave room for one more entry and the closing brace: ,"k349999":0 takes 12 bytes.
  // Four MiB hold roughly 350000 such keys, far more than the 20000 allowed.
  for (int k = 1; text.size() + 16 < bytes; ++k) text += ",\"k" + std::to_string(k) + "\":0";
  return text + "}";
}

// Inputs within the size limit that would take far more memory than their
// bytes as a document: each is refused where it goes wrong, naming the
// place, and the tool's peak memory stays below 32 MiB.
TEST(RoundtoolJson, HostileDocumentsAreRefusedEarlyInLittleMemory) {
  if (std::getenv("ROUNDEDIT_TEST_WRAPPER")) GTEST_SKIP() << "a checker's own memory would be measured";
  constexpr std::size_t kBytes = 4 << 20;
  // Each text made only when its case runs: the peak memory of a child
  // counts its parent's at the fork, which must stay small.
  struct Hostile {
    const char* what;
    std::function<std::string()> text;
    std::string message;
  };
  const std::string deeper = ": arrays and objects nested deeper than ";
  const std::vector<Hostile> hostile{
      {"nested arrays", [&] { return std::string(kBytes / 2, '[') + std::string(kBytes / 2, ']'); },
       "[0][0][0][0][0]" + deeper + "a round's document has them"},
      {"nested arrays, never closed", [&] { return std::string(kBytes, '['); },
       "[0][0][0][0][0]" + deeper + "a round's document has them"},
      {"nested objects", [&] { return repeated("{\"a\":", kBytes - 1) + "0"; },
       "a.a.a.a.a" + deeper + "a round's document has them"},
      {"a long flat array", [&] { return "[" + repeated("0,", kBytes - 3) + "0]"; },
       "the document: more than the 20000 values and keys a round's document may hold"},
      {"rows of empty arrays", [&] { return "{\"rows\":[" + repeated("[],", kBytes - 20) + "[]]}"; },
       "rows: more than the 20000 values and keys a round's document may hold"},
      // A map of Tiled may nest deeper and hold more, within limits too.
      {"a map's deep layers", [&] { return "{\"layers\":" + std::string(kBytes - 12, '[') + "}"; },
       "layers[0][0][0][0][0][0][0][0][0][0][0][0][0][0][0]" + deeper + "a map's document has them"},
      {"a map's long layers", [&] { return "{\"layers\":[" + repeated("0,", kBytes - 16) + "0]}"; },
       "layers: more than the 100000 values and keys a map's document may hold"},
      {"many keys", [&] { return many_keys(kBytes); },
       "the document: more than the 20000 values and keys a round's document may hold"},
  };
  const WorkDir dir(WorkDir::Pictures::kNone);
  for (const Hostile& input : hostile) {
    SCOPED_TRACE(input.what);
    const MeasuredRun run = import_measured(dir, input.text, kBytes);
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.err, "roundtool: -: " + input.message + "\n");
#ifndef __SANITIZE_ADDRESS__  // its shadow memory would count
    EXPECT_LT(run.peak_kib, 32 * 1024);
#endif
    EXPECT_FALSE(fs::exists(dir.file("target")));
  }
}

// A round's map whose every cell holds an item (code 0) and a bridge
// (move 1), all 266 objects in one layer named `layer_name`, as .tmj or
// .tmx text.
std::string map_of_every_cell(const std::string& layer_name, bool tmx) {
  std::string objects;
  int id = 1;
  for (int r = 0; r < rounds::kRows; ++r) {
    for (int c = 0; c < rounds::kColumns; ++c) {
      const std::string x = std::to_string(32 * c);
      const std::string y = std::to_string(56 * r + 32);
      const std::string item = std::to_string(id++);
      const std::string bridge = std::to_string(id++);
      objects += tmx ? "<object id=\"" + item + "\" type=\"item\" gid=\"257\" x=\"" + x + "\" y=\"" + y + "\"/>" +
                           "<object id=\"" + bridge + "\" type=\"bridge\" x=\"" + x + "\" y=\"" + y +
                           "\"><properties><property name=\"backmove\" type=\"int\" value=\"1\"/></properties></object>"
                     : std::string(objects.empty() ? "" : ",") + "{\"id\":" + item + ",\"type\":\"item\",\"gid\":257,\"x\":" +
                           x + ",\"y\":" + y + "},{\"id\":" + bridge + ",\"type\":\"bridge\",\"x\":" + x + ",\"y\":" + y +
                           ",\"properties\":[{\"name\":\"backmove\",\"type\":\"int\",\"value\":1}]}";
    }
  }
  std::string tiles = "1";
  for (int k = 1; k < rounds::kRows * rounds::kColumns; ++k) tiles += ",1";
  if (tmx) {
    return "<map orientation=\"orthogonal\" width=\"19\" height=\"7\" tilewidth=\"32\" tileheight=\"56\">"
           "<tileset firstgid=\"1\" name=\"back\"/><tileset firstgid=\"257\" name=\"items\"/>"
           "<layer name=\"back\"><data encoding=\"csv\">" + tiles + "</data></layer><objectgroup name=\"" + layer_name +
           "\">" + objects + "</objectgroup></map>";
  }
  return R"({"orientation":"orthogonal","width":19,"height":7,"tilewidth":32,"tileheight":56,)"
         R"("tilesets":[{"firstgid":1,"name":"back"},{"firstgid":257,"name":"items"}],)"
         R"("layers":[{"type":"tilelayer","name":"back","data":[)" + tiles +
         R"(]},{"type":"objectgroup","name":")" + layer_name + R"(","objects":[)" + objects + "]}]}";
}

// The round of map_of_every_cell.
Bytes bytes_of_every_cell() {
  Bytes bytes(rounds::kRoundFileBytes, 0);
  for (std::size_t cell = 0; cell < rounds::kRoundFileBytes / 7; ++cell) bytes[cell * 7 + 1] = 1;
  return bytes;
}

// Maps within the size limit of shapes that would cost far more memory
// than their bytes: a layer's 4 MiB name that every object's place would
// copy, millions of elements, elements nested past any map's depth. Each
// is read, or refused where it goes wrong, in little memory.
TEST(RoundtoolJson, HostileMapsAreReadInLittleMemory) {
  if (std::getenv("ROUNDEDIT_TEST_WRAPPER")) GTEST_SKIP() << "a checker's own memory would be measured";
  constexpr std::size_t kBytes = 4 << 20;
  const std::string head = "<map orientation=\"orthogonal\" width=\"19\" height=\"7\" tilewidth=\"32\" tileheight=\"56\">";
  const std::string too_many = "-: line 1: more than the 100000 elements and attributes a map's document may hold";
  struct Hostile {
    const char* what;
    std::function<std::string()> text;
    std::string message;  // empty: read
  };
  const std::vector<Hostile> hostile{
      {"a .tmj layer of 266 objects with a name of 4 MiB",
       [&] { return map_of_every_cell(std::string(kBytes - 40'000, 'N'), false); }, ""},
      {"a .tmx layer of 266 objects with a name of 4 MiB",
       [&] { return map_of_every_cell(std::string(kBytes - 40'000, 'N'), true); }, ""},
      {"4 MiB of <object/>",
       [&] { return head + "<objectgroup>" + repeated("<object/>", kBytes - 200) + "</objectgroup></map>"; },
       too_many},
      {"4 MiB of nested elements", [&] { return head + repeated("<a>", kBytes - 200); }, too_many},
      {"an element of 4 MiB of attributes", [&] { return "<map" + repeated(" a=''", kBytes - 10) + "/>"; }, too_many},
      {"elements nested deeper than a map's",
       [&] { return head + repeated("<a>", 150'000) + repeated("</a>", 200'000) + "</map>"; },
       "-: line 1: elements nested deeper than a map's document has them"},
  };
  const WorkDir dir(WorkDir::Pictures::kNone);
  for (const Hostile& input : hostile) {
    SCOPED_TRACE(input.what);
    fs::remove(dir.file("target"));
    const MeasuredRun run = import_measured(dir, input.text, kBytes);
    if (input.message.empty()) {
      EXPECT_EQ(run.status, 0) << run.err;
      EXPECT_EQ(dir.read("target"), bytes_of_every_cell());
    } else {
      EXPECT_EQ(run.status, 2);
      EXPECT_EQ(run.err, "roundtool: " + input.message + "\n");
      EXPECT_FALSE(fs::exists(dir.file("target")));
    }
#ifndef __SANITIZE_ADDRESS__  // its shadow memory would count
    EXPECT_LT(run.peak_kib, 64 * 1024);
#endif
  }
}

TEST(RoundtoolJson, EachBoundaryOfAFieldAndNumbersAsWritten) {
  struct Value {
    std::string written;
    // What follows the path of the field in the error line.
    std::string message;  // empty: accepted
  };
  // The long numbers lie at the edges of 64-bit integers: 2^64 - 1, one more than that, and one
  // less than the smallest signed value. Past these edges a parser commonly turns to floating
  // point and loses digits, while the message must repeat the number as it was written. -0 is
  // refused for its sign although it equals 0.
  const std::vector<Value> values{
      {"0", ""},
      {"255", ""},
      {"256", "300"},  // replaced below
      {"-1", "-1 is outside 0..255"},
      {"-0", "-0 is outside 0..255"},
      {"1e2", "1e2 is not a whole number"},
      {"2.50", "2.50 is not a whole number"},
      {"255.0", "255.0 is not a whole number"},
      {"18446744073709551615", "18446744073709551615 is outside 0..255"},
      {"18446744073709551616", "18446744073709551616 is outside 0..255"},
      {"-9223372036854775809", "-9223372036854775809 is outside 0..255"},
      {"\"7\"", "\"7\" is not a whole number"},
      {"null", "null is not a whole number"},
      {"true", "true is not a whole number"},
      {"[1]", "an array is not a whole number"},
      {"{}", "an object is not a whole number"},
  };
  const WorkDir dir(WorkDir::Pictures::kNone);
  // A copy, because the message for 256 is set inside the loop.
  for (Value value : values) {
    if (value.written == "256") value.message = "256 is outside 0..255";
    // Written anew for each value. --force is needed to replace it, and a refused value must leave
    // these three bytes in place.
    dir.write("target", Bytes{1, 2, 3});
    const ToolRun run = run_tool(dir.path(), {"import", "-", "-o", "target", "--force"}, json_with(value.written));
    if (value.message.empty()) {
      EXPECT_EQ(run.status, 0) << value.written << run.err;
      // ASSERT, since the next line indexes into the file.
      ASSERT_EQ(dir.read("target").size(), rounds::kRoundFileBytes);
      // (2 * 19 + 5) * 7 + 5 = 306: the cell's 7 bytes start at 301, and speed is its sixth field.
      EXPECT_EQ(std::to_string(dir.read("target")[(2 * 19 + 5) * 7 + 5]), value.written);
    } else {
      EXPECT_EQ(run.status, 2) << value.written;
      EXPECT_TRUE(one_error_line(run, "-: rows[2][5].speed: " + value.message)) << value.written;
      EXPECT_EQ(dir.read("target"), (Bytes{1, 2, 3})) << value.written;
    }
  }
}

TEST(RoundtoolJson, ADuplicatedKeyIsRefusedByName) {
  struct Duplicate {
    std::string document;
    std::string message;
  };
  const std::string round = json_with("0");
  // The second case repeats a key inside an object nested in a cell, with equal values: the
  // repetition counts, not a contradiction. The last two drop the opening brace of the round with
  // substr(1) and put a new beginning in front, so the key clashes at the top level.
  const std::vector<Duplicate> duplicates{
      {json_with("0", ",\"speed\":3"), "rows[2][5]: the key \"speed\" appears twice"},
      {json_with("0", ",\"note\":{\"a\":1,\"a\":1}"), "rows[2][5].note: the key \"a\" appears twice"},
      {"{\"rows\":[]," + round.substr(1), "the document: the key \"rows\" appears twice"},
      {"{\"version\":1,\"version\":1," + round.substr(1), "the document: the key \"version\" appears twice"},
  };
  const WorkDir dir(WorkDir::Pictures::kNone);
  for (const Duplicate& duplicate : duplicates) {
    const ToolRun run = run_tool(dir.path(), {"import", "-", "-o", "target"}, duplicate.document);
    EXPECT_EQ(run.status, 2) << duplicate.message;
    EXPECT_TRUE(one_error_line(run, "-: " + duplicate.message));
    EXPECT_FALSE(dir.exists("target"));
  }
  // The same key in two objects is no duplicate.
  EXPECT_EQ(run_tool(dir.path(), {"import", "-", "-o", "target"}, round).status, 0);
}

// A JSON input larger than any round's is refused before it is read: a
// file by its size, standard input at the first byte past the limit.
TEST(RoundtoolJson, AnInputPastTheSizeLimitIsRefused) {
  constexpr std::size_t kLimit = 4 << 20;
  const std::string round = json_with("0");
  // Blanks after the document are valid JSON, so they bring it to the exact limit without changing
  // what it says.
  const std::string at_limit = round + std::string(kLimit - round.size(), ' ');
  const WorkDir dir(WorkDir::Pictures::kNone);
  dir.write("at.json", Bytes(at_limit.begin(), at_limit.end()));
  // Exactly the limit is still accepted, from a file and from standard input alike; the refusals
  // below start one byte later.
  EXPECT_EQ(run_tool(dir.path(), {"import", "at.json", "-o", "a"}).status, 0);
  EXPECT_EQ(run_tool(dir.path(), {"import", "-", "-o", "b"}, at_limit).status, 0);

  {
    // Creates the file empty, because resize_file needs one that exists. The stream is closed by
    // the block before the size changes.
    std::ofstream grow(dir.file("over.json"), std::ios::app);
  }
  fs::resize_file(dir.file("over.json"), 700u << 20);  // sparse: nothing is written
  ToolRun run = run_tool(dir.path(), {"import", "over.json", "-o", "c"});
  EXPECT_EQ(run.status, 2);
  EXPECT_TRUE(one_error_line(
      run, "cannot read over.json: 734003200 bytes, more than the 4194304 bytes that a round's JSON may hold"));
  // One byte too many. A stream has no size to ask for, so this message gives the limit but no
  // length, unlike the one for a file.
  run = run_tool(dir.path(), {"import", "-", "-o", "d"}, at_limit + " ");
  EXPECT_EQ(run.status, 2);
  EXPECT_TRUE(one_error_line(run, "cannot read -: more than the 4194304 bytes that a round's JSON may hold"));
  EXPECT_FALSE(dir.exists("c") || dir.exists("d"));
}

// ----- pictures and help -----

TEST(RoundtoolPictures, PackOfADanglingLinkNamesIt) {
  const WorkDir dir;
  fs::create_directory(dir.file("art"));
  // The name is there but what it points to is not. The error has to name art/back.png, the file
  // pack was looking for, and not gone.png; the link also must not be passed over as if there were
  // no picture.
  fs::create_symlink("gone.png", dir.file("art/back.png"));
  const ToolRun run = run_tool(dir.path(), {"pictures", "pack", "art", "-o", "out"});
  EXPECT_EQ(run.status, 2);
  EXPECT_TRUE(one_error_line(run, "cannot read art/back.png: No such file or directory"));
  // The failed read comes before the output folder is made.
  EXPECT_FALSE(dir.exists("out"));
}

// A name the tool prints, from the command line or from a folder, is one
// piece of one line: one that holds a newline, an escape sequence, a bell
// or a space is quoted and escaped as the editor shows names, on standard
// error and on standard output alike; a plain name is shown as it is.
TEST(RoundtoolCommandLine, NamesAreShownAsOnePieceOfOneLine) {
  const WorkDir dir;
  dir.write("r", kRound);
  dir.write("\x1b[2Jout", Bytes{1});
  dir.write("my map.tmj", Bytes{'[', ']'});
  dir.write("r\t1", kRound);
  dir.write("s\x7f", Bytes(930, 0));
  dir.write("b\x1b]0;t\a", kBrokenRound);
  struct Case {
    std::vector<std::string> args;
    std::string err;
    std::string out_start;
  };
  const std::vector<Case> cases{
      {{"check", "a\nroundtool: all clean"},
       "roundtool: cannot read \"a\\nroundtool: all clean\": No such file or directory\n", ""},
      {{"export", "r", "-o", "\x1b[2Jout"}, "roundtool: cannot write \"\\033[2Jout\": it exists (--force replaces it)\n", ""},
      {{"import", "my map.tmj", "-o", "x"}, "roundtool: \"my map.tmj\": the document: not a Tiled map object\n", ""},
      {{"show", "r\t1"}, "", "\"r\\t1\": 931 bytes\n"},
      {{"check", "b\x1b]0;t\a"}, "", "\"b\\033]0;t\\a\": row 0, column 0, item "},
      {{"check", "r", "s\x7f"},
       "roundtool: skipping \"s\\177\": 930 bytes, not a round file of 931 (--any-size reads it)\n", ""},
      {{"render", "r", "r", "-o", "o\rut"}, "roundtool: r and r would both be rendered to \"o\\rut/r.png\"\n", ""},
  };
  for (const Case& shown : cases) {
    SCOPED_TRACE(shown.args.front());
    const ToolRun run = run_tool(dir.path(), shown.args);
    EXPECT_EQ(run.err, shown.err);
    EXPECT_TRUE(run.out.starts_with(shown.out_start)) << run.out;
  }
  EXPECT_FALSE(dir.exists("x"));
}

// Each help page tells only what belongs to its own subcommand.
TEST(RoundtoolCommandLine, EachHelpShowsItsOwnFooter) {
  struct Page {
    std::vector<std::string> args;
    // Whether the page carries the line on how rows and columns are counted.
    bool counts_rows;
    const char* status;
  };
  const char* done = "Exit status: 0 done, 2 a usage, read or write error.";
  const std::vector<Page> pages{
      {{"--help"}, false, "Exit status: 0 done (check: clean, diff: the same), 1 check found a broken rule"},
      {{"render", "--help"}, false, done},
      {{"show", "--help"}, true, done},
      {{"check", "--help"}, true, "Exit status: 0 every round clean, 1 a rule broken, 2 a usage or read error."},
      {{"diff", "--help"}, true, "Exit status: 0 the same, 1 they differ, 2 a usage or read error."},
      {{"export", "--help"}, true, done},
      {{"import", "--help"}, true, done},
      {{"pictures", "--help"}, false, done},
      {{"pictures", "unpack", "--help"}, false, done},
      {{"pictures", "pack", "--help"}, false, done},
      {{"mirror", "--help"}, false, done},
      {{"shift", "--help"}, false, done},
  };
  const WorkDir dir(WorkDir::Pictures::kNone);
  for (const Page& page : pages) {
    const std::string shown = page.args.front() + " " + page.args.back();
    const ToolRun run = run_tool(dir.path(), page.args);
    EXPECT_EQ(run.status, 0) << shown;
    // Two truth values are compared, so a page that shows the line without need fails just as one
    // that lacks it.
    EXPECT_EQ(run.out.find("Rows and columns count from 0.") != std::string::npos, page.counts_rows) << shown;
    EXPECT_NE(run.out.find(page.status), std::string::npos) << shown << run.out;
    const std::vector<std::string> writers{"render", "export", "import", "mirror", "shift"};
    // With two words, the first decides: render writes, while check and the bare pictures page do
    // not. Three words are pictures unpack or pictures pack, which both write. The general --help
    // is one word and counts as not writing, so it must not mention --force.
    const bool writes = page.args.size() == 2
                            ? std::find(writers.begin(), writers.end(), page.args.front()) != writers.end()
                            : page.args.size() == 3;
    EXPECT_EQ(run.out.find("--force") != std::string::npos, writes) << shown;
  }
}

}  // namespace

#endif
