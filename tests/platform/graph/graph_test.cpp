// SPDX-License-Identifier: MIT
#include "platform/graph/graph.h"

#include <gtest/gtest.h>

#include <array>
#include <climits>
#include <cstdint>

#include "harness/harness.h"
#include "platform/graph/graph_state.h"
#include "platform/machine.h"

namespace {

using harness::MachineTest;

// Exercises the drawing device's state: start-up, shutdown, palette registers, colour arguments,
// single pixels, the write mode and the time that calls cost. Drawing happens in a callable handed
// to Run, and the finished frame is then read through Screen or Pixel. Values that exist only
// midway, such as the generation counter or a copy of the pixels, are checked inside the callable.
// The tests count on a Run starting from a black screen with default settings.
class GraphDevice : public MachineTest {};

// Indexed by colour number. Colour 6 holds 20 and colours 8 to 15 hold 56 to 63, so a register's
// value often differs from its index.
constexpr std::array<int, 16> DefaultValues{0,  1,  2,  3,  4,  5,  20, 7,
                                            56, 57, 58, 59, 60, 61, 62, 63};

TEST_F(GraphDevice, InitGraphStartsFromABlackScreenWithTheDefaults) {
  int driver = 0;
  int mode = 0;
  Run([&] {
    // A second InitGraph after drawing and changing everything must bring all of it back.
    SetColor(3);
    SetWriteMode(XORPut);
    SetFillStyle(EmptyFill, 4);
    SetTextStyle(SmallFont, VertDir, 4);
    SetPalette(6, 9);
    Bar(0, 0, 639, 479);
    machine::Display().refreshOn = false;
    SetFillStyle(99, 0);  // leaves an error behind
    InitGraph(driver, mode, "anywhere");
  });
  EXPECT_EQ(driver, VGA);
  EXPECT_EQ(mode, VGAHi);
  // Style 99 left an error pending, so a zero here shows that InitGraph cleared it.
  EXPECT_EQ(GraphResult(), 0);
  const Frame& screen = Screen();
  for (std::size_t i = 0; i < screen.pixels.size(); ++i) ASSERT_EQ(screen.pixels[i], 0) << i;
  for (int n = 0; n < 16; ++n) {
    EXPECT_EQ(screen.palette[static_cast<std::size_t>(n)], DefaultValues[n]) << n;
  }
  EXPECT_TRUE(screen.refreshOn);
  const auto& state = graph_internal::State();
  EXPECT_EQ(state.color, 15);
  EXPECT_EQ(state.writeMode, CopyPut);
  EXPECT_EQ(state.fillStyle, SolidFill);
  EXPECT_EQ(state.fillColor, 15);
  EXPECT_EQ(state.font, DefaultFont);
  EXPECT_EQ(state.direction, HorizDir);
  EXPECT_EQ(state.charSize, 1);
  // One open comes from Run's own start-up, which lets other tests draw without calling InitGraph,
  // and the second from the explicit call above.
  EXPECT_EQ(host.DisplayOpenCount(), 2);
}

TEST_F(GraphDevice, CloseGraphClosesTheHostDisplay) {
  Run([] { CloseGraph(); });
  EXPECT_FALSE(host.DisplayOpen());
}

TEST_F(GraphDevice, RegisteringDriverAndFontSucceeds) {
  Run([] {
    EXPECT_GE(RegisterBGIdriver(), 0);
    EXPECT_GE(RegisterBGIfont(), 0);
    EXPECT_EQ(GraphResult(), 0);
  });
}

TEST_F(GraphDevice, SetPaletteChangesOneRegisterAtOnceAndKeepsThePixels) {
  Run([] {
    Bar(10, 10, 20, 20);
    const std::uint64_t before = machine::Display().generation;
    const auto pixels = machine::Display().pixels;
    SetPalette(1, 57);
    EXPECT_GT(machine::Display().generation, before);  // hosts present it again
    EXPECT_EQ(machine::Display().pixels, pixels);
  });
  EXPECT_EQ(Screen().palette[1], 57);
  EXPECT_EQ(Screen().palette[9], 57);  // untouched default
}

struct PaletteCase {
  int colorNum;
  int value;
  int reg;       // the register that changes
  int expected;  // the 6-bit value it then holds
};
// Colour numbers wrap: 17 lands on register 1 and -1 on register 15. Values keep six bits: 65
// becomes 1 and 255 becomes 63.
constexpr PaletteCase PaletteCases[] = {
    {9, 56, 9, 56}, {17, 9, 1, 9}, {-1, 20, 15, 20}, {6, 64 + 1, 6, 1}, {0, 255, 0, 63},
};

TEST_F(GraphDevice, PaletteRegistersCountModulo16AndValuesAre6Bit) {
  for (const PaletteCase& c : PaletteCases) {
    Run([&] {
      SetPalette(c.colorNum, c.value);
      EXPECT_EQ(GetPaletteValue(c.reg), c.expected);
      EXPECT_EQ(GetPaletteValue(c.reg + 16), c.expected);
    });
    // Checking all sixteen registers also catches a write to the wrong one. It needs fresh
    // defaults in each Run, or the previous case's change would show up here.
    for (int n = 0; n < 16; ++n) {
      const int want = n == c.reg ? c.expected : DefaultValues[n];
      EXPECT_EQ(Screen().palette[static_cast<std::size_t>(n)], want) << c.colorNum << " " << n;
    }
  }
}

TEST_F(GraphDevice, ColourArgumentsUseTheirLowFourBits) {
  Run([] {
    SetColor(23);
    EXPECT_EQ(GetColor(), 7);
    Line(0, 0, 9, 0);
    PutPixel(0, 1, 31);
    // The low four bits of -1 are all set, which gives colour 15.
    PutPixel(1, 1, -1);
    SetFillStyle(SolidFill, 18);
    Bar(0, 2, 3, 2);
    Rectangle(0, 4, 2, 6);
    SetColor(4);
    Rectangle(10, 10, 20, 20);
    SetFillStyle(SolidFill, 5);
    FloodFill(15, 15, 4 + 32);  // border 36 is colour 4
  });
  EXPECT_EQ(Pixel(9, 0), 7);
  EXPECT_EQ(Pixel(0, 1), 15);
  EXPECT_EQ(Pixel(1, 1), 15);
  EXPECT_EQ(Pixel(3, 2), 2);
  EXPECT_EQ(Pixel(0, 5), 7);
  EXPECT_EQ(Pixel(15, 15), 5);
  EXPECT_EQ(Pixel(25, 25), 0);  // held by the colour-4 outline
}

TEST_F(GraphDevice, PutPixelReplacesAndGetPixelReadsBack) {
  Run([] {
    SetWriteMode(XORPut);  // has no say over single pixels
    PutPixel(639, 479, 12);
    // XOR would leave 12 ^ 5 = 9 here, so reading back 5 proves replacement.
    PutPixel(639, 479, 5);
    PutPixel(0, 0, 9);
    EXPECT_EQ(GetPixel(639, 479), 5);
    EXPECT_EQ(GetPixel(0, 0), 9);
  });
  EXPECT_EQ(Pixel(639, 479), 5);
}

struct Point {
  int x, y;
};
// Both coordinates need their own bounds check: (640, 0) has the linear index 640, which is the
// real pixel (0, 1).
constexpr Point OffScreen[] = {{-1, 0},      {640, 0},     {0, -1},           {0, 480},
                               {-1, -1},     {640, 480},   {32767, 100},      {100, -32768},
                               {INT_MIN, 0}, {0, INT_MAX}, {INT_MAX, INT_MIN}};

TEST_F(GraphDevice, OffScreenPixelsAreNeverWrittenAndReadAsZero) {
  Run([] {
    // A non-black background makes a read of 0 meaningful and lets a stray write of 1 show.
    SetFillStyle(SolidFill, 6);
    Bar(0, 0, 639, 479);
    const auto pixels = machine::Display().pixels;
    for (const Point& p : OffScreen) {
      PutPixel(p.x, p.y, 1);
      EXPECT_EQ(GetPixel(p.x, p.y), 0) << p.x << "," << p.y;
    }
    EXPECT_EQ(machine::Display().pixels, pixels);
  });
}

TEST_F(GraphDevice, WriteModeTakesOnlyTheLineModes) {
  Run([] {
    SetWriteMode(XORPut);
    EXPECT_EQ(GetWriteMode(), XORPut);
    // An unknown mode is ignored and the earlier one stays in force.
    SetWriteMode(7);
    EXPECT_EQ(GetWriteMode(), XORPut);
    SetWriteMode(CopyPut);
    EXPECT_EQ(GetWriteMode(), CopyPut);
  });
}

TEST_F(GraphDevice, ReadingPixelsTakesNoTimeButDrawingDoes) {
  std::uint64_t afterReads = 0;
  std::uint64_t start = 0;
  Run([&] {
    // Read inside the callable, so time spent on start-up does not count.
    start = host.NowMs();
    for (int i = 0; i < 100000; ++i) GetPixel(i % 640, i % 480);
    afterReads = host.NowMs();
    for (int i = 0; i < 100; ++i) Line(0, 0, 639, 479);
  });
  EXPECT_EQ(afterReads, start);
  EXPECT_GT(host.NowMs(), afterReads);
}

}  // namespace
