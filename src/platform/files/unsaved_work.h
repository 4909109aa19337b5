// The work the program holds that is not on disk yet, as a host sees it that
// asks before it lets the program go or keeps a copy of its own (the page):
// whether there is any, its file bytes and the name the file menu offers
// for it. The program installs the way to tell; until then there is none.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace platform {

struct UnsavedWork {
  std::function<bool()> exists;
  std::function<std::vector<std::uint8_t>()> bytes;
  std::function<std::string()> name;
};

void set_unsaved_work(UnsavedWork work);
bool has_unsaved_work();
std::vector<std::uint8_t> unsaved_work_bytes();
std::string unsaved_work_name();

}  // namespace platform
