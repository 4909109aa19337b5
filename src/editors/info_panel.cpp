#include "editors/info_panel.h"

#include <charconv>

#include "platform/console/services.h"

namespace editors {

std::array<char, 8> numstr{};

void ErasePanel() {
  platform::setfillstyle(platform::kSolidFill, 0);
  platform::bar(kPanelLeft, kPanelTop, kPanelRight, kPanelBottom);
}

bool PanelName(std::string_view name) {
  ErasePanel();
  PanelText(kPanelLeft, kPanelLine1, name);
  return !name.empty();
}

void PanelText(int x, int y, std::string_view text) { platform::outtextxy(x, y, text); }

void PanelNumber(int x, int y, std::uint8_t value) {
  // to_chars rather than snprintf: the browser build then has no printf of
  // floating-point numbers to download.
  numstr.fill('\0');
  std::to_chars(numstr.data(), numstr.data() + numstr.size() - 1, value);
  platform::outtextxy(x, y, numstr.data());
}

}  // namespace editors
