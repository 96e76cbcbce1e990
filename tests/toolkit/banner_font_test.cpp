// SPDX-License-Identifier: MIT
// The banner font: where each style puts a glyph's pixels, what it leaves alone, and that the
// screens' titles only use glyphs the font has.
#include "toolkit/banner_font.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <limits>
#include <set>
#include <string_view>
#include <tuple>
#include <utility>

#include "harness/harness.h"
#include "platform/graph/graph.h"
#include "platform/machine.h"

namespace {

using harness::MachineTest;
using Rows = std::array<std::uint8_t, 10>;
using LitPixel = std::tuple<int, int, int>;  // x, y, colour

constexpr int X = 200;
constexpr int Y = 200;

void Clear() {
  machine::Display().pixels.fill(0);
}

// Every non-black pixel near (X, Y); a glyph never reaches further than 20 lines down.
std::set<LitPixel> LitNearGlyph() {
  std::set<LitPixel> lit;
  for (int y = Y - 30; y <= Y + 40; ++y) {
    for (int x = X - 30; x <= X + 40; ++x) {
      if (const int c = machine::Display().At(x, y); c != 0) lit.insert({x, y, c});
    }
  }
  return lit;
}

// A glyph's rows as the upright style shows them: bit 6 at x + 5.
Rows ReadRows(std::uint8_t glyph) {
  Clear();
  DrawBannerGlyph(X, Y, glyph, 15, 0);
  Rows rows{};
  for (int r = 0; r < 10; ++r) {
    for (int j = 0; j < 7; ++j) {
      if (machine::Display().At(X + 5 + j, Y + r) != 0) {
        rows[static_cast<std::size_t>(r)] |= static_cast<std::uint8_t>(64 >> j);
      }
    }
  }
  return rows;
}

// Where pixel (j, r) lands, with k(r) = (r + 1) div 2 the odd rows up to r.
std::pair<int, int> Place(int style, int j, int r) {
  const int k = (r + 1) / 2;
  switch (style) {
    case 1:
      return {X + 5 - k + j, Y + r};
    case 2:
      return {X + 5 + j, Y + 2 * r + 1};
    case 3:
      return {X + 5 - k + j, Y + r + k};
    default:
      return {X + 5 + j, Y + r};
  }
}

constexpr std::uint8_t StyleValues[] = {0, 1, 2, 3, 4, 9, 128, 255};

class BannerFontTest : public MachineTest {};

TEST_F(BannerFontTest, EveryStylePlacesEachSetPixelByTheTable) {
  Run([&] {
    for (int glyph = 0; glyph <= 50; ++glyph) {
      const Rows rows = ReadRows(static_cast<std::uint8_t>(glyph));
      // Upright shows the glyph within x + 5 .. x + 11, y .. y + 9 and nothing else.
      for (const auto& [x, y, c] : LitNearGlyph()) {
        EXPECT_TRUE(x >= X + 5 && x <= X + 11 && y >= Y && y <= Y + 9) << glyph;
      }
      for (const std::uint8_t style : StyleValues) {
        std::set<LitPixel> expected;
        for (int r = 0; r < 10; ++r) {
          for (int j = 0; j < 7; ++j) {
            if ((rows[static_cast<std::size_t>(r)] & (64 >> j)) == 0) continue;
            const auto [x, y] = Place(style, j, r);
            expected.insert({x, y, 12});
          }
        }
        Clear();
        DrawBannerGlyph(X, Y, static_cast<std::uint8_t>(glyph), 12, style);
        EXPECT_EQ(LitNearGlyph(), expected) << "glyph " << glyph << " style " << int{style};
      }
    }
  });
}

TEST_F(BannerFontTest, GlyphZeroAndNumbersPastTheTableDrawNothing) {
  Run([&] {
    EXPECT_EQ(ReadRows(0), Rows{});
    for (const int glyph : {0, 51, 52, 100, 200, 255}) {
      for (int style = 0; style < 256; ++style) {
        DrawBannerGlyph(X, Y, static_cast<std::uint8_t>(glyph), 15,
                        static_cast<std::uint8_t>(style));
      }
      EXPECT_TRUE(LitNearGlyph().empty()) << "glyph " << glyph;
    }
  });
}

// A full row (0x7F) in style 1: row 0 lights x + 5 .. x + 11 of line y, row 9 lights
// x .. x + 6 of line y + 9.
TEST_F(BannerFontTest, FullRowsInTheSlantedStyle) {
  Run([&] {
    struct FullRow {
      int row;
      int line;
      int from;
    };
    constexpr FullRow Cases[] = {{0, Y, X + 5}, {9, Y + 9, X}};
    for (const FullRow& fullRow : Cases) {
      int glyphsWithIt = 0;
      for (int glyph = 1; glyph <= 50; ++glyph) {
        if (ReadRows(static_cast<std::uint8_t>(glyph))[fullRow.row] != 0x7F) continue;
        ++glyphsWithIt;
        Clear();
        DrawBannerGlyph(X, Y, static_cast<std::uint8_t>(glyph), 14, 1);
        for (int x = X - 10; x <= X + 20; ++x) {
          const bool inRow = x >= fullRow.from && x <= fullRow.from + 6;
          EXPECT_EQ(machine::Display().At(x, fullRow.line), inRow ? 14 : 0)
              << "glyph " << glyph << " row " << fullRow.row << " x " << x - X;
        }
      }
      EXPECT_GT(glyphsWithIt, 0) << "no glyph has a full row " << fullRow.row;
    }
  });
}

TEST_F(BannerFontTest, SpacedStyleLeavesEveryOtherLineBlank) {
  Run([&] {
    Clear();
    for (int glyph = 1; glyph <= 50; ++glyph) {
      DrawBannerGlyph(X, Y, static_cast<std::uint8_t>(glyph), 11, 2);
    }
    for (int line = Y; line <= Y + 18; line += 2) {
      for (int x = X; x <= X + 12; ++x) EXPECT_EQ(machine::Display().At(x, line), 0) << line;
    }
    EXPECT_FALSE(LitNearGlyph().empty());
  });
}

// Pixels are put, never combined, and the colour and write mode stay as the caller set them.
TEST_F(BannerFontTest, LeavesTheGraphicsStateAlone) {
  Run([&] {
    SetFillStyle(SolidFill, 5);
    Bar(X - 20, Y - 20, X + 30, Y + 30);
    SetColor(3);
    SetWriteMode(XORPut);
    for (const std::uint8_t style : {0, 1, 2, 3}) {
      DrawBannerGlyph(X, Y, BannerGlyphFor('W'), 10, style);
    }
    EXPECT_EQ(GetColor(), 3);
    EXPECT_EQ(GetWriteMode(), XORPut);
    int drawn = 0;
    for (const auto& [x, y, c] : LitNearGlyph()) {
      EXPECT_TRUE(c == 5 || c == 10) << x << "," << y;
      drawn += c == 10;
    }
    EXPECT_GT(drawn, 20);
  });
}

// Near and past the screen's edges a glyph shows exactly its part on the screen.
TEST_F(BannerFontTest, ClippedAtTheScreenEdges) {
  constexpr std::int16_t Min = std::numeric_limits<std::int16_t>::min();
  constexpr std::int16_t Max = std::numeric_limits<std::int16_t>::max();
  constexpr std::pair<std::int16_t, std::int16_t> Places[] = {
      {-8, 5}, {633, 5}, {5, -6}, {5, 474}, {-9, -12}, {632, 472}, {Min, Min}, {Max, Max}};
  Run([&] {
    const std::uint8_t glyph = BannerGlyphFor('M');
    for (const std::uint8_t style : {0, 1, 2, 3}) {
      for (const auto& [gx, gy] : Places) {
        Clear();
        DrawBannerGlyph(X, Y, glyph, 9, style);
        DrawBannerGlyph(gx, gy, glyph, 9, style);
        for (int dy = -2; dy <= 22; ++dy) {
          for (int dx = -2; dx <= 14; ++dx) {
            const int x = gx + dx;
            const int y = gy + dy;
            if (x < 0 || x >= ScreenWidth || y < 0 || y >= ScreenHeight) continue;
            ASSERT_EQ(machine::Display().At(x, y), machine::Display().At(X + dx, Y + dy))
                << "style " << int{style} << " at " << gx << "," << gy;
          }
        }
      }
    }
  });
}

// Every glyph of the font has a shape of its own.
TEST_F(BannerFontTest, GlyphsOneToFiftyAreDistinctAndNotBlank) {
  Run([&] {
    std::set<Rows> shapes;
    for (int glyph = 1; glyph <= 50; ++glyph) {
      const Rows rows = ReadRows(static_cast<std::uint8_t>(glyph));
      EXPECT_NE(rows, Rows{}) << "glyph " << glyph;
      EXPECT_TRUE(shapes.insert(rows).second) << "glyph " << glyph << " repeats another";
    }
  });
}

// The titles the screens spell with BannerTitle: every character but the space has a glyph,
// and the arrays have the lengths their screens draw.
TEST(BannerTitles, UseOnlyDefinedGlyphs) {
  struct Title {
    std::string_view text;
    std::size_t length;
  };
  constexpr Title Titles[] = {
      {"ICONEN VERGROTEN 32X32 - 64X64", 30},  // start-up banner
      {"KORVANTIS V1.0", 14},                  // main screen
      {"BESTAND LADEN", 13},                   // file chooser
      {"ICONEN OVERZICHT", 16},                // gallery
      {"INFORMATIE", 10},                      // information pages
  };
  for (const Title& title : Titles) {
    EXPECT_EQ(title.text.size(), title.length) << title.text;
    for (const char c : title.text) {
      const std::uint8_t glyph = BannerGlyphFor(c);
      if (c == ' ') {
        EXPECT_EQ(glyph, 0);
      } else {
        EXPECT_TRUE(glyph >= 1 && glyph <= 50) << "'" << c << "' in " << title.text;
      }
    }
  }
  // Every character the numbering names maps to its own glyph number 1..50.
  constexpr std::string_view Named = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789.,!?-:'/()&+\"*";
  std::set<int> numbers;
  for (const char c : Named) numbers.insert(BannerGlyphFor(c));
  EXPECT_EQ(numbers.size(), 50u);
  EXPECT_EQ(*numbers.begin(), 1);
  EXPECT_EQ(*numbers.rbegin(), 50);
  static_assert(BannerTitle("KORVANTIS V1.0").size() == 14);
}

}  // namespace
