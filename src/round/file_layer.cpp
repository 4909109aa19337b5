#include "round/file_layer.h"

#include "round/round_changes.h"

namespace rounds::file_layer {

bool file_exists(const std::string& name) { return platform::file_system().exists(name); }

SaveResult save_round(const std::string& name, const RoundData& round) {
  const SaveResult result = platform::file_system().save(
      name, [&round](platform::ByteSink& stream) { return WriteRoundRecords(round, stream); });
  if (result == SaveResult::kSaved) MarkRoundStored(round);
  return result;
}

LoadResult load_round(const std::string& name) {
  RoundData loaded = rounddata;
  const LoadResult result = platform::file_system().load(
      name, [&loaded](platform::ByteSource& stream) { return ReadRoundRecords(stream, loaded); });
  if (result == LoadResult::kLoaded) {
    rounddata = loaded;
    MarkRoundReplaced();
  }
  return result;
}

}  // namespace rounds::file_layer
