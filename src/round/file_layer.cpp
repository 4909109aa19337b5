#include "round/file_layer.h"

#include <cstdio>
#include <string>

#include "platform/files/quoted_name.h"
#include "round/round_changes.h"

namespace rounds::file_layer {
namespace {

// The screen says only "Open error!" or "Write error!", as it always did;
// standard error says which file and why.
void tell_failure(const char* what, const std::string& name) {
  std::fprintf(stderr, "roundedit: cannot %s %s: %s\n", what, platform::quoted_name(name).c_str(),
               platform::file_system().last_failure().c_str());
}

// A load reads a round's length: the bytes after it are left, the cells a
// shorter file does not reach keep what they held.
void tell_other_length(const std::string& name, std::optional<std::uint64_t> length) {
  if (!length || *length == kRoundFileBytes) return;
  const std::string file = platform::quoted_name(name);
  const unsigned long long bytes = *length;
  if (bytes > kRoundFileBytes) {
    std::fprintf(stderr, "roundedit: %s is %llu bytes, not a round's %zu: only its first %zu were read\n",
                 file.c_str(), bytes, kRoundFileBytes, kRoundFileBytes);
  } else {
    std::fprintf(stderr, "roundedit: %s is %llu bytes, not a round's %zu: the cells it does not reach kept "
                 "what they held\n", file.c_str(), bytes, kRoundFileBytes);
  }
}

// A name that a confined session may not reach, told as a failure of the
// disk is.
bool refused_here(const char* what, const std::string& name) {
  if (!outside_confinement(name)) return false;
  std::fprintf(stderr, "roundedit: cannot %s %s: a replay %ss only plain names, in its own folder\n", what,
               platform::quoted_name(name).c_str(), what);
  return true;
}

}  // namespace

bool file_exists(const std::string& name) {
  if (outside_confinement(name)) return false;
  return platform::file_system().exists(path_of(name));
}

SaveResult save_round(const std::string& name, const RoundData& round) {
  if (refused_here("open", name)) return SaveResult::kOpenError;
  const SaveResult result = platform::file_system().save(
      path_of(name), [&round](platform::ByteSink& stream) { return WriteRoundRecords(round, stream); });
  if (result == SaveResult::kSaved) MarkRoundStored(round);
  if (result == SaveResult::kOpenError) tell_failure("open", name);
  if (result == SaveResult::kWriteError) tell_failure("write", name);
  return result;
}

LoadResult load_round(const std::string& name) {
  if (refused_here("load", name)) return LoadResult::kOpenError;
  RoundData loaded = rounddata;
  std::optional<std::uint64_t> length;
  const LoadResult result = platform::file_system().load(path_of(name), [&](platform::ByteSource& stream) {
    length = stream.total_bytes();
    return ReadRoundRecords(stream, loaded);
  });
  if (result == LoadResult::kLoaded) {
    rounddata = loaded;
    MarkRoundReplaced();
    tell_other_length(name, length);
  } else {
    tell_failure("load", name);
  }
  return result;
}

}  // namespace rounds::file_layer
