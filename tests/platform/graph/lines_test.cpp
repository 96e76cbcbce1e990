// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <set>
#include <utility>
#include <vector>

#include "harness/harness.h"
#include "platform/graph/graph.h"
#include "platform/machine.h"

namespace {

using harness::MachineTest;

// Checks the outline shapes: straight lines, rectangles and circles, both replacing and XORing
// what lies beneath. Shape tests draw on a black screen, collect the coloured pixels and compare
// them with separately computed geometry or with a second drawing. Restoration tests paint stripes
// first and compare copies of the whole frame inside the same Run, since the next Run starts
// afresh. The last tests pass extreme coordinates, where clipping and arithmetic range matter.
class GraphLines : public MachineTest {};

using PixelSet = std::set<std::pair<int, int>>;

// Every pixel of the frame that is not colour 0.
PixelSet Lit(const Frame& frame) {
  // A set ignores drawing order, so two frames compare equal when the same pixels are lit.
  PixelSet lit;
  for (int y = 0; y < ScreenHeight; ++y) {
    for (int x = 0; x < ScreenWidth; ++x) {
      // Anything drawn in colour 0 is invisible here, so callers must draw in another colour.
      if (frame.At(x, y) != 0) lit.insert({x, y});
    }
  }
  return lit;
}

// A background with every colour in it, so XOR and replace differ everywhere.
void PaintStripes() {
  Frame& display = machine::Display();
  for (int y = 0; y < ScreenHeight; ++y) {
    for (int x = 0; x < ScreenWidth; ++x) {
      // Written straight to the framebuffer, so the background does not depend on the drawing
      // calls under test. Pixel (100, 100) gets (33 + 20) % 16 = 5.
      display.pixels[static_cast<std::size_t>(y * ScreenWidth + x)] =
          static_cast<std::uint8_t>((x / 3 + y / 5) % 16);
    }
  }
}

// Two end points of a line, or two opposite corners when given to Rectangle. The points are kept
// in the order written, because direction is part of what is tested.
struct Segment {
  int x1, y1, x2, y2;
};

// All directions: axis-parallel, both diagonals, steep and shallow in every octant, single
// points, and lines from the doubling sweep and the farewell beams.
constexpr Segment Segments[] = {
    {100, 100, 300, 100}, {300, 100, 100, 100}, {100, 100, 100, 300}, {100, 300, 100, 100},
    {100, 100, 300, 300}, {300, 300, 100, 100}, {100, 300, 300, 100}, {300, 100, 100, 300},
    {320, 240, 327, 250}, {320, 240, 313, 250}, {320, 240, 327, 230}, {320, 240, 313, 230},
    {320, 240, 330, 247}, {320, 240, 310, 247}, {320, 240, 330, 233}, {320, 240, 310, 233},
    {0, 0, 639, 479},     {639, 0, 0, 479},     {5, 5, 5, 5},         {0, 479, 1, 0},
    {276, 182, 182, 148}, {100, 380, 127, 150}, {550, 280, 340, 195}, {450, 60, 118, 225},
};

TEST_F(GraphLines, EveryLineIsOnePixelPerStepWithBothEnds) {
  for (const Segment& s : Segments) {
    Run([&] {
      SetColor(9);
      Line(s.x1, s.y1, s.x2, s.y2);
    });
    const PixelSet lit = Lit(Screen());
    const int dx = std::abs(s.x2 - s.x1);
    const int dy = std::abs(s.y2 - s.y1);
    const bool shallow = dx >= dy;
    // The longer axis sets the count: (0, 0) to (639, 479) needs max(639, 479) + 1 = 640 distinct
    // pixels.
    EXPECT_EQ(lit.size(), static_cast<std::size_t>(std::max(dx, dy) + 1)) << s.x1 << "," << s.y1;
    EXPECT_TRUE(lit.count({s.x1, s.y1}));
    EXPECT_TRUE(lit.count({s.x2, s.y2}));
    for (const auto& [x, y] : lit) {
      EXPECT_EQ(Pixel(x, y), 9);
      // Each pixel lies within half a pixel of the true line along the minor axis.
      if (shallow && dx > 0) {
        // The dx > 0 condition keeps the single point, where both differences are 0, away from
        // this division. From (320, 240) to (330, 247), column 325 gives 243.5, so row 243 or 244
        // passes.
        const double ideal = s.y1 + double(s.y2 - s.y1) * (x - s.x1) / (s.x2 - s.x1);
        EXPECT_LE(std::abs(y - ideal), 0.5) << x << "," << y;
      } else if (!shallow) {
        // A steep line has dy > dx >= 0, so the divisor cannot be 0.
        const double ideal = s.x1 + double(s.x2 - s.x1) * (y - s.y1) / (s.y2 - s.y1);
        EXPECT_LE(std::abs(x - ideal), 0.5) << x << "," << y;
      }
    }
  }
}

TEST_F(GraphLines, ALineCoversTheSamePixelsFromEitherEnd) {
  for (const Segment& s : Segments) {
    Run([&] { Line(s.x1, s.y1, s.x2, s.y2); });
    const PixelSet forward = Lit(Screen());
    // Exact halves, such as 243.5 in the segment from (320, 240) to (330, 247), must round to the
    // same row from both ends. Otherwise an XOR line erased from its other end would leave dots
    // behind.
    Run([&] { Line(s.x2, s.y2, s.x1, s.y1); });
    EXPECT_EQ(Lit(Screen()), forward) << s.x1 << "," << s.y1 << " " << s.x2 << "," << s.y2;
  }
}

TEST_F(GraphLines, XorLinesDrawnTwiceLeaveTheScreenAsItWas) {
  for (const Segment& s : Segments) {
    Run([&] {
      PaintStripes();
      const auto before = machine::Display().pixels;
      SetWriteMode(XORPut);
      SetColor(11);
      Line(s.x1, s.y1, s.x2, s.y2);
      // Without this check a Line that drew nothing would pass the test. At (100, 100) colour 5
      // becomes 5 ^ 11 = 14, and the second pass turns 14 back into 5.
      EXPECT_NE(machine::Display().pixels, before);
      // The first pass XORs, it does not replace.
      EXPECT_EQ(GetPixel(s.x1, s.y1), (before[static_cast<std::size_t>(s.y1 * 640 + s.x1)] ^ 11));
      Line(s.x1, s.y1, s.x2, s.y2);
      EXPECT_EQ(machine::Display().pixels, before) << s.x1 << "," << s.y1;
    });
  }
}

TEST_F(GraphLines, CopyPutReplacesWhatIsThere) {
  Run([] {
    PaintStripes();
    SetColor(6);
    Line(0, 200, 639, 200);
    // Under XOR this second pass would bring the stripes back; when replacing, it changes nothing.
    Line(0, 200, 639, 200);
  });
  for (int x = 0; x < 640; ++x) ASSERT_EQ(Pixel(x, 200), 6) << x;
}

// A line that starts off screen shows the same pixels as its visible part would if the whole
// line were moved on screen: clipping cuts, it does not bend.
TEST_F(GraphLines, ClippingKeepsTheVisiblePixelsWhereTheyBelong) {
  // Each end point must still be on screen after the shift, or the reference line would be clipped
  // too. The tightest case is row 260 + 211 = 471, below 480.
  constexpr Segment Shifts[] = {{-150, 37, 250, 190}, {30, -211, 400, 260}, {-77, -60, 500, 120}};
  for (const Segment& s : Shifts) {
    const int sx = s.x1 < 0 ? -s.x1 : 0;
    const int sy = s.y1 < 0 ? -s.y1 : 0;
    Run([&] { Line(s.x1, s.y1, s.x2, s.y2); });
    const PixelSet clipped = Lit(Screen());
    Run([&] { Line(s.x1 + sx, s.y1 + sy, s.x2 + sx, s.y2 + sy); });
    PixelSet expected;
    for (const auto& [x, y] : Lit(Screen())) {
      // Moves the reference pixels back and drops those left of or above the screen. With sx =
      // 150, a pixel in column 149 goes and one in column 150 becomes column 0.
      if (x - sx >= 0 && y - sy >= 0) expected.insert({x - sx, y - sy});
    }
    // Two empty sets would compare equal, so the clipped line must show something.
    EXPECT_FALSE(clipped.empty());
    EXPECT_EQ(clipped, expected) << s.x1 << "," << s.y1;
  }
}

TEST_F(GraphLines, RectangleIsItsOutlineWithEachPixelOnce) {
  // Covers corners given in different orders, then boxes that shrink to a vertical line, a
  // horizontal line and a single point, where opposite sides coincide.
  constexpr Segment Boxes[] = {{10, 20, 50, 40}, {50, 40, 10, 20}, {50, 20, 10, 40},
                               {7, 7, 7, 30},    {7, 7, 30, 7},    {9, 9, 9, 9}};
  for (const Segment& b : Boxes) {
    Run([&] {
      PaintStripes();
      const auto before = machine::Display().pixels;
      SetColor(13);
      SetWriteMode(XORPut);
      Rectangle(b.x1, b.y1, b.x2, b.y2);
      Rectangle(b.x1, b.y1, b.x2, b.y2);
      EXPECT_EQ(machine::Display().pixels, before) << b.x1 << "," << b.y1;
    });
    Run([&] {
      SetColor(13);
      Rectangle(b.x1, b.y1, b.x2, b.y2);
    });
    const int left = std::min(b.x1, b.x2), right = std::max(b.x1, b.x2);
    const int top = std::min(b.y1, b.y2), bottom = std::max(b.y1, b.y2);
    // No box reaches past coordinate 50, so this area holds each outline whole plus a margin where
    // stray pixels would show.
    for (int y = 0; y < 60; ++y) {
      for (int x = 0; x < 60; ++x) {
        const bool inBox = x >= left && x <= right && y >= top && y <= bottom;
        const bool onEdge = inBox && (x == left || x == right || y == top || y == bottom);
        ASSERT_EQ(Pixel(x, y), onEdge ? 13 : 0) << x << "," << y;
      }
    }
  }
}

// The rim of a circle, by its pixels: round, symmetric, and closed.
TEST_F(GraphLines, CircleIsASymmetricRoundOutline) {
  // Radius 239 is the limit for this centre: 240 + 239 = 479 is the last row. A larger circle
  // would be clipped and fail the symmetry check.
  for (const int r : {0, 1, 2, 3, 5, 8, 13, 27, 50, 99, 200, 239}) {
    Run([&] {
      SetColor(14);
      Circle(320, 240, r);
    });
    const PixelSet lit = Lit(Screen());
    ASSERT_FALSE(lit.empty()) << r;
    EXPECT_TRUE(lit.count({320 + r, 240}) && lit.count({320 - r, 240}) &&
                lit.count({320, 240 + r}) && lit.count({320, 240 - r}))
        << r;
    for (const auto& [x, y] : lit) {
      const int dx = x - 320;
      const int dy = y - 240;
      EXPECT_EQ(Pixel(x, y), 14);
      // One left-right mirror and one swap of the axes, tested for every lit pixel, together imply
      // all eight symmetric positions.
      ASSERT_TRUE(lit.count({320 - dx, 240 + dy}) && lit.count({320 + dy, 240 + dx})) << r;
      EXPECT_LE(std::abs(std::hypot(dx, dy) - r), 1.0) << r << ": " << dx << "," << dy;
    }
    if (r >= 2) {
      EXPECT_EQ(Pixel(320, 240), 0) << r;
    }
  }
}

TEST_F(GraphLines, CirclesHoldAFourWayFloodFill) {
  std::vector<int> radii;
  for (int r = 1; r <= 60; ++r) radii.push_back(r);
  for (const int r : {75, 99, 128, 173, 201, 239}) radii.push_back(r);
  for (const int r : radii) {
    // The centre moves with the radius. For r = 239 it is (301, 234), so the top of the rim would
    // be row -5 and the screen edge closes the shape there.
    const int cx = 300 + r % 7;
    const int cy = 230 + r % 5;
    Run([&] {
      SetColor(7);
      Circle(cx, cy, r);
      SetFillStyle(SolidFill, 3);
      // The fill spreads through pixel sides, so diagonal steps in the rim hold it, but a gap
      // would let it out.
      FloodFill(cx, cy, 7);
    });
    // Outside the circle's square nothing changed; the fill reached the middle.
    int changedOutside = 0;
    const auto& pixels = Screen().pixels;
    for (std::size_t i = 0; i < pixels.size(); ++i) {
      const int x = static_cast<int>(i % ScreenWidth);
      const int y = static_cast<int>(i / ScreenWidth);
      // A leak would spread over the black surroundings and be counted here, beyond the circle's
      // bounding square.
      changedOutside += pixels[i] != 0 && (std::abs(x - cx) > r || std::abs(y - cy) > r);
    }
    ASSERT_EQ(changedOutside, 0) << r;
    if (r >= 2) {
      EXPECT_EQ(Pixel(cx, cy), 3) << r;
      // The last pixel before the rim on the right, so the fill must reach right up to the
      // outline.
      EXPECT_EQ(Pixel(cx + r - 1, cy), 3) << r;
    }
  }
}

TEST_F(GraphLines, CircleIsAlwaysReplacedAndANegativeRadiusDrawsNothing) {
  Run([] {
    PaintStripes();
    const auto before = machine::Display().pixels;
    SetWriteMode(XORPut);
    SetColor(2);
    Circle(100, 100, -5);
    EXPECT_EQ(machine::Display().pixels, before);
    Circle(100, 100, 30);
    Circle(100, 100, 30);
  });
  // The stripes have colour 15 at both points checked. Two XOR passes would have restored it, so
  // colour 2 shows that Circle ignores the write mode.
  EXPECT_EQ(Pixel(130, 100), 2);
  EXPECT_EQ(Pixel(100, 70), 2);
}

// Far-off and huge coordinates: nothing is written outside the framebuffer (the sanitizers
// watch), each call ends promptly, and what is visible is right.
TEST_F(GraphLines, WildCoordinatesAreClippedToTheScreen) {
  // Spans such as INT_MAX - INT_MIN do not fit in an int, so clipping needs wider arithmetic. Some
  // entries lie wholly off screen, one of them starting just past the right edge at column 640.
  constexpr Segment Wild[] = {
      {-32767, 240, 32767, 240},
      {320, -32768, 320, 32767},
      {INT_MIN, INT_MIN, INT_MAX, INT_MAX},
      {INT_MAX, INT_MIN, INT_MIN, INT_MAX},
      {-32767, -32767, -1, -1},
      {32767, 5, 640, 5},
      {INT_MIN, 0, INT_MIN, 0},
      {-100000, 479, 100000, 479},
  };
  for (const Segment& s : Wild) {
    Run([&] {
      SetColor(12);
      Line(s.x1, s.y1, s.x2, s.y2);
      SetWriteMode(XORPut);
      Rectangle(s.x1, s.y1, s.x2, s.y2);
      Rectangle(s.x1, s.y1, s.x2, s.y2);
    });
  }
  Run([] { Line(-32767, 240, 32767, 240); });
  for (int x = 0; x < 640; ++x) ASSERT_EQ(Pixel(x, 240), 15);
  Run([] { Rectangle(-32767, -32767, 32767, 100); });
  for (int x = 0; x < 640; ++x) ASSERT_EQ(Pixel(x, 100), 15);
  // Only the bottom side crosses the screen. Had the left side been clamped to column 0 instead of
  // cut away, this pixel would be lit.
  EXPECT_EQ(Pixel(0, 99), 0);
}

TEST_F(GraphLines, HugeCirclesDrawOnlyTheirVisibleArcQuickly) {
  struct Wheel {
    int x, y, r;
  };
  // Sums such as INT_MAX + INT_MAX overflow an int. The last wheel must stay last, because the
  // checks after the loop read the frame it leaves.
  constexpr Wheel Wheels[] = {
      {320, 240, INT_MAX}, {INT_MAX, INT_MAX, INT_MAX}, {INT_MIN, 0, INT_MAX},
      {320, 240, 32767},   {-32768, -32768, 32767},     {320, 1000240, 1000000},
  };
  for (const Wheel& w : Wheels) {
    Run([&] { Circle(w.x, w.y, w.r); });
  }
  // A wheel a million pixels across whose top touches row 240 shows as a flat arc there.
  for (int x = 0; x < 640; ++x) {
    int lit = 0;
    for (int y = 0; y < ScreenHeight; ++y) lit += Pixel(x, y) != 0;
    // The top is at 1000240 - 1000000 = 240. At column 0, 320 pixels from the centre, the arc
    // drops only about 320 * 320 / 2000000 = 0.05 pixel, so it stays on row 240.
    ASSERT_EQ(lit, 1) << x;
  }
  EXPECT_EQ(Pixel(320, 240), 15);
  EXPECT_EQ(Pixel(0, 240), 15);
}

}  // namespace
