// Round files on disk: the existence test, a save that never destroys a good
// file, and a load that leaves the round alone when the file cannot be read.
//
// For fault-injection tests, ROUNDEDIT_FILE_FAULT makes one step of a save
// or load fail as a full or broken disk would: "write:N" (the N-th record
// write of a save, counted from 1), "flush", "close", "rename" or "read:N".
#pragma once

#include <cstddef>
#include <cstdio>
#include <string>

#include "round/round_file.h"

namespace rounds::file_layer {

// Whether a save must ask before replacing `name`: any existing entry that
// is not a folder counts, dot-files and links included.
bool file_exists(const std::string& name);

enum class SaveResult { kSaved, kOpenError, kWriteError };
// Writes rounddata to `name` through a temporary file in the same folder
// that is flushed and renamed over the target (through a link, onto the
// file it names), keeping the target's permission bits.
SaveResult save_round(const std::string& name);

enum class LoadResult { kLoaded, kOpenError };
// Reads `name` into rounddata by the short- and long-file rules; on any
// failure rounddata stays as it was.
LoadResult load_round(const std::string& name);

// One record's write and read, through the fault seam.
bool write_record(const void* bytes, std::size_t count, std::FILE* stream);
// Bytes read (fewer at the end of a short file), or -1 on a read error.
std::ptrdiff_t read_record(void* bytes, std::size_t count, std::FILE* stream);

}  // namespace rounds::file_layer
