// Files in and out, by the rules every subcommand keeps.
//
// An input is opened without blocking and read only when it is a regular
// file, so a FIFO or a device named by mistake never hangs a batch.
//
// An output's name, links followed by the kernel, must lead to a regular
// file or to nothing yet; a folder, device, FIFO, socket or link loop is
// refused and never touched. An output that is one of the command's inputs
// is refused, and so is any existing output unless the command was given
// --force; a symbolic link at the name counts as an existing output, and
// --force replaces the link itself, so that no output lands where a link
// planted in the folder points. The bytes go through the platform's save,
// which keeps the old file until the new one is whole.
//
// Standard output is a stream, not a file to replace: an output of "-", or
// of any name that leads to the file already open as standard output
// (/dev/stdout, /dev/fd/1, the file a shell opened with >>), is written to
// that descriptor at its own offset, appending where it was opened to
// append, and needs no --force; it too is refused when it is an input.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/files/file.h"
#include "platform/files/file_system.h"
#include "platform/files/file_target.h"
#include "round/round_file.h"

namespace roundtool {

// The most bytes a whole-file input may hold: more than any real input of
// its kind reaches, far less than would strain the memory.
struct SizeLimit {
  std::uint64_t bytes;
  const char* what;  // "a round's JSON", for the refusal
};

// export writes about 11 KB; the rest leaves room for indentation and for
// other programs' own keys.
inline constexpr SizeLimit kJsonLimit{4 << 20, "a round's JSON"};
// A 640 x 400 picture of 16-bit RGBA stored without compression is 2 MB.
inline constexpr SizeLimit kPngLimit{16 << 20, "a picture's PNG"};

struct InputFile {
  platform::File file;
  std::uint64_t size_bytes = 0;
};

// `path` opened to read, a regular file. Throws ToolError ("cannot read
// PATH: it is a FIFO, not a regular file", ...) otherwise.
InputFile open_input(const std::filesystem::path& path);

// Every byte of the file, "-" for standard input, refused when it holds
// more than `limit` (before a file is read at all).
std::vector<std::uint8_t> read_whole_file(const std::filesystem::path& path, const SizeLimit& limit);

// The folder, made with its parents when it is missing; throws ToolError
// when it cannot be made or is something else.
void make_folder(const std::filesystem::path& folder);

// Whether `output` names standard output ("-", or the file open there).
bool is_standard_output(const std::filesystem::path& output);

// The bytes written to standard output as a stream; throws ToolError
// ("cannot write standard output: ...") when a write fails.
void write_standard_output(std::span<const std::uint8_t> bytes);

// What one command may write over, and the writing itself.
class OutputRules {
 public:
  explicit OutputRules(bool may_replace) : may_replace_(may_replace) {}

  // An input of the command, which no output may be.
  void add_input(const std::filesystem::path& path);

  // Throws ToolError naming `output` when the rules refuse it. A name
  // whose last part is a symbolic link, leading anywhere or nowhere,
  // counts as a file there: refused without --force, and with it the link
  // itself is replaced, never written through.
  void check(const std::filesystem::path& output) const;
  // The same for standard output ("-" or empty, else the name that leads
  // to it): refused when it is one of the inputs.
  void check_standard_output(const std::filesystem::path& output) const;

  // `bytes` in place of `output`, after check(). A target that already
  // holds exactly these bytes is left as it is, time stamp included.
  void write(const std::filesystem::path& output, std::span<const std::uint8_t> bytes) const;
  void write(const std::filesystem::path& output, std::string_view text) const;

  // Whether `output` is a regular file that holds exactly `bytes`: an
  // output that many commands share, such as a map's tileset picture, is
  // then no output to check or write.
  static bool holds(const std::filesystem::path& output, std::span<const std::uint8_t> bytes);

  // `output` written by `save` (a save of the editor's file layer), after
  // check(), with interrupts held back until it has ended. Not for
  // standard output, which write() takes.
  void save(const std::filesystem::path& output, const std::function<platform::SaveResult()>& save) const;
  // A round file by the editor's own save, or its 931 bytes as a stream
  // when `output` is standard output.
  void save_round(const std::filesystem::path& output, const rounds::RoundData& cells) const;

 private:
  struct Input {
    platform::FileIdentity identity;
    std::string name;
  };

  bool may_replace_;
  std::vector<Input> inputs_;
};

// While it lives, saves leave the syncing to the system (a sync each
// would cost a batch of pictures most of its time); sync() then syncs the
// file systems of the batch's folders once. Each file is whole or absent
// all along; only after a crash of the system before sync() could a
// picture of the batch be missing or empty.
class BatchOfSaves {
 public:
  explicit BatchOfSaves(std::vector<std::filesystem::path> folders);
  ~BatchOfSaves();
  BatchOfSaves(const BatchOfSaves&) = delete;
  BatchOfSaves& operator=(const BatchOfSaves&) = delete;

  // Throws ToolError when the system reports a write it could not make.
  void sync() const;

 private:
  std::vector<std::filesystem::path> folders_;
};

}  // namespace roundtool
