// The platform's file system from the inside: the fault seam's plan, the
// round's records through any stream, the round commands on a file system
// that is not the disk, and the RAII file.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/files/file.h"
#include "platform/files/file_system.h"
#include "platform/posix/posix_save_paths.h"
#include "round/file_layer.h"
#include "round/round_file.h"
#include "support/harness.h"
#include "support/round_keys.h"

namespace {

using platform::FaultSeam;
using platform::FileStep;
using round_keys::PrintTo;

// ---------------------------------------------------------------------------
// The fault seam: which step of a command fails.

struct SeamCase {
  // A fault written as the user would give it, the steps one command takes, and the single step
  // that must fail.
  const char* name;
  const char* fault;
  std::vector<FileStep> steps;  // the steps of one command, in order
  // This counts all steps from 0, while the number in the fault counts only steps of its own kind
  // from 1. For "write:3" the writes stand at 0, 2 and 3, so the failing index is 3.
  int failing;                  // the index of the one that fails, or -1
};

class SeamPlan : public testing::TestWithParam<SeamCase> {};

TEST_P(SeamPlan, OnlyTheNamedStepFails) {
  FaultSeam seam = FaultSeam::fixed(GetParam().fault);
  // Counting belongs to a command, so one must begin before any step is asked about.
  seam.begin_command();
  // The loop goes on after the failing step, which proves that the later ones, even of the same
  // kind, do not fail as well.
  for (std::size_t i = 0; i < GetParam().steps.size(); ++i) {
    EXPECT_EQ(seam.fails(GetParam().steps[i]), static_cast<int>(i) == GetParam().failing) << "step " << i;
  }
}

// Short names let a list of steps read as a sequence. The in-memory store further down uses them
// too.
constexpr FileStep W = FileStep::kWrite;
constexpr FileStep R = FileStep::kRead;
constexpr FileStep F = FileStep::kFlush;
constexpr FileStep C = FileStep::kClose;
constexpr FileStep N = FileStep::kRename;

// Flush, close and rename take no number and fail at their first step. A number beyond the last
// step, a zero, a missing number or an unknown word leaves every step working instead of raising
// an error.
INSTANTIATE_TEST_SUITE_P(
    FileSystem, SeamPlan,
    testing::Values(SeamCase{"ThirdWrite", "write:3", {W, R, W, W, W, F, C, N}, 3},
                    SeamCase{"SecondRead", "read:2", {W, R, R, R}, 2},
                    SeamCase{"Flush", "flush", {W, W, F, C, N}, 2},
                    SeamCase{"Close", "close", {W, F, C, N}, 2},
                    SeamCase{"Rename", "rename", {W, F, C, N}, 3},
                    SeamCase{"WriteBeyondTheLast", "write:9", {W, W, W}, -1},
                    SeamCase{"WriteZeroArmsNothing", "write:0", {W, W}, -1},
                    SeamCase{"NoNumber", "read:", {R, R}, -1},
                    SeamCase{"UnknownStep", "sink", {W, F, C, N, R}, -1},
                    SeamCase{"Nothing", "", {W, F, C, N, R}, -1}),
    [](const auto& info) { return std::string(info.param.name); });

// Two rules together: the count starts over with each command, and the fault stays armed until a
// command reports that it failed. If the count ran on, the first write of the second command would
// be number two and would fail too early.
TEST(FileSystem, SeamCountsAgainInEachCommandAndIsSpentByAFailedOne) {
  FaultSeam seam = FaultSeam::fixed("write:2");
  seam.begin_command();
  EXPECT_FALSE(seam.fails(W));
  seam.end_command(false);  // a command the fault did not reach
  seam.begin_command();
  EXPECT_FALSE(seam.fails(W));
  EXPECT_TRUE(seam.fails(W));
  // Passing true spends the fault. The third command then makes two writes, enough to reach it
  // again, and both succeed.
  seam.end_command(true);
  seam.begin_command();
  EXPECT_FALSE(seam.fails(W));
  EXPECT_FALSE(seam.fails(W));
}

// ---------------------------------------------------------------------------
// The round's records through a stream.

class RecordingSink : public platform::ByteSink {
 public:
  // The number of the write to refuse, counted from 1. Zero refuses none, because the count is at
  // least 1 by the time it is compared.
  explicit RecordingSink(int failing = 0) : failing_(failing) {}
  bool write(std::span<const std::uint8_t> bytes) override {
    // The bytes are stored before the verdict, so a refused write is recorded as well and the
    // count of 133 holds in every run.
    writes.emplace_back(bytes.begin(), bytes.end());
    return static_cast<int>(writes.size()) != failing_;
  }
  std::vector<e2e::Bytes> writes;

 private:
  int failing_;
};

// Builds the round that a file of these bytes stands for, so that rounds can be compared as
// values. The round starts zeroed, so bytes left out would read as zero.
rounds::RoundData round_from(const e2e::Bytes& bytes) {
  rounds::RoundData round{};
  rounds::ApplyRoundBytes(bytes, round);
  return round;
}

TEST(FileSystem, RoundIsWrittenAsOneSevenByteWritePerCellInFileOrder) {
  // No failure, then the first, a middle and the last record. A result taken only from the last
  // write would miss the first two failures, and one that forgot the last write would miss the
  // third.
  for (const int failing : {0, 1, 70, 133}) {
    const e2e::Bytes bytes = round_keys::random_round(7);
    RecordingSink sink(failing);
    EXPECT_EQ(rounds::WriteRoundRecords(round_from(bytes), sink), failing == 0) << failing;
    ASSERT_EQ(sink.writes.size(), 133u) << "every record is written, also after a failed one";
    e2e::Bytes joined;
    for (const e2e::Bytes& write : sink.writes) {
      EXPECT_EQ(write.size(), 7u);
      joined.insert(joined.end(), write.begin(), write.end());
    }
    // Sizes alone would not show a wrong order; joining the 133 pieces and comparing all 931 bytes
    // does.
    EXPECT_EQ(joined, bytes);
  }
}

class MemorySource : public platform::ByteSource {
 public:
  explicit MemorySource(e2e::Bytes bytes) : bytes_(std::move(bytes)) {}
  // Gives what is left when that is less than asked for, then 0 at the end. Ten bytes read into a
  // 7-byte buffer come as 7, 3 and 0. It never returns an empty optional, so a read failure has to
  // come from the seam.
  std::optional<std::size_t> read(std::span<std::uint8_t> into) override {
    // next_ never passes the size, so this unsigned subtraction cannot wrap.
    const std::size_t n = std::min(into.size(), bytes_.size() - next_);
    std::copy_n(bytes_.begin() + static_cast<std::ptrdiff_t>(next_), n, into.begin());
    next_ += n;
    return n;
  }

 private:
  e2e::Bytes bytes_;
  std::size_t next_ = 0;
};

// ---------------------------------------------------------------------------
// The round commands on a file system held in memory: the round code does
// not care which file system runs, and the seam works inside any of them.

class MemoryFileSystem : public platform::FileSystem {
 public:
  explicit MemoryFileSystem(FaultSeam seam) : FileSystem(std::move(seam)) {}
  bool exists(const std::string& name) override { return files.contains(name); }
  // Public so that tests can plant a file, and look at the stored bytes, without going through
  // load or save.
  std::map<std::string, e2e::Bytes> files;

 protected:
  // The source gets its own copy of the bytes, so a later change to the map does not disturb it. A
  // null result is what reaches the caller as kOpenError.
  std::unique_ptr<platform::ByteSource> open_to_load(const std::string& name) override {
    const auto file = files.find(name);
    if (file == files.end()) return nullptr;
    return std::make_unique<MemorySource>(file->second);
  }
  platform::SaveResult store(const std::string& name, const platform::SaveContent& content) override {
    const auto bytes = content.bytes();
    // The checks stop at the first failure, in the order of a real save: content, flush, close,
    // rename. A write fault is not asked about here; it shows as content that yields no bytes.
    if (!bytes || seam().fails(F) || seam().fails(C) || seam().fails(N)) {
      return platform::SaveResult::kWriteError;
    }
    // The map changes only after every step has passed, so a failed save leaves the old file
    // whole.
    files[name] = *bytes;
    return platform::SaveResult::kSaved;
  }
};

class MemoryDisk : public testing::Test {
 protected:
  MemoryFileSystem& install(const char* fault) {
    auto file_system = std::make_unique<MemoryFileSystem>(FaultSeam::fixed(fault));
    // The reference is taken before ownership moves away. The object itself stays where it is, so
    // the reference holds until another file system is installed; the fault loop therefore takes a
    // new one each time round.
    MemoryFileSystem& installed = *file_system;
    platform::install_file_system(std::move(file_system));
    return installed;
  }
  // The installed file system and rounds::rounddata are shared by the whole process, so both are
  // put back for the tests that follow.
  void TearDown() override {
    platform::install_file_system(platform::make_host_file_system());
    rounds::ClearRound();
  }
};

TEST_F(MemoryDisk, SavedRoundLoadsBackFromIt) {
  MemoryFileSystem& disk = install("");
  const e2e::Bytes bytes = round_keys::random_round(8);
  rounds::rounddata = round_from(bytes);
  EXPECT_FALSE(rounds::file_layer::file_exists("r.1"));
  ASSERT_EQ(rounds::file_layer::save_round("r.1"), platform::SaveResult::kSaved);
  EXPECT_TRUE(rounds::file_layer::file_exists("r.1"));
  EXPECT_EQ(disk.files["r.1"], bytes);

  // Without this the round would still hold the saved cells, and a load that did nothing would
  // pass.
  rounds::ClearRound();
  ASSERT_EQ(rounds::file_layer::load_round("r.1"), platform::LoadResult::kLoaded);
  EXPECT_EQ(rounds::rounddata, round_from(bytes));
}

TEST_F(MemoryDisk, ShortFileFillsAsFarAsItReaches) {
  MemoryFileSystem& disk = install("");
  const e2e::Bytes before = round_keys::random_round(9);
  const e2e::Bytes ten = round_keys::random_round(10, 10);
  disk.files["short"] = ten;
  rounds::rounddata = round_from(before);
  ASSERT_EQ(rounds::file_layer::load_round("short"), platform::LoadResult::kLoaded);
  // Ten bytes are one whole 7-byte cell and 3 bytes of the second. The other 921 must keep what
  // the round held, even inside that second cell.
  e2e::Bytes expected = before;
  std::copy(ten.begin(), ten.end(), expected.begin());
  EXPECT_EQ(rounds::rounddata, round_from(expected));
}

TEST_F(MemoryDisk, FaultBreaksOneCommandAndLeavesTheRoundAndTheFile) {
  // Step 40 lies well inside the command, so earlier reads or writes have already succeeded when
  // the fault strikes. That would expose a load that filled the live round as it went, or a save
  // that wrote over the old file directly.
  for (const char* fault : {"read:40", "write:40", "flush", "close", "rename"}) {
    MemoryFileSystem& disk = install(fault);
    const e2e::Bytes held = round_keys::random_round(11);
    const e2e::Bytes on_disk = round_keys::random_round(12);
    disk.files["r.1"] = on_disk;
    rounds::rounddata = round_from(held);
    const bool load_fault = std::string(fault).starts_with("read");
    if (load_fault) {
      EXPECT_EQ(rounds::file_layer::load_round("r.1"), platform::LoadResult::kOpenError);
    } else {
      EXPECT_EQ(rounds::file_layer::save_round("r.1"), platform::SaveResult::kWriteError) << fault;
    }
    // Checked after saves as well as loads: neither kind of failure may touch the round in memory.
    EXPECT_EQ(rounds::rounddata, round_from(held)) << fault;
    EXPECT_EQ(disk.files["r.1"], on_disk) << fault;

    // The next command of the same kind goes through.
    if (load_fault) {
      EXPECT_EQ(rounds::file_layer::load_round("r.1"), platform::LoadResult::kLoaded);
      EXPECT_EQ(rounds::rounddata, round_from(on_disk));
    } else {
      EXPECT_EQ(rounds::file_layer::save_round("r.1"), platform::SaveResult::kSaved) << fault;
      EXPECT_EQ(disk.files["r.1"], held) << fault;
    }
  }
}

TEST_F(MemoryDisk, MissingFileIsAnOpenErrorAndChangesNothing) {
  // No fault is armed, so the open error can only come from the missing name.
  install("");
  const e2e::Bytes held = round_keys::random_round(13);
  rounds::rounddata = round_from(held);
  EXPECT_EQ(rounds::file_layer::load_round("missing"), platform::LoadResult::kOpenError);
  EXPECT_EQ(rounds::rounddata, round_from(held));
}

// ---------------------------------------------------------------------------
// The folder entry a save writes, and the temporary names it uses there.

TEST(FileSystem, NameSplitsIntoTheFolderAndTheEntryItMakes) {
  // The split is at the last slash. Without a slash the folder is ".", directly under the root it
  // stays "/", and a trailing slash leaves an empty entry name.
  const std::pair<const char*, platform::posix_save::Target> cases[] = {
      {"round.1", {"round.1", ".", "round.1"}},
      {"rounds/round.1", {"rounds/round.1", "rounds", "round.1"}},
      {"/round.1", {"/round.1", "/", "round.1"}},
      {"a/b/c", {"a/b/c", "a/b", "c"}},
      {"sub/", {"sub/", "sub", ""}},
  };
  for (const auto& [name, expected] : cases) {
    const platform::posix_save::Target target = platform::posix_save::target_of(name);
    EXPECT_EQ(target.folder, expected.folder) << name;
    EXPECT_EQ(target.base, expected.base) << name;
  }
}

TEST(FileSystem, TemporaryNamesAreShortAndTellTheirTargetApart) {
  const std::string longest(255, 'x');
  const std::string prefix = platform::posix_save::temp_prefix(longest);
  // The prefix keeps this length even for a 255-letter target, so with the 8 letters the name is
  // 36 long. Adding to the target's own name would pass the 255 bytes that common file systems
  // allow.
  EXPECT_EQ(prefix.size(), 28u);  // and 8 letters after it
  EXPECT_TRUE(prefix.starts_with(".roundedit-"));
  // The prefix depends on the name alone, so two calls for the same target agree.
  EXPECT_EQ(platform::posix_save::temp_prefix("round.1"), platform::posix_save::temp_prefix("round.1"));
  EXPECT_NE(platform::posix_save::temp_prefix("round.1"), platform::posix_save::temp_prefix("round.2"));
}

// ---------------------------------------------------------------------------
// The RAII file.

bool descriptor_open(int descriptor) { return ::fcntl(descriptor, F_GETFD) != -1; }

TEST(File, ClosesItsDescriptorWhenItGoesAndStandardInputNever) {
  e2e::WorkDir dir;
  int descriptor = -1;
  {
    platform::File file = platform::File::create(dir.file("f").string());
    ASSERT_TRUE(file);
    // The number is kept apart because the file object gives it up in the move below.
    descriptor = file.descriptor();
    platform::File moved = std::move(file);
    EXPECT_FALSE(file);
    EXPECT_TRUE(descriptor_open(descriptor));
  }
  // Asked directly after the block, before anything else could open a file and be given the same
  // number.
  EXPECT_FALSE(descriptor_open(descriptor));
  { platform::File input = platform::File::standard_input(); }
  EXPECT_TRUE(descriptor_open(STDIN_FILENO));
}

TEST(File, ReadsFewerOnlyAtTheEndAndCreateEmptiesTheFile) {
  e2e::WorkDir dir;
  // Longer than what is written next: if create did not empty the file, the reads below would run
  // on into the old bytes.
  dir.write("f", e2e::Bytes(1000, 0xAB));
  {
    platform::File file = platform::File::create(dir.file("f").string());
    ASSERT_TRUE(file.write(std::string_view("0123456789")));
    EXPECT_TRUE(file.close());
  }
  platform::File file = platform::File::open_to_read(dir.file("f").string());
  std::array<std::uint8_t, 7> record{};
  EXPECT_EQ(file.read(record), 7u);
  // Only the first 3 bytes are new. The rest of the record still holds "3456" from the read
  // before, so the comparison stops after 3.
  EXPECT_EQ(file.read(record), 3u);
  EXPECT_EQ(std::string(record.begin(), record.begin() + 3), "789");
  EXPECT_EQ(file.read(record), 0u);
}

// A FIFO is refused at once instead of waiting for a writer.
TEST(File, OnlyARegularFileOpensToReadAndErrnoSaysWhy) {
  e2e::WorkDir dir;
  std::filesystem::create_directory(dir.file("sub"));
  ::mkfifo(dir.file("fifo").c_str(), 0666);
  // A relative target is looked up from the link's own folder, so this finds sub wherever the work
  // folder lies.
  std::filesystem::create_symlink("sub", dir.file("link"));
  // The link is followed, so it gives the same reason as the folder it leads to.
  const std::pair<const char*, int> cases[] = {
      {"sub", EISDIR}, {"missing", ENOENT}, {"fifo", EINVAL}, {"link", EISDIR}};
  for (const auto& [name, error_number] : cases) {
    // Cleared so that a value left by the previous case cannot pass for this one's.
    errno = 0;
    EXPECT_FALSE(platform::File::open_to_read(dir.file(name).string())) << name;
    // The file object of the line above is already destroyed here, so its clean-up must leave
    // errno as the failed open set it.
    EXPECT_EQ(errno, error_number) << name;
  }
}

}  // namespace
