#include "platform/files/fault_seam.h"

#include <cerrno>
#include <cstdlib>
#include <utility>

#include "platform/files/host_environment.h"

namespace platform {
namespace {

struct NamedStep {
  std::string_view name;
  FileStep step;
  bool counted;  // "name:N"
};

constexpr NamedStep kSteps[] = {
    {"write:", FileStep::kWrite, true}, {"read:", FileStep::kRead, true},
    {"flush", FileStep::kFlush, false}, {"sync", FileStep::kSync, false},
    {"close", FileStep::kClose, false}, {"rename", FileStep::kRename, false},
};

}  // namespace

FaultSeam FaultSeam::from_environment() {
  FaultSeam seam;
  seam.source_ = [] {
    const char* text = host_variable("ROUNDEDIT_FILE_FAULT");
    return std::string(text ? text : "");
  };
  return seam;
}

FaultSeam FaultSeam::fixed(std::string text) {
  FaultSeam seam;
  seam.source_ = [text = std::move(text)] { return text; };
  return seam;
}

FaultSeam::Plan FaultSeam::parse(std::string_view text) {
  for (const NamedStep& named : kSteps) {
    if (!named.counted && text == named.name) return Plan{true, named.step, 0};
    if (named.counted && text.starts_with(named.name)) {
      // As atoi reads it: no number, or 0, arms nothing.
      const int at = std::atoi(std::string(text.substr(named.name.size())).c_str());
      return Plan{at > 0, named.step, at};
    }
  }
  return Plan{};
}

void FaultSeam::begin_command() {
  plan_ = (source_ && !spent_) ? parse(source_()) : Plan{};
  writes_ = 0;
  reads_ = 0;
}

void FaultSeam::end_command(bool failed) { spent_ = spent_ || (plan_.active && failed); }

bool FaultSeam::counted_step_fails(FileStep step, int& count) {
  ++count;
  return plan_.active && plan_.step == step && count == plan_.at;
}

bool FaultSeam::fails(FileStep step) {
  bool failing = false;
  if (step == FileStep::kWrite) {
    failing = counted_step_fails(step, writes_);
  } else if (step == FileStep::kRead) {
    failing = counted_step_fails(step, reads_);
  } else {
    failing = plan_.active && plan_.step == step;
  }
  // An injected fault stands for a failing disk.
  if (failing) errno = EIO;
  return failing;
}

}  // namespace platform
