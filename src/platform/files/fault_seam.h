// The fault seam of the file system, for fault-injection tests: one step of
// a save or load fails as a full or broken disk would. ROUNDEDIT_FILE_FAULT
// names the step: "write:N" (the N-th record write of a save, counted from
// 1), "flush" (the bytes leave for the file), "sync", "close", "rename"
// (the step that puts the new bytes in place: the rename, or the cut of a
// save in place) or "read:N" (the N-th record read of a load).
#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace platform {

enum class FileStep { kWrite, kRead, kFlush, kSync, kClose, kRename };

class FaultSeam {
 public:
  // Fails no step.
  FaultSeam() = default;
  // Reads ROUNDEDIT_FILE_FAULT at the start of each command.
  static FaultSeam from_environment();
  // The fault that `text` names, at every command until it is spent.
  static FaultSeam fixed(std::string text);

  // A save or load begins: the counts start again and the fault is armed,
  // unless an earlier command spent it.
  void begin_command();
  // An injected fault breaks one command only, so a test can show that the
  // editor goes on working after it.
  void end_command(bool failed);
  // Whether this step is to fail; every write and read is counted.
  bool fails(FileStep step);

 private:
  struct Plan {
    bool active = false;
    FileStep step = FileStep::kWrite;
    int at = 0;  // the write or read that fails, from 1
  };
  static Plan parse(std::string_view text);
  bool counted_step_fails(FileStep step, int& count);

  std::function<std::string()> source_;
  Plan plan_;
  int writes_ = 0;
  int reads_ = 0;
  bool spent_ = false;
};

}  // namespace platform
