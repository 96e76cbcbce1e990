// SPDX-License-Identifier: MIT
// A window host's picture: where the 640 x 480 screen lies in a window of any size, how
// window points map back to screen pixels, and how a frame becomes RGB with the arrow on top.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "hosts/common/cursor_arrow.h"
#include "hosts/common/frame_paint.h"
#include "hosts/common/window_layout.h"

namespace {

using window_layout::FitScale;
using window_layout::Layout;
using window_layout::Point;

// A window size and the whole scale it should give.
struct ScaleCase {
  int width;
  int height;
  int scale;
};

TEST(WindowLayout, FitScaleIsTheLargestWholeScaleThatFits) {
  // The smaller of the two whole quotients wins: 2560 x 1440 holds four screens across but three
  // down, so 3. One pixel short of 1280 x 960 in either direction drops to 1. The scale never goes
  // below 1, even for a window smaller than the screen or of size 0.
  constexpr ScaleCase cases[] = {
      {1920, 1080, 2}, {1920, 1040, 2}, {2560, 1440, 3}, {3840, 2160, 4}, {1280, 960, 2},
      {1279, 960, 1},  {1280, 959, 1},  {640, 480, 1},   {639, 479, 1},   {0, 0, 1},
  };
  for (const auto& c : cases)
    EXPECT_EQ(FitScale(c.width, c.height), c.scale) << c.width << " x " << c.height;
}

TEST(WindowLayout, PictureIsCentredBetweenBlackBars) {
  const Layout wide = Layout::Fit(1400, 1000);  // scale 2: 1280 x 960 with bars of 60 and 20
  EXPECT_EQ(wide.scale, 2);
  EXPECT_EQ(wide.origin, (Point{60, 20}));
  const Layout exact = Layout::Fit(1280, 960);
  EXPECT_EQ(exact.origin, (Point{0, 0}));
  // The height alone would allow scale 3, but 1281 / 640 limits it to 2. The spare 1 column halves
  // to 0 on the left, and the spare 540 rows to 270 above.
  const Layout tall = Layout::Fit(1281, 1500);  // scale 2, odd spare column goes right
  EXPECT_EQ(tall.origin, (Point{0, 270}));
}

struct MapCase {
  Point output;
  Point screen;
};

TEST(WindowLayout, WindowPointsMapToScreenPixelsClampedToTheScreen) {
  const Layout layout = Layout::Fit(1400, 1000);  // origin (60, 20), scale 2
  // Each point has the origin taken off, is divided by the scale and is then clamped. On the left
  // bar, (10, 500) gives x = -50 / 2, clamped to 0, and y = 480 / 2 = 240.
  constexpr MapCase cases[] = {
      {{60, 20}, {0, 0}},  // the picture's first output pixel
      {{61, 21}, {0, 0}},  // same scaled pixel
      {{62, 22}, {1, 1}},  // the next one
      {{60 + 1279, 20 + 959}, {639, 479}},
      {{10, 500}, {0, 240}},      // on the left bar
      {{1399, 999}, {639, 479}},  // on the right and bottom bars
      {{-300, -40}, {0, 0}},      // dragged outside the window
      {{5000, 5000}, {639, 479}},
  };
  for (const auto& c : cases)
    EXPECT_EQ(layout.ToScreen(c.output), c.screen) << c.output.x << "," << c.output.y;
}

TEST(WindowLayout, EveryScreenPixelSurvivesTheTripToTheWindowAndBack) {
  // These four sizes give scales 1, 2, 3 and 4, the last with bars of 20 columns and 39 rows
  // before the picture.
  const Layout layouts[] = {Layout::Fit(640, 480), Layout::Fit(1400, 1000), Layout::Fit(1921, 1441),
                            Layout::Fit(2600, 1999)};
  for (const Layout& layout : layouts) {
    // ASSERT ends the test at the first wrong pixel, so a broken mapping does not print up to
    // 307200 failures for each layout.
    for (int y = 0; y < ScreenHeight; ++y)
      for (int x = 0; x < ScreenWidth; ++x)
        ASSERT_EQ(layout.ToScreen(layout.ToOutput(Point{x, y})), (Point{x, y}))
            << "scale " << layout.scale << " at " << x << "," << y;
  }
}

TEST(WindowLayout, RescaleConvertsBetweenWindowUnitsAndOutputPixels) {
  EXPECT_EQ(window_layout::Rescale(640, 1280, 2560), 1280);
  // 1279 * 1280 / 2560 is 639.5, and the fraction is dropped. In the next case the old size is 0,
  // so the value comes back unchanged instead of being divided by zero.
  EXPECT_EQ(window_layout::Rescale(1279, 2560, 1280), 639);
  EXPECT_EQ(window_layout::Rescale(77, 0, 1280), 77);  // a window not yet sized
}

// The picture is painted into a buffer with a wider pitch than the screen, as streaming
// textures have; the padding must stay untouched.
class FramePaint : public ::testing::Test {
 protected:
  // Counted in pixels, not bytes: each row holds 640 screen pixels and then 13 of padding.
  static constexpr std::size_t Pitch = ScreenWidth + 13;
  // The top byte is not 0xFF, so no opaque painted pixel can be mistaken for untouched padding.
  static constexpr std::uint32_t Padding = 0x12345678u;

  FramePaint() {
    // Registers hold six-bit EGA values, not colour numbers: register 6 holds 20 and registers 8
    // to 15 hold 56 to 63.
    constexpr std::uint8_t defaults[16] = {0, 1, 2, 3, 4, 5, 20, 7, 56, 57, 58, 59, 60, 61, 62, 63};
    for (int i = 0; i < 16; ++i) frame.palette[static_cast<std::size_t>(i)] = defaults[i];
  }

  // The buffer is not cleared first, so a second call in one test paints over the picture the
  // first one left.
  void Paint() { frame_paint::Paint(frame, out.data(), Pitch); }
  std::uint32_t Rgb(int x, int y) const {
    return out[static_cast<std::size_t>(y) * Pitch + static_cast<std::size_t>(x)] & 0xFFFFFFu;
  }
  // The byte is stored as given, upper bits included, which lets a test check how the painter
  // masks it.
  void Set(int x, int y, std::uint8_t colour) {
    frame.pixels[static_cast<std::size_t>(y * ScreenWidth + x)] = colour;
  }

  Frame frame;
  std::vector<std::uint32_t> out = std::vector<std::uint32_t>(Pitch * ScreenHeight, Padding);
};

TEST_F(FramePaint, ColourNumbersGoThroughTheDefaultPalette) {
  constexpr std::uint32_t expected[16] = {
      0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA, 0xAA5500, 0xAAAAAA,
      0x555555, 0x5555FF, 0x55FF55, 0x55FFFF, 0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF};
  for (int c = 0; c < 16; ++c) Set(c, 0, static_cast<std::uint8_t>(c));
  Paint();
  for (int c = 0; c < 16; ++c) EXPECT_EQ(Rgb(c, 0), expected[c]) << "colour " << c;
  EXPECT_EQ(out[0] >> 24, 0xFFu) << "opaque";
  for (int y = 0; y < ScreenHeight; ++y)
    for (std::size_t x = ScreenWidth; x < Pitch; ++x)
      ASSERT_EQ(out[static_cast<std::size_t>(y) * Pitch + x], Padding) << "row " << y;
}

TEST_F(FramePaint, APaletteChangeRecoloursPixelsAlreadyDrawn) {
  Set(100, 100, 1);
  Set(101, 100, 9);
  Paint();
  EXPECT_EQ(Rgb(100, 100), 0x0000AAu);
  // The 9 is an EGA value, not a reference to register 9: blue's two bits together give 0xFF.
  // Following it to register 9 would give 0xAA instead.
  frame.palette[1] = 9;         // full blue
  frame.palette[9] = 0x40 | 1;  // only the low six bits count
  Paint();
  EXPECT_EQ(Rgb(100, 100), 0x0000FFu);
  EXPECT_EQ(Rgb(101, 100), 0x0000AAu);
}

TEST_F(FramePaint, OnlyTheLowFourBitsOfAPixelSelectARegister) {
  // 0x1F keeps 15, white, and 0xF7 keeps 7, light grey.
  Set(5, 5, 0x1F);
  Set(6, 5, 0xF7);
  Paint();
  EXPECT_EQ(Rgb(5, 5), 0xFFFFFFu);
  EXPECT_EQ(Rgb(6, 5), 0xAAAAAAu);
}

TEST_F(FramePaint, RefreshOffShowsBlackWithoutTheArrow) {
  // White pixels and an arrow well inside the screen mean that either one would show if it were
  // still painted.
  frame.pixels.fill(15);
  frame.cursorShown = true;
  frame.cursorX = 10;
  frame.cursorY = 10;
  frame.refreshOn = false;
  Paint();
  for (int y = 0; y < ScreenHeight; ++y)
    for (int x = 0; x < ScreenWidth; ++x) ASSERT_EQ(Rgb(x, y), 0u) << x << "," << y;
}

TEST_F(FramePaint, TheArrowIsDrawnOverTheFrameWithItsTipAtThePointer) {
  // Blue differs from both arrow colours, so black, white and see-through arrow pixels can be told
  // apart.
  frame.pixels.fill(1);
  frame.cursorShown = true;
  frame.cursorX = 300;
  frame.cursorY = 200;
  Paint();
  for (int dy = 0; dy < cursor_arrow::Height; ++dy) {
    for (int dx = 0; dx < cursor_arrow::Width; ++dx) {
      const auto pixel = cursor_arrow::At(dx, dy);
      const std::uint32_t want = pixel == cursor_arrow::Pixel::White   ? 0xFFFFFFu
                                 : pixel == cursor_arrow::Pixel::Black ? 0x000000u
                                                                       : 0x0000AAu;
      ASSERT_EQ(Rgb(300 + dx, 200 + dy), want) << dx << "," << dy;
    }
  }
  EXPECT_EQ(Rgb(300, 200), 0u) << "the tip is the hot spot";
  EXPECT_EQ(Rgb(299, 200), 0x0000AAu);
  EXPECT_EQ(Rgb(300, 199), 0x0000AAu);
  EXPECT_EQ(frame.At(300, 200), 1) << "the frame itself is not drawn on";

  frame.cursorShown = false;
  Paint();
  // Arrow pixel (1, 2) was white here in the last paint, so blue shows that the repaint wiped the
  // old arrow.
  EXPECT_EQ(Rgb(301, 202), 0x0000AAu);
}

TEST_F(FramePaint, TheArrowIsClippedAtTheScreenEdges) {
  frame.cursorShown = true;
  // An arrow running over the right edge would reach the padding of its own row, and one starting
  // left of column 0 would reach the padding of the row above.
  const Point corners[] = {{639, 479}, {635, 470}, {-4, -4}, {0, 479}};
  for (const Point corner : corners) {
    std::fill(out.begin(), out.end(), Padding);
    frame.cursorX = corner.x;
    frame.cursorY = corner.y;
    Paint();
    for (int y = 0; y < ScreenHeight; ++y)
      for (std::size_t x = ScreenWidth; x < Pitch; ++x)
        ASSERT_EQ(out[static_cast<std::size_t>(y) * Pitch + x], Padding)
            << "arrow at " << corner.x << "," << corner.y << " wrote into the padding";
  }
  frame.cursorX = -3;
  frame.cursorY = -3;
  Paint();
  EXPECT_EQ(Rgb(0, 0), 0u) << "arrow pixel (3, 3) is outline";
}

}  // namespace
