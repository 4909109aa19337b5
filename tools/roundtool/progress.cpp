/*
 * Draws a bar on standard error and redraws it over itself as steps are counted. drawn_percent_ is
 * the percentage now on the line, or -1 for none. Clearing resets it, so the next step draws the
 * bar again below any message.
 */
#include "progress.h"

#include <cstdio>
#include <string>

#include "platform/console/services.h"

namespace roundtool {
namespace {

constexpr std::size_t kHandfulOfFiles = 8;
constexpr int kBarWidth = 40;

}  // namespace

ProgressBar::ProgressBar(std::size_t total)
    : total_(total), shown_(total > kHandfulOfFiles && platform::stderr_is_terminal()) {
  if (shown_) draw();
}

ProgressBar::~ProgressBar() { clear_line(); }

void ProgressBar::step() {
  ++done_;
  if (shown_) draw();
}

void ProgressBar::clear_line() {
  if (!shown_ || drawn_percent_ < 0) return;
  std::fputs("\r\033[K", stderr);
  std::fflush(stderr);
  drawn_percent_ = -1;
}

void ProgressBar::draw() {
  // Only reached with total_ above 8, so never a division by zero. 3 of 12 gives 25, which fills
  // 10 of 40 places.
  const int percent = static_cast<int>(done_ * 100 / total_);
  // Redrawing costs a terminal write; once per percent is enough to watch.
  if (percent == drawn_percent_ && done_ != total_) return;
  const int filled = percent * kBarWidth / 100;
  const std::string bar = std::string(filled, '#') + std::string(kBarWidth - filled, '.');
  std::fprintf(stderr, "\r[%s] %3d%% %zu/%zu", bar.c_str(), percent, done_, total_);
  std::fflush(stderr);
  drawn_percent_ = percent;
}

}  // namespace roundtool
