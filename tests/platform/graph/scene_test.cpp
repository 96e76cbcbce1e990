// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "harness/harness.h"
#include "platform/graph/graph.h"

namespace {

using harness::MachineTest;

class GraphScene : public MachineTest {};

constexpr FillPatternType Bricks{0xFF, 0x80, 0x80, 0x80, 0xFF, 0x08, 0x08, 0x08};

// Everything together, saved as a picture to look at: a fan of lines, circles small and large
// filled with patterns, and the whole left half copied to the right through an image block.
TEST_F(GraphScene, PrimitivesTogetherAndAnImageBlockCopy) {
  Run([] {
    SetFillStyle(SolidFill, 1);
    Bar(0, 0, 319, 479);
    SetColor(14);
    for (int i = 0; i <= 16; ++i) Line(10, 470, 10 + 19 * i, 170);
    SetColor(15);
    for (int r = 2; r <= 40; r += 6) Circle(80, 80, r);
    SetColor(12);
    Circle(230, 90, 70);
    SetFillPattern(Bricks, 6);
    FloodFill(230, 90, 12);
    SetColor(10);
    Rectangle(20, 150, 300, 160);
    SetFillStyle(UserFill, 13);
    FloodFill(25, 155, 10);
    SetColor(11);
    Circle(160, 2000, 1900);  // a huge wheel: only its top arc shows
    // Half the screen is more than one block can hold, so it goes in two.
    for (const int top : {0, 240}) {
      std::vector<std::uint8_t> block(ImageSize(0, top, 319, top + 239));
      GetImage(0, top, 319, top + 239, block.data(), block.size());
      PutImage(320, top, block.data(), block.size(), NormalPut);
    }
  });
  harness::SaveScreenshot(Screen(), "graph_scene");
  for (int y = 0; y < ScreenHeight; ++y) {
    for (int x = 0; x < 320; ++x) ASSERT_EQ(Pixel(x + 320, y), Pixel(x, y)) << x << "," << y;
  }
  EXPECT_EQ(Pixel(230, 90), 0);  // a clear bit of the brick pattern: row 90 mod 8 = 2
  EXPECT_EQ(Pixel(232, 92), 6);  // column 232 mod 8 = 0 in row 92 mod 8 = 4
}

}  // namespace
