// Round files on the platform's file system: the existence test, a save
// that never destroys a good file, and a load that leaves the round alone
// when the file cannot be read.
#pragma once

#include <string>

#include "platform/files/file_system.h"
#include "round/round_file.h"

namespace rounds::file_layer {

using platform::LoadResult;
using platform::SaveResult;

// The confinement is the native build's (replay_folder.cpp): the browser
// build never replays, and replay_folder_none.cpp confines nothing.
// A replay's rounds, from now on: a name is refused unless it is plain (no
// '/', no ".."), as a name the disk does not take (it is no file, its save
// and load give the open error, and standard error says why), and is
// looked for in `folder` (empty: the working folder).
void confine_to_folder(const std::string& folder);
// The folder given to confine_to_folder; empty when there is none.
const std::string& confining_folder();
// Where `name` is on the disk: in the confining folder, if any.
std::string path_of(const std::string& name);
// Whether `name` holds no '/' and no "..": a name within its folder.
bool is_plain_name(const std::string& name);
// Whether a confined session may not reach `name`: it is confined and the
// name is not plain.
bool outside_confinement(const std::string& name);

// Whether a save must ask before replacing `name`: any existing entry that
// is not a folder counts, dot-files and links included.
bool file_exists(const std::string& name);

// Writes `round` (rounddata unless said otherwise) to `name` by the safe
// save of the file system.
SaveResult save_round(const std::string& name, const RoundData& round = rounddata);

// Reads `name` into rounddata by the short- and long-file rules; on any
// failure rounddata stays as it was.
LoadResult load_round(const std::string& name);

}  // namespace rounds::file_layer
