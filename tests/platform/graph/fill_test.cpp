// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <climits>
#include <cstdint>

#include "harness/harness.h"
#include "platform/graph/graph.h"
#include "platform/graph/graph_state.h"
#include "platform/machine.h"

namespace {

using harness::MachineTest;

class GraphFill : public MachineTest {};

constexpr FillPatternType Checker{0xAA, 0x55, 0xAA, 0x55, 0xAA, 0x55, 0xAA, 0x55};
// Every row different and no row symmetric, so a wrong bit or row order shows.
constexpr FillPatternType Uneven{0x80, 0x01, 0xC3, 0x3C, 0xF0, 0x0F, 0x17, 0xE8};

int PatternColor(const FillPatternType& p, int x, int y, int color) {
  return (p[static_cast<std::size_t>(y % 8)] >> (7 - x % 8)) & 1 ? color : 0;
}

struct Box {
  int x1, y1, x2, y2;
};

TEST_F(GraphFill, BarFillsItsRectangleEdgesIncludedWithCornersInAnyOrder) {
  constexpr Box Orders[] = {
      {20, 30, 60, 45}, {60, 45, 20, 30}, {60, 30, 20, 45}, {20, 45, 60, 30}, {33, 33, 33, 33}};
  for (const Box& b : Orders) {
    Run([&] {
      SetWriteMode(XORPut);  // bars always replace
      SetFillStyle(SolidFill, 9);
      Bar(b.x1, b.y1, b.x2, b.y2);
      Bar(b.x1, b.y1, b.x2, b.y2);
    });
    const int left = std::min(b.x1, b.x2), right = std::max(b.x1, b.x2);
    const int top = std::min(b.y1, b.y2), bottom = std::max(b.y1, b.y2);
    for (int y = 0; y < 80; ++y) {
      for (int x = 0; x < 80; ++x) {
        const bool inside = x >= left && x <= right && y >= top && y <= bottom;
        ASSERT_EQ(Pixel(x, y), inside ? 9 : 0) << b.x1 << "," << b.y1 << ": " << x << "," << y;
      }
    }
  }
}

TEST_F(GraphFill, UserPatternIsAnchoredToTheScreen) {
  Run([] {
    SetFillPattern(Uneven, 12);
    Bar(3, 5, 40, 30);  // starts off the 8-pixel grid on purpose
  });
  for (int y = 5; y <= 30; ++y) {
    for (int x = 3; x <= 40; ++x) {
      ASSERT_EQ(Pixel(x, y), PatternColor(Uneven, x, y, 12)) << x << "," << y;
    }
  }
  EXPECT_EQ(Pixel(2, 5), 0);
  EXPECT_EQ(Pixel(41, 30), 0);
}

TEST_F(GraphFill, ClearPatternBitsPaintColourZeroOverWhatWasThere) {
  Run([] {
    SetFillStyle(SolidFill, 6);
    Bar(0, 0, 15, 7);
    SetFillPattern(Checker, 3);
    Bar(0, 0, 15, 7);
  });
  for (int y = 0; y < 8; ++y) {
    for (int x = 0; x < 16; ++x) ASSERT_EQ(Pixel(x, y), (x + y) % 2 == 0 ? 3 : 0) << x << y;
  }
}

TEST_F(GraphFill, FillStylesSelectEmptySolidOrTheLastUserPattern) {
  Run([] {
    SetFillStyle(SolidFill, 4);
    Bar(0, 0, 639, 479);
    SetFillStyle(EmptyFill, 9);  // empty is colour 0, whatever the colour
    Bar(0, 0, 7, 7);
    SetFillPattern(Uneven, 2);
    SetFillStyle(SolidFill, 5);
    Bar(8, 0, 15, 7);
    SetFillStyle(UserFill, 21);  // the pattern given last, in colour 5
    Bar(16, 0, 23, 7);
  });
  for (int y = 0; y < 8; ++y) {
    for (int x = 0; x < 8; ++x) {
      ASSERT_EQ(Pixel(x, y), 0);
      ASSERT_EQ(Pixel(8 + x, y), 5);
      ASSERT_EQ(Pixel(16 + x, y), PatternColor(Uneven, x, y, 5)) << x << "," << y;
    }
  }
  EXPECT_EQ(graph_internal::State().fillColor, 5);
}

TEST_F(GraphFill, UnknownFillStylesAreRefusedAndChangeNothing) {
  for (const int style : {-1, 2, 11, 13, 255}) {
    Run([&] {
      SetFillStyle(SolidFill, 7);
      EXPECT_EQ(GraphResult(), 0);
      SetFillStyle(style, 3);
      EXPECT_EQ(GraphResult(), -11) << style;
      EXPECT_EQ(GraphResult(), 0);  // reported once
      Bar(0, 0, 3, 3);
    });
    EXPECT_EQ(Pixel(2, 2), 7) << style;
  }
}

TEST_F(GraphFill, WildBarsAreClippedToTheScreen) {
  constexpr Box Wild[] = {{INT_MIN, INT_MIN, INT_MAX, INT_MAX},
                          {-32768, 470, 32767, 32767},
                          {-5, -5, -1, -1},
                          {640, 0, 32767, 479},
                          {0, 480, 639, 32767}};
  for (const Box& b : Wild) {
    Run([&] {
      SetFillStyle(SolidFill, 8);
      Bar(b.x1, b.y1, b.x2, b.y2);
    });
  }
  Run([] { Bar(-32768, 470, 32767, 32767); });
  for (int x = 0; x < 640; ++x) {
    ASSERT_EQ(Pixel(x, 469), 0);
    ASSERT_EQ(Pixel(x, 470), 15);
    ASSERT_EQ(Pixel(x, 479), 15);
  }
}

TEST_F(GraphFill, FloodFillIsHeldByARectangleAndFillsAroundIslands) {
  Run([] {
    SetColor(7);
    Rectangle(100, 100, 200, 160);
    SetColor(2);
    Rectangle(140, 120, 150, 130);  // an island of another colour: filled over
    SetFillStyle(SolidFill, 5);
    FloodFill(101, 101, 7);
  });
  for (int y = 95; y <= 165; ++y) {
    for (int x = 95; x <= 205; ++x) {
      const bool onBorder = (x == 100 || x == 200) && y >= 100 && y <= 160
                                ? true
                                : (y == 100 || y == 160) && x >= 100 && x <= 200;
      const bool inside = x > 100 && x < 200 && y > 100 && y < 160;
      ASSERT_EQ(Pixel(x, y), onBorder ? 7 : inside ? 5 : 0) << x << "," << y;
    }
  }
}

TEST_F(GraphFill, FloodFillSpreadsFourWayOnlyAndThroughNarrowPassages) {
  Run([] {
    // A diagonal wall stops a four-way fill; a one-pixel gap in a wall does not.
    SetColor(7);
    Line(0, 50, 50, 0);
    Line(300, 0, 300, 200);
    PutPixel(300, 120, 0);
    Line(300, 200, 0, 200);
    SetFillStyle(SolidFill, 1);
    FloodFill(100, 100, 7);
  });
  EXPECT_EQ(Pixel(10, 10), 0);  // behind the diagonal
  EXPECT_EQ(Pixel(100, 100), 1);
  EXPECT_EQ(Pixel(300, 120), 1);  // the gap
  EXPECT_EQ(Pixel(500, 100), 1);  // through it
  EXPECT_EQ(Pixel(500, 400), 1);  // and round the wall's end
  EXPECT_EQ(Pixel(100, 300), 1);
}

// The fill colour equals the border colour and the pattern's clear bits write the colour the
// area already had: a fill that judged pixels by their colour again would stop at its own
// pattern or go round for ever. Every reachable pixel must get the pattern, and it must end.
TEST_F(GraphFill, PatternFillEndsAndReachesEverythingEvenInTheBorderColour) {
  struct PatternCase {
    FillPatternType pattern;
    int color;
    int border;
  };
  constexpr PatternCase Cases[] = {
      {Checker, 7, 7},
      {Uneven, 7, 7},
      {Checker, 0, 7},
      {Uneven, 0, 0 + 16 + 7},
  };
  for (const PatternCase& c : Cases) {
    Run([&] {
      SetColor(7);
      Rectangle(20, 20, 300, 200);
      Line(100, 21, 100, 190);  // a wall with a way round its lower end
      Line(200, 199, 200, 30);
      SetFillPattern(c.pattern, c.color);
      FloodFill(50, 50, c.border);
    });
    for (int y = 21; y < 200; ++y) {
      for (int x = 21; x < 300; ++x) {
        const bool wall = (x == 100 && y <= 190) || (x == 200 && y >= 30);
        const int want = wall ? 7 : PatternColor(c.pattern, x, y, c.color);
        ASSERT_EQ(Pixel(x, y), want) << x << "," << y;
      }
    }
    EXPECT_EQ(Pixel(310, 50), 0);
  }
}

TEST_F(GraphFill, FloodFillFromABorderPixelOrOffScreenFillsNothing) {
  struct Seed {
    int x, y;
  };
  constexpr Seed Seeds[] = {{10, 10}, {-1, 5}, {640, 5}, {5, 480}, {INT_MIN, INT_MAX}};
  for (const Seed& s : Seeds) {
    Run([&] {
      SetColor(4);
      Rectangle(10, 10, 30, 30);
      const auto before = machine::Display().pixels;
      SetFillStyle(SolidFill, 9);
      FloodFill(s.x, s.y, 4);
      EXPECT_EQ(machine::Display().pixels, before) << s.x << "," << s.y;
    });
  }
}

TEST_F(GraphFill, FloodFillOfTheWholeScreenReachesEveryCorner) {
  Run([] {
    SetFillPattern(Uneven, 11);
    FloodFill(320, 240, 15);
  });
  for (int y = 0; y < ScreenHeight; ++y) {
    for (int x = 0; x < ScreenWidth; ++x) {
      ASSERT_EQ(Pixel(x, y), PatternColor(Uneven, x, y, 11)) << x << "," << y;
    }
  }
}

}  // namespace
