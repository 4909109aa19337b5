// The browser build's confinement: its page never replays a session (its
// ReadReplay refuses before anything is confined), so every round's name
// is the user's own and is used as it is.
#include <string>

#include "round/file_layer.h"

namespace rounds::file_layer {

void confine_to_folder(const std::string&) {}

const std::string& confining_folder() {
  static const std::string none;
  return none;
}

std::string path_of(const std::string& name) { return name; }

bool outside_confinement(const std::string&) { return false; }

}  // namespace rounds::file_layer
