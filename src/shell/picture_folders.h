// Where the editor finds its picture files: the current folder first, as the
// original read them, then the data folder installed beside the program; or
// only the folder the user names.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace shell {

// The data folder of an installed editor: share/roundedit beside the bin
// folder that holds the running program (/proc/self/exe), so that any
// install prefix works. Empty when the program's own path is unknown.
std::string InstalledDataFolder();

class PictureFolders {
 public:
  // With `chosen` empty: the current folder, then InstalledDataFolder().
  // Otherwise `chosen` alone.
  explicit PictureFolders(const std::string& chosen = {});

  // The path to read the picture file `name` from: in the first folder that
  // has an entry of that name (an empty or broken one too, so that the
  // user's own file is never silently passed over), else in the last one.
  // A file of the current folder is named as the original named it, alone.
  std::string path_of(const std::string& name) const;

  // The folders that path_of looked in for `name`, in order, as absolute
  // paths with `separator` between them.
  std::string looked_in(const std::string& name, std::string_view separator) const;

 private:
  // How many folders path_of tries for `name`, the one it settles on included.
  std::size_t folders_tried(const std::string& name) const;

  std::vector<std::string> folders_;  // the empty name: the current folder
};

}  // namespace shell
