// SPDX-License-Identifier: MIT
#include "platform/screen_rect.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdint>

namespace {

TEST(ScreenRect, ClipKeepsWhatLiesOnTheScreen) {
  struct Case {
    std::int64_t xa, ya, xb, yb;
    ScreenRect clipped;
  };
  // Both corners belong to the rectangle, so 700 and 500 are cut to 639 and 479, the last column
  // and row, and 5,5 to 5,5 is one pixel, not an empty rectangle.
  const Case cases[] = {
      {10, 20, 30, 40, {10, 20, 30, 40}},
      {30, 40, 10, 20, {10, 20, 30, 40}},  // corners in the other order
      {5, 5, 5, 5, {5, 5, 5, 5}},
      {-10, -10, 700, 500, {0, 0, 639, 479}},
      {INT_MIN, INT_MIN, INT_MAX, INT_MAX, {0, 0, 639, 479}},
      {639, 479, 2000, 2000, {639, 479, 639, 479}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ClipToScreen(c.xa, c.ya, c.xb, c.yb), c.clipped) << c.xa << " " << c.ya;
  }
  // Wholly off the screen, on each side.
  for (const ScreenRect off : {ClipToScreen(-5, 0, -1, 10), ClipToScreen(640, 0, 700, 10),
                               ClipToScreen(0, -9, 10, -1), ClipToScreen(0, 480, 10, 480)}) {
    // The last two rectangles miss the screen only in y. Their columns 0..10 lie on it, yet Width
    // must be 0 for them too.
    EXPECT_TRUE(off.Empty());
    EXPECT_EQ(off.Width(), 0);
  }
}

TEST(ScreenRect, AnEmptyRectangleStaysEmpty) {
  EXPECT_TRUE(OnScreen(ScreenRect{}).Empty());
  // The right edge 19 is one less than the left edge 20, which makes the rectangle empty although
  // its rows are in order.
  EXPECT_TRUE(OnScreen(ScreenRect{20, 10, 19, 30}).Empty());
  EXPECT_EQ(OnScreen(ScreenRect{630, 470, 650, 490}), (ScreenRect{630, 470, 639, 479}));
  EXPECT_EQ(Union(ScreenRect{}, ScreenRect{1, 2, 3, 4}), (ScreenRect{1, 2, 3, 4}));
  EXPECT_EQ(Union(ScreenRect{1, 2, 3, 4}, ScreenRect{}), (ScreenRect{1, 2, 3, 4}));
  EXPECT_EQ(Union(ScreenRect{1, 2, 3, 4}, ScreenRect{10, 0, 10, 1}), (ScreenRect{1, 0, 10, 4}));
  EXPECT_EQ(WholeScreen.Width(), 640);
  EXPECT_EQ(WholeScreen.Height(), 480);
}

}  // namespace
