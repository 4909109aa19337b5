// Where a press in the window lands in the picture, at the window's scale
// and on a scaled desktop whose points are 1.5 or 2 pixels: every window
// point over a cell, its first and its last, maps into that cell, and the
// letterbox into none.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "platform/window/window_video.h"

namespace {

using platform::WindowSizes;

// A cell's tile line: 32 screen pixels from x = 16 + 32 * column.
constexpr int kCellLeft = 16;
constexpr int kCellWidth = 32;

struct Geometry {
  const char* what;
  WindowSizes sizes;
  int left_pt;  // the picture's left edge in window points (letterbox)
  double points_per_screen_pixel;
};

// The first and the last window point whose pixel lies in screen column x.
int first_point(const Geometry& g, int x) {
  int point = 0;
  while (true) {
    const auto p = platform::window_picture_point(g.sizes, point, 100);
    if (p && p->x >= x) return point;
    ++point;
  }
}

TEST(WindowGeometry, EveryPointOverACellMapsIntoIt) {
  const Geometry cases[] = {
      {"scale 2, points and pixels alike", {1280, 800, 1280, 800}, 0, 2.0},
      {"scale 1 in a letterbox", {800, 600, 800, 600}, 80, 1.0},
      {"scale 3 surface on a desktop of 1.5 pixels a point", {1280, 800, 1920, 1200}, 0, 2.0},
      {"scale 2 surface on a desktop of 2 pixels a point", {640, 400, 1280, 800}, 0, 1.0},
      {"scale 3 surface on a desktop of 1.5 pixels a point, letterboxed", {1400, 800, 2100, 1200}, 60, 2.0},
  };
  for (const Geometry& g : cases) {
    SCOPED_TRACE(g.what);
    for (int column = 0; column < 19; ++column) {
      const int cell_left = kCellLeft + kCellWidth * column;
      const int first = first_point(g, cell_left);
      const int next = first_point(g, cell_left + kCellWidth);
      EXPECT_EQ(platform::window_picture_point(g.sizes, first, 100)->x, cell_left) << column;
      // The cell's last window point, the one before the next cell's first.
      EXPECT_EQ(platform::window_picture_point(g.sizes, next - 1, 100)->x, cell_left + kCellWidth - 1)
          << column;
      EXPECT_EQ(first, g.left_pt + static_cast<int>(cell_left * g.points_per_screen_pixel)) << column;
    }
    if (g.left_pt > 0) {
      EXPECT_EQ(platform::window_picture_point(g.sizes, g.left_pt - 1, 100), std::nullopt);
    }
    const auto last = platform::window_picture_point(g.sizes, g.sizes.width_pt - g.left_pt - 1, 100);
    ASSERT_TRUE(last);
    EXPECT_EQ(last->x, 639);
  }
  EXPECT_EQ(platform::window_picture_point({0, 0, 640, 400}, 0, 0), std::nullopt);
}

}  // namespace
