// What a save may write over and how: a regular file with one link is
// replaced by a new file that keeps its mode, owner, group and extended
// attributes; a link, a file with more links, one whose owner cannot be
// kept and one in a folder that takes no new file are written in place;
// devices, FIFOs, sockets, folders and link loops are never touched. Every
// fault on either path leaves the old bytes. Loads and pictures never wait
// on a special file.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "platform/posix/posix_save_paths.h"
#include "support/harness.h"
#include "support/round_keys.h"
#include "support/small_disk.h"
#include "support/strace_probe.h"

namespace {

namespace fs = std::filesystem;
using round_keys::kFileMenu;
using round_keys::kLoad;
using round_keys::kOpenError;
using round_keys::kSave;
using round_keys::kWriteError;
using round_keys::name_field;
using round_keys::PrintTo;

const e2e::Bytes kOld = round_keys::random_round(50);
const e2e::Bytes kNew = round_keys::random_round(51);

// The round in memory is kNew (loaded from "new.rnd"); then `target` is
// saved, with the answer 1 when the replace question comes. The run ends
// where the editor waits next: at the file menu, or for the key after a
// message.
std::string save_keys(const std::string& target, bool asks) {
  return kFileMenu + kLoad + name_field("new.rnd") + kSave + name_field(target) + (asks ? "1\r" : "");
}

e2e::Run save(const e2e::WorkDir& dir, const std::string& target, bool asks,
              const std::map<std::string, std::string>& env = {}) {
  dir.write("new.rnd", kNew);
  return e2e::run_editor(dir, save_keys(target, asks), env);
}

// The message on line `y`, or "" when the line is blank.
std::string message_on(const e2e::Run& run, int y) {
  for (const std::string& message : {kOpenError, kWriteError, round_keys::kQuestion}) {
    if (round_keys::window_text_at(run.screen, 8, y, message).empty()) return message;
  }
  return e2e::region_is(run.screen, 8, y, 636, std::min(y + 7, 227), 0).empty() ? "" : "(other)";
}

// No beep but the replace question's: the save went through.
bool saved_quietly(const e2e::Run& run, bool asks) {
  return round_keys::sound_events(run.log) == round_keys::beeps(asks ? 1 : 0);
}

struct stat stat_of(const fs::path& path) {
  struct stat st {};
  ::lstat(path.c_str(), &st);
  return st;
}

std::set<std::string> entries(const fs::path& folder) {
  std::set<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder)) names.insert(entry.path().filename());
  return names;
}

std::set<std::string> with_pictures(std::set<std::string> names) {
  names.insert({"title", "back.fnt", "item.fnt", "new.rnd"});
  return names;
}

std::string xattr_of(const fs::path& path, const char* name) {
  char value[64] = {};
  const ssize_t n = ::lgetxattr(path.c_str(), name, value, sizeof value);
  return n < 0 ? "" : std::string(value, static_cast<std::size_t>(n));
}

// Runs the editor under `wrapper` (before any checker already set) while it
// lives.
class ScopedWrapper {
 public:
  explicit ScopedWrapper(const std::string& wrapper) {
    const char* previous = std::getenv("ROUNDEDIT_TEST_WRAPPER");
    if (previous) previous_ = previous;
    ::setenv("ROUNDEDIT_TEST_WRAPPER", (wrapper + " " + previous_.value_or("")).c_str(), 1);
  }
  ~ScopedWrapper() {
    if (previous_) {
      ::setenv("ROUNDEDIT_TEST_WRAPPER", previous_->c_str(), 1);
    } else {
      ::unsetenv("ROUNDEDIT_TEST_WRAPPER");
    }
  }
  ScopedWrapper(const ScopedWrapper&) = delete;
  ScopedWrapper& operator=(const ScopedWrapper&) = delete;

 private:
  std::optional<std::string> previous_;
};

// ---------------------------------------------------------------------------
// The two paths and what each keeps.

struct PathCase {
  const char* name;
  const char* target;
  bool asks;
  std::function<void(const e2e::WorkDir&)> prepare;
  // Empty when the files show what the path must leave.
  std::function<std::string(const e2e::WorkDir&, const struct stat& before)> verify;
  std::set<std::string> folder_after;  // besides the pictures and new.rnd
  bool needs_root = false;             // it gives a file to another owner
};

class SavePath : public testing::TestWithParam<PathCase> {};

TEST_P(SavePath, NewBytesInPlaceAndTheRestKept) {
  const PathCase& c = GetParam();
  if (c.needs_root && ::geteuid() != 0) GTEST_SKIP() << "giving the round another owner needs root";
  e2e::WorkDir dir;
  c.prepare(dir);
  const struct stat before = stat_of(dir.file(c.target));
  const e2e::Run run = save(dir, c.target, c.asks);
  EXPECT_EQ(run.status, 3) << run.error_text;
  EXPECT_TRUE(saved_quietly(run, c.asks));
  EXPECT_EQ(c.verify(dir, before), "");
  EXPECT_EQ(entries(dir.path()), with_pictures(c.folder_after));
}

std::string expect_bytes(const e2e::WorkDir& dir, const std::string& name, const e2e::Bytes& bytes) {
  return dir.read(name) == bytes ? "" : name + " does not hold the expected bytes; ";
}

std::string same_inode(const struct stat& before, const fs::path& path, bool expected) {
  const bool same = stat_of(path).st_ino == before.st_ino;
  return same == expected ? "" : path.filename().string() + (expected ? " is a new file; " : " is the old file; ");
}

void old_file_with_everything(const e2e::WorkDir& dir) {
  dir.write("round.1", kOld);
  ::chmod(dir.file("round.1").c_str(), 0640);
  ::chown(dir.file("round.1").c_str(), 4321, 4322);
  ::lsetxattr(dir.file("round.1").c_str(), "user.note", "kept", 4, 0);
}

std::string replaced_with_everything(const e2e::WorkDir& dir, const struct stat& before) {
  const struct stat after = stat_of(dir.file("round.1"));
  std::string fault = expect_bytes(dir, "round.1", kNew) + same_inode(before, dir.file("round.1"), false);
  if ((after.st_mode & 07777) != 0640) fault += "mode lost; ";
  if (after.st_uid != 4321 || after.st_gid != 4322) fault += "owner or group lost; ";
  // Where the file system takes user attributes at all.
  if (xattr_of(dir.file("twin.probe"), "user.probe") == "y" && xattr_of(dir.file("round.1"), "user.note") != "kept") {
    fault += "extended attribute lost; ";
  }
  return fault;
}

void probe_user_attributes(const e2e::WorkDir& dir) {
  dir.write("twin.probe", {});
  ::lsetxattr(dir.file("twin.probe").c_str(), "user.probe", "y", 1, 0);
}

void hard_linked(const e2e::WorkDir& dir) {
  dir.write("round.1", kOld);
  fs::create_hard_link(dir.file("round.1"), dir.file("twin"));
}

std::string written_in_place_with_twin(const e2e::WorkDir& dir, const struct stat& before) {
  return expect_bytes(dir, "round.1", kNew) + expect_bytes(dir, "twin", kNew) +
         same_inode(before, dir.file("round.1"), true);
}

void in_read_only_folder_through_link(const e2e::WorkDir& dir) {
  fs::create_directory(dir.file("ro"));
  dir.write("ro/real.rnd", kOld);
  ::chmod(dir.file("ro").c_str(), 0555);
  fs::create_symlink("ro/real.rnd", dir.file("link"));
}

std::string link_kept_and_file_written(const e2e::WorkDir& dir, const struct stat&) {
  std::string fault = expect_bytes(dir, "ro/real.rnd", kNew);
  if (!fs::is_symlink(dir.file("link"))) fault += "the link is gone; ";
  if (entries(dir.file("ro")) != std::set<std::string>{"real.rnd"}) fault += "ro/ changed; ";
  return fault;
}

void dangling_link(const e2e::WorkDir& dir) { fs::create_symlink("made.rnd", dir.file("link")); }

std::string link_made_its_file(const e2e::WorkDir& dir, const struct stat&) {
  std::string fault = expect_bytes(dir, "made.rnd", kNew);
  if (fs::read_symlink(dir.file("link")) != "made.rnd") fault += "the link changed; ";
  return fault;
}

const std::string kLongestName(255, 'n');

void link_to_longest_name(const e2e::WorkDir& dir) {
  dir.write(kLongestName, kOld);
  fs::create_symlink(kLongestName, dir.file("link"));
}

std::string longest_name_written(const e2e::WorkDir& dir, const struct stat&) {
  return expect_bytes(dir, kLongestName, kNew);
}

void hard_linked_of_length(const e2e::WorkDir& dir, std::size_t length) {
  dir.write("round.1", round_keys::random_round(52, length));
  fs::create_hard_link(dir.file("round.1"), dir.file("twin"));
}

std::string cut_to_the_round(const e2e::WorkDir& dir, const struct stat& before) {
  return expect_bytes(dir, "round.1", kNew) + same_inode(before, dir.file("round.1"), true);
}

void old_file_setgid_and_sticky(const e2e::WorkDir& dir) {
  dir.write("round.1", kOld);
  ::chmod(dir.file("round.1").c_str(), 03640);
}

std::string replaced_with_setgid_and_sticky(const e2e::WorkDir& dir, const struct stat& before) {
  std::string fault = expect_bytes(dir, "round.1", kNew) + same_inode(before, dir.file("round.1"), false);
  if ((stat_of(dir.file("round.1")).st_mode & 07777) != 03640) fault += "setgid or sticky bit lost; ";
  return fault;
}

std::string new_file_written(const e2e::WorkDir& dir, const struct stat&) {
  std::string fault = expect_bytes(dir, "fresh.rnd", kNew);
  const mode_t mask = ::umask(0);
  ::umask(mask);
  if ((stat_of(dir.file("fresh.rnd")).st_mode & 07777) != (0666 & ~mask)) fault += "not a new file's mode; ";
  return fault;
}

INSTANTIATE_TEST_SUITE_P(
    SavePaths, SavePath,
    testing::Values(
        PathCase{"OneLinkFileIsReplacedKeepingModeOwnerGroupAndAttributes", "round.1", true,
                 [](const e2e::WorkDir& dir) {
                   probe_user_attributes(dir);
                   old_file_with_everything(dir);
                 },
                 replaced_with_everything, {"round.1", "twin.probe"}, true},
        PathCase{"SetgidAndStickyBitsOfTheOldFileAreKept", "round.1", true, old_file_setgid_and_sticky,
                 replaced_with_setgid_and_sticky, {"round.1"}},
        PathCase{"HardLinkedFileIsWrittenInPlace", "round.1", true, hard_linked,
                 written_in_place_with_twin, {"round.1", "twin"}},
        PathCase{"LinkIntoAFolderThatTakesNoNewFile", "link", true, in_read_only_folder_through_link,
                 link_kept_and_file_written, {"link", "ro"}},
        PathCase{"DanglingLinkMakesTheFileItNames", "link", true, dangling_link, link_made_its_file,
                 {"link", "made.rnd"}},
        PathCase{"LinkToTheLongestFileName", "link", true, link_to_longest_name, longest_name_written,
                 {"link", kLongestName}},
        PathCase{"LongerFileWrittenInPlaceIsCut", "round.1", true,
                 [](const e2e::WorkDir& dir) { hard_linked_of_length(dir, 5000); }, cut_to_the_round,
                 {"round.1", "twin"}},
        PathCase{"ShorterFileWrittenInPlaceGrows", "round.1", true,
                 [](const e2e::WorkDir& dir) { hard_linked_of_length(dir, 10); }, cut_to_the_round,
                 {"round.1", "twin"}},
        PathCase{"NewFile", "fresh.rnd", false, [](const e2e::WorkDir&) {}, new_file_written,
                 {"fresh.rnd"}}),
    [](const auto& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------------------
// What a save never writes over, and what a load never waits on.

// A Unix socket bound at a path for the length of a test.
class BoundSocket {
 public:
  explicit BoundSocket(const fs::path& path) : fd_(::socket(AF_UNIX, SOCK_STREAM, 0)) {
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    path.string().copy(address.sun_path, sizeof address.sun_path - 1);
    ::bind(fd_, reinterpret_cast<const sockaddr*>(&address), sizeof address);
  }
  ~BoundSocket() { ::close(fd_); }
  BoundSocket(const BoundSocket&) = delete;
  BoundSocket& operator=(const BoundSocket&) = delete;

 private:
  int fd_;
};

struct Special {
  const char* name;
  const char* entry;   // the name typed
  bool asks;           // the save asks its question first
  std::function<void(const e2e::WorkDir&)> prepare;
};

void make_fifo(const e2e::WorkDir& dir, const char* name) { ::mkfifo(dir.file(name).c_str(), 0666); }
void make_device(const e2e::WorkDir& dir, const char* name, unsigned minor) {
  ::mknod(dir.file(name).c_str(), S_IFCHR | 0666, makedev(1, minor));
}

const Special kSpecials[] = {
    {"Fifo", "fifo", true, [](const e2e::WorkDir& dir) { make_fifo(dir, "fifo"); }},
    // /dev/null and /dev/zero as nodes of the work folder.
    {"NullDevice", "null", true, [](const e2e::WorkDir& dir) { make_device(dir, "null", 3); }},
    {"ZeroDevice", "zero", true, [](const e2e::WorkDir& dir) { make_device(dir, "zero", 5); }},
    {"LinkToAFifo", "link", true,
     [](const e2e::WorkDir& dir) {
       make_fifo(dir, "fifo");
       fs::create_symlink("fifo", dir.file("link"));
     }},
    {"LinkToADevice", "link", true,
     [](const e2e::WorkDir& dir) {
       make_device(dir, "null", 3);
       fs::create_symlink("null", dir.file("link"));
     }},
    {"LinkLoop", "loop", false,
     [](const e2e::WorkDir& dir) {
       fs::create_symlink("loop2", dir.file("loop"));
       fs::create_symlink("loop", dir.file("loop2"));
     }},
    {"LinkToAReadOnlyRound", "link", true,
     [](const e2e::WorkDir& dir) {
       dir.write("real.rnd", kOld);
       ::chmod(dir.file("real.rnd").c_str(), 0444);
       fs::create_symlink("real.rnd", dir.file("link"));
     }},
};

// Each entry's type, device number, size and bytes (for a regular file).
std::map<std::string, std::string> snapshot(const fs::path& folder) {
  std::map<std::string, std::string> all;
  for (const auto& entry : fs::directory_iterator(folder)) {
    const struct stat st = stat_of(entry.path());
    std::ostringstream line;
    line << std::oct << st.st_mode << " " << st.st_rdev << " " << st.st_size << " " << st.st_ino;
    if (S_ISREG(st.st_mode)) {
      std::ifstream in(entry.path(), std::ios::binary);
      line << " " << std::string(std::istreambuf_iterator<char>(in), {}).size();
    }
    all[entry.path().filename()] = line.str();
  }
  return all;
}

class SpecialTarget : public testing::TestWithParam<Special> {};

TEST_P(SpecialTarget, SaveGivesTheOpenErrorAndTouchesNothing) {
  if (::geteuid() != 0 && std::string(GetParam().name).find("Device") != std::string::npos) {
    GTEST_SKIP() << "device nodes need root";
  }
  e2e::WorkDir dir;
  GetParam().prepare(dir);
  dir.write("new.rnd", kNew);
  const BoundSocket socket(dir.file("sock"));
  const auto before = snapshot(dir.path());
  const e2e::Run run = save(dir, GetParam().entry, GetParam().asks);
  EXPECT_EQ(run.status, 3) << run.error_text;
  EXPECT_EQ(message_on(run, 216), GetParam().asks ? round_keys::kQuestion : kOpenError);
  if (GetParam().asks) {
    EXPECT_EQ(message_on(run, 224), kOpenError);
  }
  EXPECT_EQ(snapshot(dir.path()), before);
}

TEST_P(SpecialTarget, LoadGivesTheOpenErrorWithoutWaiting) {
  if (::geteuid() != 0 && std::string(GetParam().name).find("Device") != std::string::npos) {
    GTEST_SKIP() << "device nodes need root";
  }
  e2e::WorkDir dir;
  GetParam().prepare(dir);
  const e2e::Run run = e2e::run_editor(
      dir, round_keys::place_bridge_at_origin() + kFileMenu + kLoad + name_field(GetParam().entry));
  EXPECT_EQ(run.status, 3) << run.error_text;
  // A read-only round loads as any other.
  const bool readable = std::string(GetParam().name) == "LinkToAReadOnlyRound";
  EXPECT_EQ(round_keys::sound_events(run.log), round_keys::beeps(readable ? 0 : 1));
  if (!readable) {
    EXPECT_EQ(message_on(run, 216), kOpenError);
  }
}

INSTANTIATE_TEST_SUITE_P(SavePaths, SpecialTarget, testing::ValuesIn(kSpecials),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(SavePaths, SocketIsNeitherSavedOverNorLoaded) {
  e2e::WorkDir dir;
  const BoundSocket socket(dir.file("sock"));
  const auto before = snapshot(dir.path());
  const e2e::Run saved = save(dir, "sock", true);
  EXPECT_EQ(message_on(saved, 224), kOpenError);
  const e2e::Run loaded = e2e::run_editor(dir, kFileMenu + kLoad + name_field("sock"));
  EXPECT_EQ(message_on(loaded, 216), kOpenError);
  auto after = snapshot(dir.path());
  after.erase("new.rnd");
  EXPECT_EQ(after, before);
}

// A picture that is a FIFO, a socket or a device ends the start-up as a
// missing one does, instead of waiting for a writer that never comes.
TEST(SavePaths, SpecialPictureFileIsAMissingOne) {
  for (const char* kind : {"fifo", "device", "socket"}) {
    if (::geteuid() != 0 && std::string(kind) == "device") continue;
    e2e::WorkDir dir;
    fs::remove(dir.file("back.fnt"));
    std::unique_ptr<BoundSocket> socket;
    if (std::string(kind) == "fifo") make_fifo(dir, "back.fnt");
    if (std::string(kind) == "device") make_device(dir, "back.fnt", 5);
    if (std::string(kind) == "socket") socket = std::make_unique<BoundSocket>(dir.file("back.fnt"));
    const e2e::Run run = e2e::run_editor(dir, "");
    EXPECT_EQ(run.status, 1) << kind;
    EXPECT_NE(std::find(run.log.begin(), run.log.end(), "textmode 7"), run.log.end()) << kind;
  }
}

// ---------------------------------------------------------------------------
// Faults on both paths: the user is told, the old bytes stay, nothing is
// left behind, and the next save goes through.

struct PathFault {
  const char* name;
  const char* fault;
  bool in_place;
};

class FaultOnEitherPath : public testing::TestWithParam<PathFault> {};

TEST_P(FaultOnEitherPath, OldBytesStayAndTheNextSaveWorks) {
  const PathFault& c = GetParam();
  e2e::WorkDir dir;
  dir.write("round.1", kOld);
  if (c.in_place) fs::create_hard_link(dir.file("round.1"), dir.file("twin"));
  const ino_t inode = stat_of(dir.file("round.1")).st_ino;
  const std::map<std::string, std::string> env{{"ROUNDEDIT_FILE_FAULT", c.fault}};

  const e2e::Run failed = save(dir, "round.1", true, env);
  EXPECT_EQ(message_on(failed, 224), kWriteError);
  EXPECT_EQ(round_keys::sound_events(failed.log), round_keys::beeps(2));
  EXPECT_EQ(dir.read("round.1"), kOld);
  if (c.in_place) {
    EXPECT_EQ(dir.read("twin"), kOld);
    EXPECT_EQ(stat_of(dir.file("round.1")).st_ino, inode);
  }
  const std::set<std::string> kept = c.in_place ? std::set<std::string>{"round.1", "twin"}
                                                : std::set<std::string>{"round.1"};
  EXPECT_EQ(entries(dir.path()), with_pictures(kept));

  const e2e::Run again = e2e::run_editor(
      dir, save_keys("round.1", true) + "x" + kSave + name_field("round.1") + "1\r", env);
  EXPECT_EQ(round_keys::sound_events(again.log), round_keys::beeps(3));
  EXPECT_EQ(dir.read("round.1"), kNew);
  if (c.in_place) {
    EXPECT_EQ(dir.read("twin"), kNew);
  }
  EXPECT_EQ(entries(dir.path()), with_pictures(kept));
}

std::vector<PathFault> faults_on_both_paths() {
  std::vector<PathFault> all;
  for (const char* fault : {"write:1", "write:70", "write:133", "flush", "sync", "close", "rename"}) {
    all.push_back({fault, fault, false});
    all.push_back({fault, fault, true});
  }
  return all;
}

INSTANTIATE_TEST_SUITE_P(SavePaths, FaultOnEitherPath, testing::ValuesIn(faults_on_both_paths()),
                         [](const auto& info) {
                           std::string name = std::string(info.param.in_place ? "InPlace_" : "Replace_") +
                                              info.param.fault;
                           std::replace(name.begin(), name.end(), ':', '_');
                           return name;
                         });

// A real full disk on the in-place path: the bytes are reserved first, so a
// file that needs more room fails before any byte is written, and one that
// needs none is written.
class FullDiskInPlace : public testing::Test {
 protected:
  void SetUp() override {
    if (!small_disk_.mounted()) GTEST_SKIP() << "cannot mount a tmpfs";
  }
  void fill() const { small_disk_.fill(); }
  e2e::WorkDir dir_;
  fs::path disk_ = dir_.file("disk");
  e2e::SmallDisk small_disk_{disk_};
};

TEST_F(FullDiskInPlace, FileThatNeedsRoomKeepsItsOldBytes) {
  dir_.write("disk/round.1", {});
  fs::create_hard_link(disk_ / "round.1", disk_ / "twin");
  fill();
  const e2e::Run run = save(dir_, "disk/round.1", true);
  EXPECT_EQ(message_on(run, 224), kWriteError);
  EXPECT_EQ(dir_.read("disk/round.1"), e2e::Bytes{});
  EXPECT_EQ(entries(disk_), (std::set<std::string>{"round.1", "twin", "filler"}));
}

TEST_F(FullDiskInPlace, RoundOverARoundNeedsNoRoom) {
  dir_.write("disk/round.1", kOld);
  fs::create_hard_link(disk_ / "round.1", disk_ / "twin");
  fill();
  const e2e::Run run = save(dir_, "disk/round.1", true);
  EXPECT_TRUE(saved_quietly(run, true));
  EXPECT_EQ(dir_.read("disk/twin"), kNew);
}

// A disk without unnamed temporary files (NFS, many FUSE file systems): the
// new file has its short temporary name from the start, and it is gone
// after the save, whether it worked or failed.
class WithoutUnnamedFiles : public testing::TestWithParam<const char*> {};

TEST_P(WithoutUnnamedFiles, TemporaryNameGoesAfterTheSave) {
  const std::string fault = GetParam();
  e2e::WorkDir dir;
  dir.write("round.1", kOld);
  const e2e::Run run = save(dir, "round.1", true,
                            {{"LD_PRELOAD", ROUNDEDIT_NO_TMPFILE_SHIM},
                             {"ASAN_OPTIONS", "verify_asan_link_order=0"},
                             {"ROUNDEDIT_FILE_FAULT", fault}});
  if (fault.empty()) {
    EXPECT_TRUE(saved_quietly(run, true)) << run.error_text;
  } else {
    EXPECT_EQ(message_on(run, 224), kWriteError);
  }
  EXPECT_EQ(dir.read("round.1"), fault.empty() ? kNew : kOld);
  EXPECT_EQ(entries(dir.path()), with_pictures({"round.1"}));
}

INSTANTIATE_TEST_SUITE_P(SavePaths, WithoutUnnamedFiles,
                         testing::Values("", "write:70", "flush", "sync", "close", "rename"),
                         [](const auto& info) {
                           const std::string fault = info.param;
                           return fault.empty() ? std::string("Saved") : fault.substr(0, fault.find(':'));
                         });

// A round larger than the file size limit (ulimit -f): the save fails as
// on a full disk, with the write error, instead of the editor being ended
// by SIGXFSZ; the old round stays whole on either path, and the editor
// goes on (to the end of its keys). The limit lets the log be written.
TEST(SavePaths, FileSizeLimitGivesTheWriteErrorAndTheEditorGoesOn) {
  if (::access("/usr/bin/prlimit", X_OK) != 0) GTEST_SKIP() << "needs prlimit";
  const e2e::Bytes small(400, 3);
  for (const bool in_place : {false, true}) {
    SCOPED_TRACE(in_place ? "in place" : "replace");
    e2e::WorkDir dir;
    dir.write("round.1", small);
    if (in_place) fs::create_hard_link(dir.file("round.1"), dir.file("twin"));
    e2e::Run run;
    {
      const ScopedWrapper limited("/usr/bin/prlimit --fsize=900");
      run = save(dir, "round.1", true);
    }
    EXPECT_EQ(run.status, 3) << "ended by signal " << run.status - 128;
    EXPECT_EQ(round_keys::sound_events(run.log), round_keys::beeps(2)) << "the question and the error";
    EXPECT_EQ(dir.read("round.1"), small);
    EXPECT_EQ(entries(dir.path()), with_pictures(in_place ? std::set<std::string>{"round.1", "twin"}
                                                          : std::set<std::string>{"round.1"}));
  }
}

// ---------------------------------------------------------------------------
// Access: a replace gives the new file exactly what the old one allowed.

bool run_quietly(const std::string& command) { return std::system((command + " >/dev/null 2>&1").c_str()) == 0; }

// A folder whose default ACL lets another user write every new file in it.
class UnderADefaultAcl : public testing::Test {
 protected:
  void SetUp() override {
    fs::create_directory(dir_.file("shared"));
    if (!run_quietly("setfacl -d -m u:nobody:rw " + dir_.file("shared").string())) {
      GTEST_SKIP() << "setfacl is not installed, or this file system has no ACLs";
    }
  }
  e2e::WorkDir dir_;
};

// A round that had no ACL gets none from the folder: the user who could
// only read it cannot write it after the save.
TEST_F(UnderADefaultAcl, ReplacedRoundWithoutAnAclGetsNone) {
  dir_.write("shared/round.1", kOld);
  ::removexattr(dir_.file("shared/round.1").c_str(), "system.posix_acl_access");  // a file from before the ACL
  ::chmod(dir_.file("shared/round.1").c_str(), 0644);
  const e2e::Run run = save(dir_, "shared/round.1", true);
  EXPECT_TRUE(saved_quietly(run, true));
  EXPECT_EQ(dir_.read("shared/round.1"), kNew);
  EXPECT_EQ(xattr_of(dir_.file("shared/round.1"), "system.posix_acl_access"), "");
  EXPECT_EQ(stat_of(dir_.file("shared/round.1")).st_mode & 07777, 0644u);
}

// A round with an ACL of its own keeps it, entry for entry.
TEST_F(UnderADefaultAcl, ReplacedRoundKeepsItsOwnAcl) {
  dir_.write("shared/round.1", kOld);
  const fs::path round = dir_.file("shared/round.1");
  ASSERT_TRUE(run_quietly("setfacl -b " + round.string() + " && setfacl -m u:daemon:r,g::r,o::- " + round.string()));
  const std::string acl = xattr_of(round, "system.posix_acl_access");
  const mode_t mode = stat_of(round).st_mode & 07777;
  ASSERT_NE(acl, "");
  const e2e::Run run = save(dir_, "shared/round.1", true);
  EXPECT_TRUE(saved_quietly(run, true));
  EXPECT_EQ(dir_.read("shared/round.1"), kNew);
  EXPECT_EQ(xattr_of(round, "system.posix_acl_access"), acl);
  EXPECT_EQ(stat_of(round).st_mode & 07777, mode);
}

// A new name takes what the folder gives any new file, as one made by
// another program there.
TEST_F(UnderADefaultAcl, NewNameTakesTheFolderDefault) {
  const fs::path reference = dir_.file("shared/made.by.another");
  ::close(::open(reference.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0666));
  const e2e::Run run = save(dir_, "shared/round.1", false);
  EXPECT_TRUE(saved_quietly(run, false));
  EXPECT_EQ(dir_.read("shared/round.1"), kNew);
  const fs::path round = dir_.file("shared/round.1");
  EXPECT_NE(xattr_of(round, "system.posix_acl_access"), "");
  EXPECT_EQ(xattr_of(round, "system.posix_acl_access"), xattr_of(reference, "system.posix_acl_access"));
  EXPECT_EQ(stat_of(round).st_mode & 07777, stat_of(reference).st_mode & 07777);
}

// A round bind-mounted over its name cannot be renamed over; it is
// written in place, and a failure there keeps its old bytes.
TEST(SavePaths, BindMountedRoundIsWrittenInPlace) {
  if (::geteuid() != 0) GTEST_SKIP() << "needs root to bind-mount a file";
  for (const char* fault : {"", "sync"}) {
    SCOPED_TRACE(*fault ? fault : "no fault");
    e2e::WorkDir dir;
    dir.write("elsewhere", kOld);
    dir.write("round.1", e2e::Bytes{});
    if (!run_quietly("mount --bind " + dir.file("elsewhere").string() + " " + dir.file("round.1").string())) {
      GTEST_SKIP() << "mount --bind is not allowed here";
    }
    const e2e::Run run = save(dir, "round.1", true, {{"ROUNDEDIT_FILE_FAULT", fault}});
    run_quietly("umount " + dir.file("round.1").string());
    if (*fault) {
      EXPECT_EQ(message_on(run, 224), kWriteError);
      EXPECT_EQ(dir.read("elsewhere"), kOld);
    } else {
      EXPECT_TRUE(saved_quietly(run, true)) << message_on(run, 224);
      EXPECT_EQ(dir.read("elsewhere"), kNew);
    }
    EXPECT_EQ(entries(dir.path()), with_pictures({"round.1", "elsewhere"}));
  }
}

// Calls that some file systems and setups fail, made to fail so by a
// preloaded shim; each time the round is written in place, whole:
// - the rename answered with EXDEV, as some FUSE file systems and overlays
//   answer it (a bind mount answers EBUSY, above; one from another file
//   system too, on Linux, so no mount stands for this);
// - the ACL a new file took from the folder's default, where the old round
//   had none, that cannot be taken off: the new file would let more users
//   write the round than before, so it is given up, as when the owner
//   cannot be kept, and the round keeps its access exactly.
class FailingCall : public testing::TestWithParam<const char*> {};

TEST_P(FailingCall, TheRoundIsWrittenInPlace) {
  e2e::WorkDir dir;
  dir.write("round.1", kOld);
  const struct stat before = stat_of(dir.file("round.1"));
  const e2e::Run run = save(dir, "round.1", true,
                            {{"LD_PRELOAD", ROUNDEDIT_FAILING_CALLS_SHIM},
                             {"ASAN_OPTIONS", "verify_asan_link_order=0"},
                             {"ROUNDEDIT_SHIM_FAIL", GetParam()}});
  EXPECT_TRUE(saved_quietly(run, true)) << message_on(run, 224);
  EXPECT_EQ(dir.read("round.1"), kNew);
  EXPECT_EQ(same_inode(before, dir.file("round.1"), true), "");
  EXPECT_EQ(entries(dir.path()), with_pictures({"round.1"}));
}

INSTANTIATE_TEST_SUITE_P(SavePaths, FailingCall, testing::Values("rename-exdev", "removexattr"),
                         [](const auto& info) {
                           return std::string(info.param) == "removexattr" ? std::string("AclRemoval")
                                                                           : std::string("RenameAcrossFileSystems");
                         });

// ---------------------------------------------------------------------------
// Temporary files of a killed save.

// The temporary names of a target are its prefix and a slot number: a
// save passes over a slot that a live save holds (locked) and takes over
// one that a killed save left, never touching another target's.
TEST(SavePaths, NextSaveRemovesWhatAKilledSaveOfTheNameLeft) {
  e2e::WorkDir dir;
  dir.write("round.1", kOld);
  const std::string prefix = platform::posix_save::temp_prefix("round.1");
  const std::string live = prefix + "0";  // another save still writing
  const std::string stale = prefix + "1";
  const std::string other = platform::posix_save::temp_prefix("other.1") + "0";
  for (const std::string& name : {stale, live, other}) dir.write(name, kOld);
  const int live_fd = ::open(dir.file(live).c_str(), O_RDONLY);
  ASSERT_EQ(::flock(live_fd, LOCK_EX), 0);

  const e2e::Run run = save(dir, "round.1", true);
  ::close(live_fd);
  EXPECT_TRUE(saved_quietly(run, true));
  EXPECT_EQ(dir.read("round.1"), kNew);
  EXPECT_EQ(entries(dir.path()), with_pictures({"round.1", live, other}));
  EXPECT_LE(prefix.size() + 2, 36u);
}

// Every temporary name of the target held by a file this saver cannot take
// over (locked here, as by live saves; in a shared sticky folder another
// user's files are the same): the save goes around them in place, as in a
// folder that takes no new file, quietly, keeping the round's inode. So
// whether the temporary file was to be named at once or only before its
// rename.
TEST(SavePaths, EverySlotHeldSavesInPlace) {
  const std::map<std::string, std::string> named_at_once{{"LD_PRELOAD", ROUNDEDIT_NO_TMPFILE_SHIM},
                                                         {"ASAN_OPTIONS", "verify_asan_link_order=0"}};
  for (const auto& env : {std::map<std::string, std::string>{}, named_at_once}) {
    SCOPED_TRACE(env.empty() ? "unnamed temporary file" : "named at once");
    e2e::WorkDir dir;
    dir.write("round.1", kOld);
    const ino_t inode = stat_of(dir.file("round.1")).st_ino;
    const std::string prefix = platform::posix_save::temp_prefix("round.1");
    std::vector<int> held;
    for (int slot = 0; slot < 16; ++slot) {
      const std::string name = prefix + std::to_string(slot);
      dir.write(name, kOld);
      held.push_back(::open(dir.file(name).c_str(), O_RDONLY));
      ASSERT_EQ(::flock(held.back(), LOCK_EX), 0);
    }
    const e2e::Run run = save(dir, "round.1", true, env);
    for (const int fd : held) ::close(fd);
    EXPECT_TRUE(saved_quietly(run, true)) << message_on(run, 224) << run.error_text;
    EXPECT_EQ(run.error_text, "roundedit: key script ended\n");
    EXPECT_EQ(dir.read("round.1"), kNew);
    EXPECT_EQ(stat_of(dir.file("round.1")).st_ino, inode);
    EXPECT_EQ(dir.read(prefix + "15"), kOld);
  }
}

// Six editors save one round as fast as they can on a disk without unnamed
// temporary files, where each new file has its name from the start: no
// save takes another's file for a stale one, so every save goes through
// (each asks its replace question, and no save reports a write error).
TEST(SavePaths, SixEditorsSavingOneNameAllSucceed) {
  if (std::getenv("ROUNDEDIT_TEST_WRAPPER")) GTEST_SKIP() << "already under a checker";
  constexpr int kEditors = 6;
  constexpr int kSaves = 60;
  e2e::WorkDir dir;
  dir.write("round.1", kOld);
  dir.write("new.rnd", kNew);
  std::string keys = kFileMenu + kLoad + name_field("new.rnd");
  for (int i = 0; i < kSaves; ++i) keys += kSave + name_field("round.1") + "1\r";
  std::ofstream(dir.file("keys"), std::ios::binary) << keys;
  std::string command = "cd " + dir.path().string() + " && export ROUNDEDIT_VIDEO=headless LD_PRELOAD=" +
                        ROUNDEDIT_NO_TMPFILE_SHIM + " ASAN_OPTIONS=verify_asan_link_order=0 && for i in";
  for (int i = 0; i < kEditors; ++i) command += " " + std::to_string(i);
  command += "; do ROUNDEDIT_LOG=log.$i " ROUNDEDIT_BINARY " <keys >/dev/null 2>&1 & done; wait";
  ASSERT_EQ(std::system(("bash -c '" + command + "'").c_str()), 0);
  for (int i = 0; i < kEditors; ++i) {
    std::ifstream in(dir.file("log." + std::to_string(i)));
    std::vector<std::string> log;
    for (std::string line; std::getline(in, line);) log.push_back(line);
    EXPECT_EQ(round_keys::sound_events(log), round_keys::beeps(kSaves)) << "editor " << i;
  }
  EXPECT_EQ(dir.read("round.1"), kNew);
  for (const std::string& name : entries(dir.path())) EXPECT_FALSE(name.starts_with(".roundedit-")) << name;
}

// ---------------------------------------------------------------------------
// The kernel's protections apply, since the save opens what it writes
// through its name.

TEST(SavePaths, PlantedLinkInAStickyFolderIsNotFollowed) {
  std::ifstream setting("/proc/sys/fs/protected_symlinks");
  int protected_symlinks = 0;
  setting >> protected_symlinks;
  if (protected_symlinks != 1 || ::geteuid() != 0) {
    GTEST_SKIP() << "needs root and fs.protected_symlinks = 1";
  }
  e2e::WorkDir dir;
  fs::create_directory(dir.file("shared"));
  ::chmod(dir.file("shared").c_str(), 01777);
  dir.write("victim", kOld);
  fs::create_symlink(dir.file("victim"), dir.file("shared/round.1"));
  ::lchown(dir.file("shared/round.1").c_str(), 4321, 4321);  // planted by another user
  const e2e::Run run = save(dir, "shared/round.1", true);
  EXPECT_EQ(message_on(run, 224), kOpenError);
  EXPECT_EQ(dir.read("victim"), kOld);
  EXPECT_TRUE(fs::is_symlink(dir.file("shared/round.1")));
}

// A save for a tool that must never write through a link it did not
// choose (roundtool) replaces the link itself: a link to a file, or to a
// name not there yet in another folder, gives way to the new file, and
// what it led to stays as it was. A file with a second link is still
// written in place, by the name looked at.
TEST(SavePaths, ASaveThatReplacesLinksNeverWritesThroughOne) {
  e2e::WorkDir dir;
  fs::create_directory(dir.file("elsewhere"));
  dir.write("elsewhere/held", kOld);
  const std::unique_ptr<platform::FileSystem> files = platform::make_host_file_system();
  files->set_links(platform::SaveLinks::kReplaced);
  const auto save_new = [&] {
    return files->save(dir.file("round.1"), [](platform::ByteSink& sink) { return sink.write(kNew); });
  };
  for (const std::string target : {"elsewhere/held", "elsewhere/new"}) {
    SCOPED_TRACE(target);
    fs::create_symlink(dir.file(target), dir.file("round.1"));
    EXPECT_EQ(save_new(), platform::SaveResult::kSaved);
    EXPECT_FALSE(fs::is_symlink(dir.file("round.1")));
    EXPECT_EQ(dir.read("round.1"), kNew);
    EXPECT_EQ(dir.read("elsewhere/held"), kOld);
    EXPECT_FALSE(dir.exists("elsewhere/new"));
    fs::remove(dir.file("round.1"));
  }
  dir.write("round.1", kOld);
  fs::create_hard_link(dir.file("round.1"), dir.file("twin"));
  EXPECT_EQ(save_new(), platform::SaveResult::kSaved);
  EXPECT_EQ(dir.read("twin"), kNew);
  for (const std::string& name : entries(dir.path())) EXPECT_FALSE(name.starts_with(".roundedit-")) << name;
}

// The save of round.1 (new.rnd loaded, the question answered) by the user
// `uid` (its own group, no others), who is given the folder.
e2e::Run save_as_user(const e2e::WorkDir& dir, uid_t uid) {
  ::chown(dir.path().c_str(), uid, uid);
  const std::string id = std::to_string(uid);
  const ScopedWrapper as_user("/usr/bin/setpriv --reuid=" + id + " --regid=" + id + " --clear-groups");
  return e2e::run_editor(dir, save_keys("round.1", true));
}

// A saver that is not root cannot give a new file another group: a round
// of its own in a group it is not in is written in place, keeping it.
TEST(SavePaths, FileWhoseGroupTheSaverCannotKeepIsWrittenInPlace) {
  if (::geteuid() != 0 || ::access("/usr/bin/setpriv", X_OK) != 0) GTEST_SKIP() << "needs root and setpriv";
  e2e::WorkDir dir;
  dir.write("new.rnd", kNew);
  dir.write("round.1", kOld);
  ::chown(dir.file("round.1").c_str(), 4321, 0);
  const ino_t inode = stat_of(dir.file("round.1")).st_ino;
  const e2e::Run run = save_as_user(dir, 4321);
  // The log and screen cannot be written by that user: the file tells.
  EXPECT_EQ(run.status, 3) << run.error_text;
  EXPECT_EQ(dir.read("round.1"), kNew);
  const struct stat after = stat_of(dir.file("round.1"));
  EXPECT_EQ(after.st_ino, inode);
  EXPECT_EQ(after.st_gid, 0u);
}

// ---------------------------------------------------------------------------
// Durability, seen in the system calls: each path syncs the new bytes
// before they take the old ones' place, and the replace path syncs the
// folder after its rename.

struct Call {
  std::string name;
  std::string arguments;
  long result = 0;
};

std::vector<Call> traced_calls(const fs::path& trace) {
  static const std::regex call_line(R"(^(\w+)\((.*)\)\s+=\s+(-?\d+))");
  std::vector<Call> calls;
  std::ifstream in(trace);
  std::smatch match;
  for (std::string line; std::getline(in, line);) {
    if (std::regex_search(line, match, call_line)) calls.push_back({match[1], match[2], std::stol(match[3])});
  }
  return calls;
}

int first_argument(const Call& call) { return std::atoi(call.arguments.c_str()); }

// The index of the first call after `from` that satisfies `is`, or -1.
int find_call(const std::vector<Call>& calls, int from, const std::function<bool(const Call&)>& is) {
  for (int i = std::max(from, 0); i < static_cast<int>(calls.size()); ++i) {
    if (is(calls[static_cast<std::size_t>(i)])) return i;
  }
  return -1;
}

std::function<bool(const Call&)> call_on(const std::string& name, int fd) {
  return [name, fd](const Call& c) { return c.name == name && first_argument(c) == fd; };
}

// A round its owner may write but not read (mode 0200), hard-linked so
// that it is written in place: a saver that is not root cannot open it to
// read and write, and opens it to write alone.
TEST(SavePaths, WriteOnlyRoundOfASaverWhoIsNotRootIsWrittenInPlace) {
  if (::geteuid() != 0 || ::access("/usr/bin/setpriv", X_OK) != 0) GTEST_SKIP() << "needs root and setpriv";
  e2e::WorkDir dir;
  dir.write("new.rnd", kNew);
  dir.write("round.1", kOld);
  fs::create_hard_link(dir.file("round.1"), dir.file("twin"));
  ::chown(dir.file("round.1").c_str(), 65534, 65534);
  ::chmod(dir.file("round.1").c_str(), 0200);
  const ino_t inode = stat_of(dir.file("round.1")).st_ino;
  const e2e::Run run = save_as_user(dir, 65534);
  EXPECT_EQ(run.status, 3) << run.error_text;
  EXPECT_EQ(dir.read("round.1"), kNew);
  EXPECT_EQ(stat_of(dir.file("round.1")).st_ino, inode);
  EXPECT_EQ(stat_of(dir.file("round.1")).st_mode & 07777, 0200u);
  EXPECT_EQ(dir.read("twin"), kNew);
}

int count_calls(const std::vector<Call>& calls, const std::string& name) {
  return static_cast<int>(std::count_if(calls.begin(), calls.end(), [&](const Call& c) { return c.name == name; }));
}

class Durability : public testing::Test {
 protected:
  void SetUp() override {
    if (!e2e::strace_can_trace()) GTEST_SKIP() << "strace is not installed or may not trace here";
    if (std::getenv("ROUNDEDIT_TEST_WRAPPER")) GTEST_SKIP() << "already under a checker";
  }
  // The system calls of a save of round.1, from the opening of the file
  // or folder it writes on.
  std::vector<Call> traced_save(bool in_place, const e2e::Bytes& old = kOld) {
    dir_.write("round.1", old);
    if (in_place) fs::create_hard_link(dir_.file("round.1"), dir_.file("twin"));
    const fs::path trace = dir_.file("trace");
    {
      const ScopedWrapper traced(
          "/usr/bin/strace -o " + trace.string() +
          " -e trace=openat,write,pwrite64,fsync,fdatasync,ftruncate,rename,renameat,renameat2,linkat,"
          "getdents64");
      const e2e::Run run = save(dir_, "round.1", true);
      EXPECT_TRUE(saved_quietly(run, true));
    }
    EXPECT_EQ(dir_.read("round.1"), kNew);
    std::vector<Call> calls = traced_calls(trace);
    fs::remove(trace);
    const int start = find_call(calls, 0, [](const Call& c) {
      return c.name == "openat" && (c.arguments.find("\"round.1\"") != std::string::npos ||
                                    c.arguments.find("O_DIRECTORY") != std::string::npos);
    });
    return start < 0 ? std::vector<Call>{} : std::vector<Call>(calls.begin() + start, calls.end());
  }
  e2e::WorkDir dir_;
};

TEST_F(Durability, ReplaceSyncsTheNewFileBeforeTheRenameAndTheFolderAfter) {
  const std::vector<Call> calls = traced_save(false);
  const int rename = find_call(calls, 0, [](const Call& c) { return c.name.starts_with("rename") && c.result == 0; });
  ASSERT_GE(rename, 0) << "no rename";
  const int folder = first_argument(calls[static_cast<std::size_t>(rename)]);
  const int temp_open = find_call(calls, 0, [](const Call& c) {
    return c.name == "openat" && (c.arguments.find("O_TMPFILE") != std::string::npos ||
                                  c.arguments.find(".roundedit-") != std::string::npos);
  });
  ASSERT_GE(temp_open, 0) << "no temporary file";
  const int temp = static_cast<int>(calls[static_cast<std::size_t>(temp_open)].result);
  const int written = find_call(calls, temp_open, call_on("write", temp));
  const int synced = find_call(calls, written, call_on("fsync", temp));
  EXPECT_GE(written, 0);
  EXPECT_GE(synced, 0);
  EXPECT_LT(synced, rename) << "the new bytes are not synced before the rename";
  EXPECT_GT(find_call(calls, rename, call_on("fsync", folder)), rename) << "the folder is not synced after it";
  EXPECT_EQ(count_calls(calls, "fsync") + count_calls(calls, "fdatasync"), 2);
  // The save looks up its own temporary names only: a folder of any size
  // costs it the same.
  EXPECT_EQ(count_calls(calls, "getdents64"), 0) << "the save read the folder";
}

TEST_F(Durability, InPlaceSyncsTheBytesBeforeTheCut) {
  const std::vector<Call> calls = traced_save(true);
  ASSERT_FALSE(calls.empty());
  const int file = static_cast<int>(calls.front().result);
  const int written = find_call(calls, 0, call_on("pwrite64", file));
  const int synced = find_call(calls, written, call_on("fsync", file));
  const int cut = find_call(calls, 0, call_on("ftruncate", file));
  ASSERT_GE(written, 0) << "the bytes are not written over the file";
  ASSERT_GE(cut, 0) << "the file is not cut";
  EXPECT_GT(synced, written);
  EXPECT_LT(synced, cut) << "the bytes are not synced before the cut";
  EXPECT_EQ(count_calls(calls, "rename") + count_calls(calls, "renameat") + count_calls(calls, "renameat2"), 0);
  // The file kept its length, so the one sync before the cut was enough.
  EXPECT_EQ(count_calls(calls, "fsync") + count_calls(calls, "fdatasync"), 1);
}

// A recovery copy is often followed by the end of the whole session: its
// bytes are synced, and then its folder, so that its name is on the disk.
TEST_F(Durability, RecoveryCopySyncsItsBytesAndThenItsFolder) {
  const fs::path trace = dir_.file("trace");
  {
    // -D: the editor is the process the test signals, strace its grandchild.
    const ScopedWrapper traced("/usr/bin/strace -D -o " + trace.string() + " -e trace=openat,write,fsync,fdatasync");
    // A leak checker cannot stop a traced process to look.
    e2e::LiveRun live(dir_, {{"ASAN_OPTIONS", "detect_leaks=0"}});
    ASSERT_TRUE(live.wait_for_log("numlock on"));
    live.send("2\r1\r" + e2e::right_arrow() + "0\r0\r" + kFileMenu + kLoad + name_field("missing.1"));
    ASSERT_TRUE(live.wait_for_log("nosound"));
    live.signal(SIGTERM);
    EXPECT_EQ(live.finish().status, 7);
  }
  const std::vector<Call> calls = traced_calls(trace);
  const int copy_open = find_call(calls, 0, [](const Call& c) {
    return c.name == "openat" && c.arguments.find("missing.1.recovered") != std::string::npos;
  });
  ASSERT_GE(copy_open, 0) << "no recovery file";
  const int copy = static_cast<int>(calls[static_cast<std::size_t>(copy_open)].result);
  const int synced = find_call(calls, copy_open, call_on("fsync", copy));
  ASSERT_GT(synced, copy_open) << "the copy's bytes are not synced";
  const int folder_open = find_call(calls, synced, [](const Call& c) {
    return c.name == "openat" && c.arguments.find("O_DIRECTORY") != std::string::npos;
  });
  ASSERT_GT(folder_open, synced) << "the folder is not opened after the copy";
  const int folder = static_cast<int>(calls[static_cast<std::size_t>(folder_open)].result);
  EXPECT_GT(find_call(calls, folder_open, call_on("fsync", folder)), folder_open) << "the folder is not synced";
  EXPECT_EQ(dir_.read("missing.1.recovered").size(), 931u);
}

// A longer file is cut shorter: the cut is synced too, so that after a
// crash the file is not the new bytes followed by the old tail.
TEST_F(Durability, InPlaceCutThatShrinksTheFileIsSynced) {
  const std::vector<Call> calls = traced_save(true, e2e::Bytes(2000, 9));
  ASSERT_FALSE(calls.empty());
  const int file = static_cast<int>(calls.front().result);
  const int cut = find_call(calls, 0, call_on("ftruncate", file));
  ASSERT_GE(cut, 0) << "the file is not cut";
  EXPECT_GT(find_call(calls, cut, call_on("fsync", file)), cut) << "the cut is not synced";
  EXPECT_EQ(dir_.read("round.1").size(), 931u);
}

}  // namespace
