// The whole editor in its headless mode, in-process, driven by any key
// stream, with the watch checking every key.
#pragma once

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <span>
#include <string>

#include "editor_watch.h"
#include "scratch_folder.h"
#include "test_pictures.h"
#include "platform/console/backend.h"
#include "platform/console/input_codes.h"
#include "platform/console/services.h"
#include "prompts/message_window.h"
#include "shell/shell.h"

namespace fuzzcases {

// Longer key streams only take longer; 4 KiB of keys reach every state.
inline constexpr std::size_t kMaxKeys = 4096;

// A typed '/' would let a name leave the work folder (the runs may be
// root's), so every printable key but those the editor reads (digits, the
// point, and the scan codes of the four arrows, H K M P) folds onto 'a' or
// 'b'. Names then stay in the work folder and often hit its round files.
inline std::uint8_t fold_key(std::uint8_t key) {
  if (key < 33 || key > 126) return key;
  if ((key >= '0' && key <= '9') || key == '.') return key;
  if (key == 'H' || key == 'K' || key == 'M' || key == 'P') return key;
  return (key & 1) ? 'a' : 'b';
}

// The work folder: the three pictures and round files that saves and loads
// meet under names the folded keys can type: a whole, a short, a long and an
// empty round, a link to a round and one to nothing yet, a folder and a
// read-only round.
class EditorFolder {
 public:
  EditorFolder() : folder_("fuzz-editor") {
    write_file(path() / "title", test_title());
    write_file(path() / "back.fnt", back_);
    write_file(path() / "item.fnt", item_);
    seed_rounds();
    seeded_ = stamp_folder(path());
  }

  const std::filesystem::path& path() const { return folder_.path(); }
  const Bytes& back() const { return back_; }
  const Bytes& item() const { return item_; }

  // As it was made, so that every run starts alike.
  void reset() {
    if (stamp_folder(path()) == seeded_) return;
    for (const auto& entry : std::filesystem::directory_iterator(path())) {
      const std::string name = entry.path().filename().string();
      if (name != "title" && name != "back.fnt" && name != "item.fnt") std::filesystem::remove_all(entry.path());
    }
    seed_rounds();
    seeded_ = stamp_folder(path());
  }

 private:
  static Bytes counting_bytes(std::size_t count, unsigned step) {
    Bytes bytes(count);
    for (std::size_t i = 0; i < count; ++i) bytes[i] = static_cast<std::uint8_t>(i * step + 1);
    return bytes;
  }

  void seed_rounds() {
    namespace fs = std::filesystem;
    write_file(path() / "round.1", counting_bytes(931, 7));
    write_file(path() / "round.2", counting_bytes(10, 3));
    write_file(path() / "round.3", counting_bytes(1000, 5));
    write_file(path() / "round.4", {});
    fs::create_symlink("round.1", path() / "round.5");
    fs::create_directory(path() / "round.6");
    write_file(path() / "round.7", counting_bytes(931, 11));
    fs::permissions(path() / "round.7", fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    fs::create_symlink("round.9", path() / "round.8");
    fs::create_directory(path() / "a");
    write_file(path() / "b", Bytes(931, 0));
  }

  ScratchFolder folder_;
  Bytes back_ = test_back_table();
  Bytes item_ = test_item_table();
  FolderStamps seeded_;
};

// Serves the inputs, each after the watch has looked at what the last one
// did: the bytes as the headless mode reads them, key codes and, behind a
// 0 and 255, pointer events (platform/console/input_codes.h). The pauses,
// close requests and dialog answers of a recording are passed over.
class WatchedKeys final : public platform::Backend {
 public:
  WatchedKeys(std::span<const std::uint8_t> keys, EditorWatch& watch)
      : keys_(keys), decoder_([this] { return next_byte(); }), watch_(watch) {}

  void open() override {}
  void close() override {}
  void present(const platform::Framebuffer&) override {}
  std::optional<platform::Input> next_input() override {
    if (!watch_.before_key()) return std::nullopt;
    for (;;) {
      const std::optional<platform::StreamEntry> entry = decoder_.next();
      if (!entry) return std::nullopt;
      std::optional<platform::Input> input;
      if (const int* key = std::get_if<int>(&*entry)) input = fold_key(static_cast<std::uint8_t>(*key));
      if (const auto* pointer = std::get_if<platform::Pointer>(&*entry)) input = *pointer;
      if (!input) continue;
      watch_.served(*input);
      return input;
    }
  }
  std::optional<int> next_key() override {
    for (;;) {
      const std::optional<platform::Input> input = next_input();
      if (!input) return std::nullopt;
      if (const int* key = std::get_if<int>(&*input)) return *key;
    }
  }
  void set_reader_keys(const platform::KeySet& keys) override { watch_.reader_keys(keys); }
  // The editors' titles tell the watch where the frame and the mark are.
  bool shows_title() const override { return true; }
  void set_title(std::string_view title) override { watch_.title(title); }
  void tone(unsigned) override {}
  void silence() override {}
  void wait(unsigned) override {}
  void text_mode() override {}

 private:
  std::optional<std::uint8_t> next_byte() {
    if (next_ == keys_.size()) return std::nullopt;
    return keys_[next_++];
  }

  std::span<const std::uint8_t> keys_;
  std::size_t next_ = 0;
  platform::StreamDecoder decoder_;
  EditorWatch& watch_;
};

class CurrentFolder {
 public:
  explicit CurrentFolder(const std::filesystem::path& folder) : previous_(std::filesystem::current_path()) {
    std::filesystem::current_path(folder);
  }
  ~CurrentFolder() { std::filesystem::current_path(previous_); }
  CurrentFolder(const CurrentFolder&) = delete;
  CurrentFolder& operator=(const CurrentFolder&) = delete;

 private:
  std::filesystem::path previous_;
};

inline EditorFolder& editor_folder() {
  static EditorFolder folder;
  return folder;
}

// Empty when every key kept every rule, else what broke.
inline std::string editor_case(std::span<const std::uint8_t> keys) {
  EditorFolder& folder = editor_folder();
  folder.reset();
  const CurrentFolder inside(folder.path());
  EditorWatch watch(folder.path(), folder.back(), folder.item());
  // A run that ended inside a command left its block; the program starts without one.
  prompts::windowimg.clear();
  platform::install(std::make_unique<WatchedKeys>(keys.first(std::min(keys.size(), kMaxKeys)), watch));
  const int status = shell::RunProgram();
  watch.after_run(status);
  return watch.finding();
}

}  // namespace fuzzcases
