// Where a replay's rounds are: only plain names, in the replay's folder.
#include <string>

#include "round/file_layer.h"

namespace rounds::file_layer {
namespace {

struct Confinement {
  // Kept apart from `folder`, since an empty folder still confines: names must be plain even in
  // the working folder.
  bool on = false;
  std::string folder;
};

Confinement& confinement() {
  static Confinement instance;
  return instance;
}

}  // namespace

void confine_to_folder(const std::string& folder) { confinement() = {true, folder}; }

const std::string& confining_folder() { return confinement().folder; }

std::string path_of(const std::string& name) {
  const std::string& folder = confinement().folder;
  // Folder "r" and name "a" give "r/a"; with an empty folder the slash would wrongly point at the
  // root.
  return folder.empty() ? name : folder + "/" + name;
}

bool is_plain_name(const std::string& name) {
  // Two dots count anywhere, so "a..b" is not plain either.
  return name.find('/') == std::string::npos && name.find("..") == std::string::npos;
}

bool outside_confinement(const std::string& name) { return confinement().on && !is_plain_name(name); }

}  // namespace rounds::file_layer
