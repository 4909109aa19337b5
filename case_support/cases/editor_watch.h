// What must hold between any two keys of an editor run, told from what the
// program shows: the screen, the round, the message window's saved block and
// the files in the work folder.
#pragma once

#include <sys/stat.h>

#include <array>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <system_error>

#include "editor_steps.h"
#include "round_file_case.h"
#include "scratch_folder.h"
#include "screen_oracle.h"
#include "editors/palette.h"
#include "platform/console/services.h"
#include "prompts/message_window.h"
#include "round/round_file.h"
#include "round/round_terms.h"
#include "round/save_load.h"

namespace fuzzcases {

// A file as it stands: a save within one tick of the file system's clock
// leaves the time as it was, so a round's bytes count too (the pictures,
// larger, are never written: no typed name reaches theirs).
struct FileStamp {
  mode_t mode = 0;
  off_t size = 0;
  ino_t inode = 0;
  long mtime_ns = 0;
  std::uint64_t small_content = 0;  // a hash of a file of a round's size or so
  bool operator==(const FileStamp&) const = default;
};
using FolderStamps = std::map<std::string, FileStamp>;

inline constexpr off_t kHashedFileBytes = 4096;

inline std::uint64_t content_hash(const std::filesystem::path& file) {
  std::uint64_t hash = 14695981039346656037u;  // FNV-1a
  if (const auto bytes = read_file(file)) {
    for (const std::uint8_t byte : *bytes) hash = (hash ^ byte) * 1099511628211u;
  }
  return hash;
}

inline FolderStamps stamp_folder(const std::filesystem::path& folder) {
  FolderStamps stamps;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    struct stat st {};
    if (::lstat(entry.path().c_str(), &st) != 0) continue;
    const bool hashed = S_ISREG(st.st_mode) && st.st_size <= kHashedFileBytes;
    stamps[entry.path().filename().string()] = {st.st_mode, st.st_size, st.st_ino,
                                                st.st_mtim.tv_sec * 1000000000L + st.st_mtim.tv_nsec,
                                                hashed ? content_hash(entry.path()) : 0};
  }
  return stamps;
}

// The band of the message window, rows 200..231 of the screen.
inline constexpr int kBandTop = prompts::kWindowTop;
inline constexpr int kBandBottom = prompts::kWindowTop + 31;
using Band = std::array<std::uint8_t, 32 * platform::kRowBytes>;

inline Band band_of(const Framebuffer& fb) {
  Band band{};
  std::memcpy(band.data(), fb.bits().data() + kBandTop * platform::kRowBytes, band.size());
  return band;
}

// Rows 368..399, slots 0..13, as an editor's set-up leaves them.
using Strip = std::array<std::uint8_t, 32 * editors::kSlots * 4>;

inline Strip strip_of(const Framebuffer& fb) {
  Strip strip{};
  for (int r = 0; r < 32; ++r) {
    std::memcpy(strip.data() + r * editors::kSlots * 4,
                fb.bits().data() + (editors::kStripTop + r) * platform::kRowBytes, editors::kSlots * 4);
  }
  return strip;
}

inline Strip palette_strip(std::span<const std::uint8_t> table, int glyphs, int height) {
  Framebuffer fb;
  paint_palette(fb, table, glyphs, height);
  return strip_of(fb);
}

inline constexpr int kEscKey = 27;

class EditorWatch {
 public:
  EditorWatch(std::filesystem::path folder, const Bytes& back, const Bytes& item)
      : folder_(std::move(folder)),
        back_(back),
        item_(item),
        back_palette_(palette_strip(back, 10, pictures::kTileHeight)),
        item_palette_(palette_strip(item, rounds::kItemCodes, pictures::kItemHeight)),
        files_(stamp_folder(folder_)) {}

  // Called before each key is handed out (and once more when the keys have
  // run out); false once something broke, which ends the run.
  bool before_key() {
    if (!finding_.empty()) return false;
    const bool window_open = !prompts::windowimg.empty();
    if (started_) {
      check_round_change();
      check_window(window_open);
      if (window_open || window_open_) check_files();
    }
    started_ = true;
    editor_ = running_editor();
    window_open_ = window_open;
    round_ = rounds::RoundBytes(rounds::rounddata);
    band_ = band_of(platform::screen());
    open_error_shown_ = window_open && text_shown(8, 216, "Oh,No! Open error!");
    return finding_.empty();
  }

  void after_run(int status) {
    if (status != 0 && status != 3) fail("the run ended with status " + std::to_string(status));
    check_files();
  }

  // The input handed out after the last before_key: a new command when
  // the editor's loop waits for it; else one for the command under way (a
  // question's answer, a key of the help page over it) while an editor's
  // title stands, or none in the menus.
  void served(const platform::Input& input) {
    const int* key = std::get_if<int>(&input);
    last_key_ = key ? *key : -1;
    if (editor_loop_waits_) {
      if (editor_ == Editor::kNone) fail("an editor's loop waits without its palette");
      if (const std::string wrong = commands_.check_title(); !wrong.empty()) fail(wrong);
      command_ = commands_.take(editor_, input);
    } else if (!commands_.in_editor()) {
      command_ = {};
    }
  }

  // Only the editors' loop acts on Ctrl+K; a question or a menu does not.
  void reader_keys(const platform::KeySet& keys) { editor_loop_waits_ = keys.has_plain(platform::keys::kCtrlK); }
  void title(std::string_view text) { commands_.title(text); }

  const std::string& finding() const { return finding_; }

 private:
  void fail(const std::string& what) {
    if (finding_.empty()) finding_ = what;
  }

  // An editor runs while its palette fills the strip with exactly one slot
  // inverted; nothing else draws a strip like that.
  Editor running_editor() const {
    const Strip strip = strip_of(platform::screen());
    if (one_slot_marked(strip, back_palette_)) return Editor::kBackground;
    if (one_slot_marked(strip, item_palette_)) return Editor::kItem;
    return Editor::kNone;
  }

  static bool one_slot_marked(const Strip& shown, const Strip& palette) {
    int marked = 0;
    for (int slot = 0; slot < editors::kSlots; ++slot) {
      bool normal = true;
      bool inverted = true;
      for (int r = 0; r < 32; ++r) {
        for (int j = 0; j < 4; ++j) {
          const std::size_t at = static_cast<std::size_t>(r * editors::kSlots * 4 + slot * 4 + j);
          normal = normal && shown[at] == palette[at];
          inverted = inverted && shown[at] == static_cast<std::uint8_t>(~palette[at]);
        }
      }
      if (inverted) {
        ++marked;
      } else if (!normal) {
        return false;
      }
    }
    return marked == 1;
  }

  // The inputs since the last look went to the command under way (or to
  // a menu).
  void check_round_change() {
    const RoundFileBytes now = rounds::RoundBytes(rounds::rounddata);
    if (now == round_) return;
    if (command_.editor == Editor::kNone) {
      check_load(now);
      return;
    }
    CellChanges changes;
    for (std::size_t cell = 0; cell < rounds::kRows * rounds::kColumns; ++cell) {
      const std::size_t at = cell * rounds::kCellBytes;
      if (std::memcmp(&now[at], &round_[at], rounds::kCellBytes) == 0) continue;
      CellChange& change = changes[cell];
      std::memcpy(change.before.data(), &round_[at], rounds::kCellBytes);
      std::memcpy(change.after.data(), &now[at], rounds::kCellBytes);
      check_cell_change(cell, change.before.data(), change.after.data());
    }
    check_command(changes);
  }

  void check_command(const CellChanges& changes) {
    SeenHistory& history = histories_[command_.editor == Editor::kItem];
    switch (command_.may) {
      case Command::May::kNothing:
        return fail(command_.name + " changed " + std::to_string(changes.size()) + " cells, it changes none");
      case Command::May::kUndo:
        return fail(history.undo(command_.editor, changes, rounds::rounddata));
      case Command::May::kRedo:
        return fail(history.redo(command_.editor, changes, rounds::rounddata));
      case Command::May::kCells:
        check_cells(changes);
        history.record(command_.step, changes);
        return;
    }
  }

  void check_cells(const CellChanges& changes) {
    if (command_.original && changes.size() > 1) {
      return fail("one key changed " + std::to_string(changes.size()) + " cells");
    }
    const rounds::Region& may = command_.cells;
    for (const auto& [cell, change] : changes) {
      const int row = static_cast<int>(cell / rounds::kColumns);
      const int column = static_cast<int>(cell % rounds::kColumns);
      if (row < may.top || row > may.bottom || column < may.left || column > may.right) {
        return fail(command_.name + " changed cell " + cell_name(cell) + " outside its cells");
      }
      if (command_.writes == Command::Writes::kCleared && !same_owned(command_.editor, change.after, CellBytes{})) {
        return fail(command_.name + " left cell " + cell_name(cell) + " uncleared");
      }
      if (command_.writes == Command::Writes::kOneValue &&
          !same_owned(command_.editor, change.after, changes.begin()->second.after)) {
        return fail(command_.name + " filled cell " + cell_name(cell) + " unlike the others");
      }
    }
  }

  void check_cell_change(std::size_t cell, const std::uint8_t* before, const std::uint8_t* after) {
    const Editor editor = command_.editor;
    const std::string where = " changed cell " + cell_name(cell);
    const bool tile_fields_changed = before[0] != after[0] || before[1] != after[1];
    const bool item_fields_changed = std::memcmp(before + 2, after + 2, rounds::kCellBytes - 2) != 0;
    if (editor == Editor::kBackground && item_fields_changed) {
      fail("the background editor" + where + " beyond back and backmove");
    }
    if (editor == Editor::kItem && tile_fields_changed) fail("the item editor" + where + " in back or backmove");
    if (editor == Editor::kItem && cell < rounds::kColumns) fail("the item editor" + where + " in row 0");
  }

  // Outside the editors only a load changes the round, as its file says.
  void check_load(const RoundFileBytes& now) {
    const std::string name(rounds::filename.data());
    rounds::RoundData before{};
    rounds::ApplyRoundBytes(round_, before);
    const auto file = read_file(folder_ / name);
    if (file && loaded_bytes(before, *file) == now) {
      for (SeenHistory& history : histories_) history.forget();
      return;
    }
    fail("the round changed outside the editors, not as loading \"" + name + "\" gives");
  }

  // A text on black, as the commands write their lines into the window.
  static bool text_shown(int x, int y, std::string_view text) {
    Framebuffer expected;
    expected.outtextxy(x, y, text);
    const int right = x + 8 * static_cast<int>(text.size()) - 1;
    for (int row = y; row < y + 8; ++row) {
      for (int column = x; column <= right; ++column) {
        if (platform::screen().pixel(column, row) != expected.pixel(column, row)) return false;
      }
    }
    return true;
  }

  void check_window(bool open_now) {
    if (!window_open_ && open_now) {
      const auto& block = prompts::windowimg;
      if (block.size() != 4 + band_.size() || std::memcmp(block.data() + 4, band_.data(), band_.size()) != 0) {
        fail("the message window did not save the band as it was");
      }
      saved_band_ = band_;
      load_command_ = text_shown(8, 208, "Read file name :");
      if (!load_command_ && !text_shown(8, 208, "Write file name :")) {
        fail("a message window without a file-name label");
      }
    } else if (window_open_ && !open_now) {
      const bool redrawn = load_command_ && load_redraws();
      if (band_of(platform::screen()) != (redrawn ? redrawn_band() : saved_band_)) {
        fail(std::string(load_command_ ? "a load" : "a save") + " left the band (0,200)-(639,231) " +
             (redrawn ? "unlike the redrawn view" : "changed"));
      }
    }
  }

  // A load redraws the view after any accepted name: the key that ended it
  // was not Esc, or it was the key awaited under the open error.
  bool load_redraws() const { return last_key_ != kEscKey || open_error_shown_; }

  // A load redraws the view over the restored band.
  Band redrawn_band() const {
    Framebuffer restored = platform::screen();
    std::memcpy(restored.bits().data() + kBandTop * platform::kRowBytes, saved_band_.data(), saved_band_.size());
    paint_round_view(restored, rounds::rounddata, {back_, item_});
    return band_of(restored);
  }

  // A file that changed was written by a save: the named file, 931 bytes,
  // the round as it is.
  void check_files() {
    const FolderStamps now = stamp_folder(folder_);
    for (const auto& [name, stamp] : now) {
      const auto before = files_.find(name);
      if (before != files_.end() && before->second == stamp) continue;
      check_saved_file(name, stamp);
    }
    for (const auto& [name, stamp] : files_) {
      if (!now.contains(name)) fail("\"" + name + "\" disappeared from the work folder");
    }
    files_ = now;
  }

  void check_saved_file(const std::string& name, const FileStamp& stamp) {
    const std::string what = "a save left \"" + name + "\" ";
    if (!S_ISREG(stamp.mode)) return fail(what + "as something other than a plain file");
    if (stamp.size != static_cast<off_t>(rounds::kRoundFileBytes)) {
      return fail(what + std::to_string(stamp.size) + " bytes long");
    }
    const auto bytes = read_file(folder_ / name);
    if (!bytes || !std::equal(bytes->begin(), bytes->end(), rounds::RoundBytes(rounds::rounddata).begin())) {
      return fail(what + "not holding the round");
    }
    std::error_code error;
    const auto named = std::filesystem::weakly_canonical(folder_ / rounds::filename.data(), error);
    if (error || named != std::filesystem::canonical(folder_ / name, error)) {
      fail(what + "while the name was \"" + std::string(rounds::filename.data()) + "\"");
    }
  }

  std::filesystem::path folder_;
  Bytes back_;
  Bytes item_;
  Strip back_palette_;
  Strip item_palette_;
  FolderStamps files_;
  bool started_ = false;
  Editor editor_ = Editor::kNone;
  bool window_open_ = false;
  bool load_command_ = false;
  bool open_error_shown_ = false;
  int last_key_ = -1;
  bool editor_loop_waits_ = false;
  EditorCommands commands_;
  Command command_;
  std::array<SeenHistory, 2> histories_;  // the background editor's, the item editor's
  RoundFileBytes round_{};
  Band band_{};
  Band saved_band_{};
  std::string finding_;
};

}  // namespace fuzzcases
