#include "platform/files/file_system.h"

#include <utility>

namespace platform {
namespace {

class MemorySink : public ByteSink {
 public:
  bool write(std::span<const std::uint8_t> bytes) override {
    bytes_.insert(bytes_.end(), bytes.begin(), bytes.end());
    return true;
  }
  std::vector<std::uint8_t>& bytes() { return bytes_; }

 private:
  std::vector<std::uint8_t> bytes_;
};

// Counts each write for the seam; a failing one still lets the writer go
// on to the end, as a full disk would.
class SeamedSink : public ByteSink {
 public:
  SeamedSink(ByteSink& inner, FaultSeam& seam) : inner_(inner), seam_(seam) {}
  bool write(std::span<const std::uint8_t> bytes) override {
    if (seam_.fails(FileStep::kWrite)) return false;
    return inner_.write(bytes);
  }

 private:
  ByteSink& inner_;
  FaultSeam& seam_;
};

class SeamedSource : public ByteSource {
 public:
  SeamedSource(ByteSource& inner, FaultSeam& seam) : inner_(inner), seam_(seam) {}
  std::optional<std::size_t> read(std::span<std::uint8_t> bytes) override {
    if (seam_.fails(FileStep::kRead)) return std::nullopt;
    return inner_.read(bytes);
  }

 private:
  ByteSource& inner_;
  FaultSeam& seam_;
};

std::unique_ptr<FileSystem>& installed() {
  static std::unique_ptr<FileSystem> instance;
  return instance;
}

}  // namespace

std::optional<std::vector<std::uint8_t>> SaveContent::bytes() const {
  MemorySink memory;
  SeamedSink counted(memory, seam_);
  if (!writer_(counted)) return std::nullopt;
  return std::move(memory.bytes());
}

LoadResult FileSystem::load(const std::string& name, const LoadReader& reader) {
  seam_.begin_command();
  bool read = false;
  if (const std::unique_ptr<ByteSource> source = open_to_load(name)) {
    SeamedSource counted(*source, seam_);
    read = reader(counted);
  }
  seam_.end_command(!read);
  return read ? LoadResult::kLoaded : LoadResult::kOpenError;
}

SaveResult FileSystem::save(const std::string& name, const SaveWriter& writer) {
  seam_.begin_command();
  const SaveResult result = store(name, SaveContent(writer, seam_));
  seam_.end_command(result != SaveResult::kSaved);
  return result;
}

FileSystem& file_system() {
  std::unique_ptr<FileSystem>& instance = installed();
  if (!instance) instance = make_host_file_system();
  return *instance;
}

void install_file_system(std::unique_ptr<FileSystem> file_system) {
  installed() = std::move(file_system);
}

}  // namespace platform
