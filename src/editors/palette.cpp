#include "editors/palette.h"

#include "pictures/pictures.h"
#include "platform/console/key_codes.h"
#include "platform/console/services.h"

namespace editors {

std::array<std::uint8_t, kSlotSaveBytes> slotsave{};

void PaletteStrip::OutPalette(std::span<const std::uint8_t> table, int n, int h) {
  platform::setfillstyle(platform::kSolidFill, 1);
  platform::bar(0, kStripTop, kStripRight, kStripBottom);
  for (int k = 0; k < n; ++k) pictures::PutFonts(kSlotSize * k, kStripTop, kSlotSize, h, k, table);
}

void PaletteStrip::MarkSlot() {
  const int left = selected_left_;
  platform::getimage(left, kStripTop, left + kSlotSize - 1, kStripBottom, slotsave);
  platform::setfillstyle(platform::kSolidFill, 1);
  platform::bar(left, kStripTop, left + kSlotSize - 1, kStripBottom);
  platform::putimage(left, kStripTop, slotsave, platform::kXorPut);
}

void PaletteStrip::RestoreSlot() {
  platform::putimage(selected_left_, kStripTop, slotsave, platform::kCopyPut);
}

void PaletteStrip::ChooseSlot(int code) {
  const int last_left = kSlotSize * (kSlots - 1);
  if (code == platform::keys::scan::kLeft) {
    RestoreSlot();
    selected_left_ = (selected_left_ == 0) ? last_left : selected_left_ - kSlotSize;
    MarkSlot();
  } else if (code == platform::keys::scan::kRight) {
    RestoreSlot();
    selected_left_ = (selected_left_ == last_left) ? 0 : selected_left_ + kSlotSize;
    MarkSlot();
  }
}

void PaletteStrip::SelectSlot(int slot) {
  if (slot == selected_slot()) return;
  RestoreSlot();
  selected_left_ = kSlotSize * slot;
  MarkSlot();
}

int slot_at_point(int x, int y) {
  const bool on_strip = x >= 0 && x <= kStripRight && y >= kStripTop && y <= kStripBottom;
  return on_strip ? x / kSlotSize : -1;
}

void XorRectangle(const rounds::Block& outline) {
  platform::setwritemode(platform::kXorLines);
  platform::rectangle(outline.left, outline.top, outline.right, outline.bottom);
  platform::setwritemode(platform::kCopyLines);
}

rounds::Block BackBoxOutline(int x, int y) { return {x, y - 1, x + 31, y + 8}; }

rounds::Block ItemBoxOutline(int x, int y) { return {x - 1, y - 1, x + 32, y + 32}; }

void BackBox(int x, int y) { XorRectangle(BackBoxOutline(x, y)); }

void ItemBox(int x, int y) { XorRectangle(ItemBoxOutline(x, y)); }

}  // namespace editors
