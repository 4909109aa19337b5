// A one-line progress bar on standard error, for runs over many files that
// a person watches.
#pragma once

#include <cstddef>

namespace roundtool {

class ProgressBar {
 public:
  // Shows itself only when standard error is a terminal and there are more
  // than a handful of files.
  explicit ProgressBar(std::size_t total);
  ~ProgressBar();
  ProgressBar(const ProgressBar&) = delete;
  ProgressBar& operator=(const ProgressBar&) = delete;

  void step();
  // Takes the bar off the line, so that a message can be written there.
  void clear_line();

 private:
  void draw();

  std::size_t total_;
  std::size_t done_ = 0;
  int drawn_percent_ = -1;
  bool shown_;
};

}  // namespace roundtool
