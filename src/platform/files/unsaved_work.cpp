#include "platform/files/unsaved_work.h"

#include <utility>

namespace platform {
namespace {

UnsavedWork& installed() {
  static UnsavedWork work;
  return work;
}

}  // namespace

void set_unsaved_work(UnsavedWork work) { installed() = std::move(work); }

bool has_unsaved_work() { return installed().exists && installed().exists(); }

std::vector<std::uint8_t> unsaved_work_bytes() {
  return installed().bytes ? installed().bytes() : std::vector<std::uint8_t>{};
}

std::string unsaved_work_name() { return installed().name ? installed().name() : std::string{}; }

}  // namespace platform
