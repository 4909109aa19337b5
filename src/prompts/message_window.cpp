/*
 * Keeps the band under the message window in windowimg, which also marks the window as open; only
 * one band is held, so close before opening again.
 */
#include "prompts/message_window.h"

#include "platform/console/services.h"

namespace prompts {

std::vector<std::uint8_t> windowimg;

void OutWindow(int n) {
  // For n = 3, h is 23: rows 200 to 223 are saved and the frame runs from 202 to 220.
  const int h = 8 * n - 1;
  windowimg.assign(platform::imagesize(0, kWindowTop, 639, kWindowTop + h), 0);
  platform::getimage(0, kWindowTop, 639, kWindowTop + h, windowimg);
  platform::setfillstyle(platform::kSolidFill, 0);
  platform::bar(0, kWindowTop, 639, kWindowTop + h);
  platform::rectangle(3, kWindowTop + 2, 637, kWindowTop - 3 + h);
}

void CloseWindow() {
  if (windowimg.empty()) return;
  platform::putimage(0, kWindowTop, windowimg, platform::kCopyPut);
  windowimg.clear();
  windowimg.shrink_to_fit();
}

void Sori() {
  platform::sound(500);
  platform::delay(10);
  platform::sound(200);
  platform::delay(10);
  platform::nosound();
}

}  // namespace prompts
