// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <random>
#include <vector>

#include "harness/harness.h"
#include "platform/graph/graph.h"
#include "platform/machine.h"

namespace {

using harness::MachineTest;
using Bytes = std::vector<std::uint8_t>;

class ImageBlock : public MachineTest {};

// A screen where neighbouring pixels differ in every colour bit now and then.
void PaintScramble() {
  Frame& display = machine::Display();
  for (int y = 0; y < ScreenHeight; ++y) {
    for (int x = 0; x < ScreenWidth; ++x) {
      display.pixels[static_cast<std::size_t>(y * ScreenWidth + x)] =
          static_cast<std::uint8_t>((x * 7 + y * 13 + (x * y) % 5) % 16);
    }
  }
}

// Captures into a buffer of exactly ImageSize bytes, spare bytes preset to a marker.
Bytes Capture(int x1, int y1, int x2, int y2) {
  Bytes block(ImageSize(x1, y1, x2, y2), 0xA5);
  GetImage(x1, y1, x2, y2, block.data(), block.size());
  return block;
}

TEST_F(ImageBlock, SizeRuleCountsPlaneRowsOfWholeBytes) {
  struct SizeCase {
    int x1, y1, x2, y2;
    std::uint16_t size;
  };
  constexpr SizeCase Cases[] = {
      {276, 182, 339, 245, 2054},  // the enlarged icon
      {339, 245, 276, 182, 2054},
      {5, 5, 5, 5, 4 + 6},
      {0, 0, 7, 0, 4 + 6},
      {0, 0, 8, 0, 8 + 6},
      {0, 0, 400, 270, 4 * 51 * 271 + 6},  // the largest block the program takes
      {0, 0, 7, 16381, 65534},             // 4 * 16382 + 6, the last that fits
      {0, 0, 7, 16382, 0},                 // one row more does not
      {0, 0, 65535, 0, 4 * 8192 + 6},      // the widest block a header can describe
      {0, 0, 65536, 0, 0},                 // one column more cannot be described
      {INT_MIN, 0, INT_MAX, 0, 0},
  };
  for (const SizeCase& c : Cases) {
    EXPECT_EQ(ImageSize(c.x1, c.y1, c.x2, c.y2), c.size) << c.x1 << "," << c.y2;
  }
}

TEST_F(ImageBlock, NineWidePixelsPackIntoTwoBytesPerPlaneRow) {
  Bytes block;
  Run([&] {
    constexpr int Colors[] = {15, 0, 8, 1, 0, 0, 0, 0, 9};
    for (int i = 0; i < 9; ++i) PutPixel(100 + i, 50, Colors[i]);
    PutPixel(109, 50, 15);  // just outside: must not show in the padding bits
    block = Capture(100, 50, 108, 50);
  });
  const Bytes expected{0x08, 0x00, 0x00, 0x00,  // W - 1 = 8, H - 1 = 0
                       0xA0, 0x80,              // colour bit 3: pixels 0, 2, 8
                       0x80, 0x00,              // bit 2: pixel 0
                       0x80, 0x00,              // bit 1: pixel 0
                       0x90, 0x80,              // bit 0: pixels 0, 3, 8
                       0xA5, 0xA5};             // spare bytes as they were
  EXPECT_EQ(block, expected);
}

TEST_F(ImageBlock, OneWideBlockUsesOnlyBitSeven) {
  Bytes block;
  Run([&] {
    PutPixel(10, 10, 5);
    PutPixel(10, 11, 10);
    PutPixel(10, 12, 15);
    PutPixel(11, 11, 15);
    block = Capture(10, 10, 10, 12);
  });
  const Bytes expected{0x00, 0x00, 0x02, 0x00,  // W - 1 = 0, H - 1 = 2
                       0x00, 0x80, 0x00, 0x80,  // 5 = 0101
                       0x80, 0x00, 0x80, 0x00,  // 10 = 1010
                       0x80, 0x80, 0x80, 0x80,  // 15
                       0xA5, 0xA5};
  EXPECT_EQ(block, expected);
}

TEST_F(ImageBlock, TheEnlargedIconBlockInOneColourHasItsPlanesFullOrEmpty) {
  for (const int color : {15, 8}) {
    Bytes block;
    Run([&] {
      SetFillStyle(SolidFill, color);
      Bar(276, 182, 339, 245);
      block = Capture(276, 182, 339, 245);
    });
    ASSERT_EQ(block.size(), 2054u);
    EXPECT_EQ(block[0], 0x3F);
    EXPECT_EQ(block[1], 0x00);
    EXPECT_EQ(block[2], 0x3F);
    EXPECT_EQ(block[3], 0x00);
    for (std::size_t i = 4; i < 2052; ++i) {
      const std::size_t inRow = (i - 4) % 32;  // four plane rows of 8 bytes
      const bool set = color == 15 || inRow < 8;
      ASSERT_EQ(block[i], set ? 0xFF : 0x00) << color << " at " << i;
    }
  }
}

TEST_F(ImageBlock, CornersInReverseOrderCaptureTheSameBytes) {
  Run([] {
    PaintScramble();
    EXPECT_EQ(Capture(339, 245, 276, 182), Capture(276, 182, 339, 245));
    EXPECT_EQ(Capture(276, 245, 339, 182), Capture(276, 182, 339, 245));
    EXPECT_EQ(Capture(20, 30, 2, 3), Capture(2, 3, 20, 30));
  });
}

// Reads a block back by the layout rule alone: row r, colour bit p starts at
// 4 + 4·B·r + (3 − p)·B, leftmost pixel in bit 7.
int ColorInBlock(const Bytes& block, int width, int c, int r) {
  const int b = (width + 7) / 8;
  int color = 0;
  for (int p = 0; p < 4; ++p) {
    const std::uint8_t byte = block[static_cast<std::size_t>(4 + 4 * b * r + (3 - p) * b + c / 8)];
    if ((byte >> (7 - c % 8)) & 1) color |= 1 << p;
  }
  return color;
}

TEST_F(ImageBlock, EveryPixelIsWhereTheLayoutRuleSays) {
  for (const int width : {1, 7, 8, 9, 13, 16, 17, 64}) {
    Run([&] {
      PaintScramble();
      const Bytes block = Capture(31, 17, 31 + width - 1, 17 + 4);
      for (int r = 0; r < 5; ++r) {
        for (int c = 0; c < width; ++c) {
          ASSERT_EQ(ColorInBlock(block, width, c, r), GetPixel(31 + c, 17 + r)) << width;
        }
        // Bits past the last pixel are 0 in every plane row.
        const int b = (width + 7) / 8;
        for (int p = 0; p < 4; ++p) {
          const std::uint8_t last = block[static_cast<std::size_t>(4 + 4 * b * r + p * b + b - 1)];
          const int used = width - 8 * (b - 1);
          ASSERT_EQ(last & (0xFF >> used), 0) << width;
        }
      }
    });
  }
}

TEST_F(ImageBlock, ShortBuffersGetTheHeaderFirstAndNothingPastTheirEnd) {
  for (const std::size_t size : {0u, 1u, 3u, 4u, 5u, 11u, 200u}) {
    Run([&] {
      PaintScramble();
      const Bytes full = Capture(100, 100, 139, 119);
      Bytes buffer(full.size() + 8, 0x5A);
      GetImage(100, 100, 139, 119, buffer.data(), size);
      for (std::size_t i = 0; i < buffer.size(); ++i) {
        ASSERT_EQ(buffer[i], i < size ? full[i] : 0x5A) << size << " at " << i;
      }
    });
  }
}

TEST_F(ImageBlock, OffScreenPixelsAreCapturedAsZero) {
  Run([] {
    SetFillStyle(SolidFill, 15);
    Bar(0, 0, 639, 479);
    const Bytes block = Capture(-8, -1, 7, 0);  // 16 x 2, left half and top row off screen
    for (int r = 0; r < 2; ++r) {
      for (int c = 0; c < 16; ++c) {
        EXPECT_EQ(ColorInBlock(block, 16, c, r), r == 1 && c >= 8 ? 15 : 0) << c << "," << r;
      }
    }
  });
}

TEST_F(ImageBlock, PutImageDrawsTheCapturedRectangleBack) {
  Run([] {
    PaintScramble();
    const Bytes block = Capture(37, 41, 37 + 100, 41 + 60);
    const auto original = machine::Display().pixels;
    SetFillStyle(SolidFill, 0);
    Bar(0, 0, 639, 479);
    PutImage(37, 41, block.data(), block.size(), NormalPut);
    for (int y = 0; y < ScreenHeight; ++y) {
      for (int x = 0; x < ScreenWidth; ++x) {
        const bool inside = x >= 37 && x <= 137 && y >= 41 && y <= 101;
        ASSERT_EQ(GetPixel(x, y), inside ? original[static_cast<std::size_t>(y * 640 + x)] : 0);
      }
    }
  });
}

TEST_F(ImageBlock, XorPutTwiceRestoresTheScreen) {
  Run([] {
    PaintScramble();
    const Bytes block = Capture(200, 300, 290, 340);
    const auto before = machine::Display().pixels;
    PutImage(5, 7, block.data(), block.size(), XORPut);
    EXPECT_NE(machine::Display().pixels, before);
    EXPECT_EQ(GetPixel(5, 7), before[7 * 640 + 5] ^ before[300 * 640 + 200]);
    PutImage(5, 7, block.data(), block.size(), XORPut);
    EXPECT_EQ(machine::Display().pixels, before);
  });
}

TEST_F(ImageBlock, PaddingBitsNeverReachTheScreen) {
  Run([] {
    // A 9 x 1 block whose unused bits are all set: column 9 must stay as it is.
    const Bytes block{0x08, 0x00, 0x00, 0x00, 0x00, 0x7F, 0x00,
                      0x7F, 0x00, 0x7F, 0x00, 0x7F, 0x00, 0x00};
    SetFillStyle(SolidFill, 6);
    Bar(0, 0, 20, 0);
    PutImage(0, 0, block.data(), block.size(), NormalPut);
    for (int x = 0; x < 9; ++x) EXPECT_EQ(GetPixel(x, 0), 0) << x;
    EXPECT_EQ(GetPixel(9, 0), 6);
  });
}

TEST_F(ImageBlock, EdgeRulesDrawWholeBlocksOrNothingAndCutOnlyTheBottom) {
  struct Place {
    int x, y;
    bool drawn;
  };
  // A 16 x 10 block of colour 9.
  constexpr Place Places[] = {
      {624, 0, true},      {625, 0, false},     {-1, 0, false},      {0, -1, false},
      {0, 470, true},      {0, 475, true},      {0, 479, true},      {0, 480, false},
      {INT_MIN, 0, false}, {0, INT_MAX, false}, {INT_MAX, 0, false},
  };
  for (const Place& p : Places) {
    Run([&] {
      SetFillStyle(SolidFill, 9);
      Bar(0, 0, 15, 9);
      const Bytes block = Capture(0, 0, 15, 9);
      SetFillStyle(SolidFill, 0);
      Bar(0, 0, 15, 9);
      PutImage(p.x, p.y, block.data(), block.size(), NormalPut);
    });
    int lit = 0;
    for (const auto pixel : Screen().pixels) lit += pixel != 0;
    if (!p.drawn) {
      EXPECT_EQ(lit, 0) << p.x << "," << p.y;
      continue;
    }
    const int rows = std::min(10, 480 - p.y);
    EXPECT_EQ(lit, 16 * rows) << p.x << "," << p.y;
    EXPECT_EQ(Pixel(p.x, p.y), 9);
    EXPECT_EQ(Pixel(p.x + 15, p.y + rows - 1), 9);
  }
}

TEST_F(ImageBlock, BuffersShorterThanTheirHeaderAsksAreNotDrawn) {
  Run([] {
    SetFillStyle(SolidFill, 12);
    Bar(0, 0, 15, 3);
    Bytes block = Capture(0, 0, 15, 3);  // 4 + 4 * 2 * 4 + 2 = 38 bytes
    ASSERT_EQ(block.size(), 38u);
    SetFillStyle(SolidFill, 0);
    Bar(0, 0, 639, 479);
    const auto blank = machine::Display().pixels;
    for (const std::size_t size : {0u, 1u, 3u, 4u, 35u}) {
      PutImage(0, 0, block.data(), size, NormalPut);
      EXPECT_EQ(machine::Display().pixels, blank) << size;
    }
    PutImage(0, 0, nullptr, 38, NormalPut);
    EXPECT_EQ(machine::Display().pixels, blank);
    // A header that asks for the largest block, with only 38 bytes behind it.
    Bytes huge = block;
    huge[0] = huge[1] = huge[2] = huge[3] = 0xFF;
    PutImage(0, 0, huge.data(), huge.size(), NormalPut);
    EXPECT_EQ(machine::Display().pixels, blank);
    // The pixel rows are all that drawing needs; the spare bytes may be missing.
    PutImage(0, 0, block.data(), 36, NormalPut);
    EXPECT_EQ(GetPixel(15, 3), 12);
  });
}

TEST_F(ImageBlock, GetImageOfAnIndescribableRectangleWritesNothing) {
  Run([] {
    Bytes buffer(64, 0x33);
    GetImage(0, 0, 65536, 0, buffer.data(), buffer.size());
    GetImage(INT_MIN, INT_MIN, INT_MAX, INT_MAX, buffer.data(), buffer.size());
    for (const auto byte : buffer) ASSERT_EQ(byte, 0x33);
  });
}

// Blocks of random bytes, random lengths, places and modes: nothing is read or written
// outside the buffers or the framebuffer (the sanitizers watch), and no screen pixel outside
// the block's own rectangle ever changes.
TEST_F(ImageBlock, RandomBlocksStayInsideTheirBuffersAndTheirRectangle) {
  Run([] {
    std::mt19937 random(20240611);
    auto between = [&](int low, int high) {
      return std::uniform_int_distribution<int>(low, high)(random);
    };
    PaintScramble();
    int drawn = 0;
    for (int round = 0; round < 150; ++round) {
      Bytes block(static_cast<std::size_t>(between(0, 700)));
      for (auto& byte : block) byte = static_cast<std::uint8_t>(between(0, 255));
      if (block.size() >= 4 && round % 2 == 0) {  // often a small, plausible header
        block[0] = static_cast<std::uint8_t>(between(0, 40));
        block[1] = 0;
        block[2] = static_cast<std::uint8_t>(between(0, 20));
        block[3] = 0;
      }
      const int x = round % 3 == 0 ? between(-70000, 70000) : between(-5, 645);
      const int y = round % 3 == 0 ? between(-70000, 70000) : between(-5, 485);
      const auto before = machine::Display().pixels;
      PutImage(x, y, block.data(), block.size(), between(-2, 6));
      const std::int64_t width = block.size() >= 4 ? (block[0] | block[1] << 8) + 1 : 0;
      const std::int64_t height = block.size() >= 4 ? (block[2] | block[3] << 8) + 1 : 0;
      const auto& after = machine::Display().pixels;
      const bool changed = after != before;
      drawn += changed;
      for (std::size_t i = 0; changed && i < after.size(); ++i) {
        if (after[i] == before[i]) continue;
        const std::int64_t px = static_cast<std::int64_t>(i % ScreenWidth);
        const std::int64_t py = static_cast<std::int64_t>(i / ScreenWidth);
        ASSERT_TRUE(px >= x && px < x + width && py >= y && py < y + height) << round;
      }

      Bytes capture(static_cast<std::size_t>(between(0, 300)) + 8, 0xC3);
      const std::size_t size = capture.size() - 8;
      GetImage(between(-1000, 1000), between(-1000, 1000), between(-1000, 1000),
               between(-1000, 1000), capture.data(), size);
      for (std::size_t i = size; i < capture.size(); ++i) ASSERT_EQ(capture[i], 0xC3) << round;
    }
    EXPECT_GT(drawn, 10);  // the rounds did reach the screen
  });
}

}  // namespace
