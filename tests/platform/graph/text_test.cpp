// SPDX-License-Identifier: MIT
// Text in both fonts: cell placement, scaling, the turned direction, the characters the main
// screen is built from, clipping, and the small font's metrics against the help pages.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "harness/harness.h"
#include "help/help_lines.h"
#include "platform/graph/graph.h"
#include "platform/machine.h"

namespace {

using harness::MachineTest;

int At(int x, int y) {
  return machine::Display().At(x, y);
}
bool Lit(int x, int y) {
  return At(x, y) != 0;
}

struct Box {
  int x1 = INT_MAX;
  int y1 = INT_MAX;
  int x2 = INT_MIN;
  int y2 = INT_MIN;
  bool Empty() const { return x1 > x2; }
};

// The bounding box of every non-black pixel in a region of the screen.
Box LitBox(int rx1 = 0, int ry1 = 0, int rx2 = ScreenWidth - 1, int ry2 = ScreenHeight - 1) {
  Box box;
  for (int y = std::max(ry1, 0); y <= std::min(ry2, ScreenHeight - 1); ++y) {
    for (int x = std::max(rx1, 0); x <= std::min(rx2, ScreenWidth - 1); ++x) {
      if (!Lit(x, y)) continue;
      box.x1 = std::min(box.x1, x);
      box.y1 = std::min(box.y1, y);
      box.x2 = std::max(box.x2, x);
      box.y2 = std::max(box.y2, y);
    }
  }
  return box;
}

void ClearScreen(int x2 = ScreenWidth - 1, int y2 = ScreenHeight - 1) {
  SetFillStyle(SolidFill, 0);
  Bar(0, 0, x2, y2);
}

// Draws text alone on a black screen and returns where it landed.
Box DrawAlone(int font, int direction, int size, int x, int y, std::string_view text) {
  machine::Display().pixels.fill(0);
  SetTextStyle(font, direction, size);
  SetColor(15);
  OutTextXY(x, y, text);
  return LitBox();
}

std::string Printable() {
  std::string text;
  for (int code = 32; code <= 126; ++code) text += static_cast<char>(code);
  return text;
}

// ---- The 8 x 8 font -------------------------------------------------------------------------

class DefaultFontTest : public MachineTest {};

TEST_F(DefaultFontTest, SizeZeroDrawsExactlyAsSizeOne) {
  const std::string text = "Ag{|}\xDC\xF9";
  Run([&] {
    SetColor(15);
    SetTextStyle(DefaultFont, HorizDir, 1);
    OutTextXY(10, 10, text);
    SetTextStyle(DefaultFont, HorizDir, 0);
    OutTextXY(10, 30, text);
    int lit = 0;
    for (int y = 0; y < 20; ++y) {
      for (int x = 0; x < 80; ++x) {
        ASSERT_EQ(Lit(x, y), Lit(x, y + 20)) << x << "," << y;
        lit += Lit(x, y);
      }
    }
    EXPECT_GT(lit, 40);
  });
}

// At size s every font pixel is an s x s square and each cell is 8 * s wide.
TEST_F(DefaultFontTest, EachFontPixelBecomesASquareAndCellsAdvanceBySize) {
  constexpr int Sizes[] = {2, 3, 4, 7};
  const std::string text = "Kg%";
  for (const int size : Sizes) {
    Run([&] {
      SetColor(15);
      SetTextStyle(DefaultFont, HorizDir, 1);
      OutTextXY(0, 0, text);
      SetTextStyle(DefaultFont, HorizDir, size);
      OutTextXY(40, 40, text);
      const int width = 8 * size * static_cast<int>(text.size());
      for (int dy = 0; dy < 8 * size; ++dy) {
        for (int dx = 0; dx < width; ++dx) {
          ASSERT_EQ(Lit(40 + dx, 40 + dy), Lit(dx / size, dy / size))
              << "size " << size << " at " << dx << "," << dy;
        }
      }
      const Box box = LitBox(30, 30);
      EXPECT_GE(box.x1, 40);
      EXPECT_LT(box.x2, 40 + width);
      EXPECT_GE(box.y1, 40);
      EXPECT_LT(box.y2, 40 + 8 * size);
    });
  }
}

// Printable ASCII, 220 and 249 draw inside their cell; every other code draws nothing. No two
// printable glyphs look the same.
TEST_F(DefaultFontTest, OnlyKnownCodesDrawAndEachStaysInItsCell) {
  Run([&] {
    SetColor(15);
    std::set<std::vector<bool>> shapes;
    for (int code = 0; code < 256; ++code) {
      ClearScreen(40, 40);
      OutTextXY(16, 16, std::string(1, static_cast<char>(code)));
      const Box box = LitBox(0, 0, 40, 40);
      const bool known = (code >= 33 && code <= 126) || code == 220 || code == 249;
      EXPECT_EQ(!box.Empty(), known) << "code " << code;
      if (box.Empty()) continue;
      EXPECT_GE(box.x1, 16) << code;
      EXPECT_LE(box.x2, 23) << code;
      EXPECT_GE(box.y1, 16) << code;
      EXPECT_LE(box.y2, 23) << code;
      std::vector<bool> shape;
      for (int y = 16; y < 24; ++y) {
        for (int x = 16; x < 24; ++x) shape.push_back(Lit(x, y));
      }
      EXPECT_TRUE(shapes.insert(shape).second) << "code " << code << " repeats a glyph";
    }
  });
}

TEST_F(DefaultFontTest, CodesWithoutAGlyphStillTakeTheirCell) {
  Run([&] {
    SetColor(15);
    OutTextXY(10, 10,
              "\x01"
              "B\xFF"
              "C");
    OutTextXY(18, 30, "B");
    OutTextXY(34, 30, "C");
    for (int y = 0; y < 20; ++y) {
      for (int x = 0; x < 50; ++x) ASSERT_EQ(Lit(x, y), Lit(x, y + 20)) << x << "," << y;
    }
  });
}

// The power lamp: character 220 at (80,280) fills the inside of its frame (79,283)-(88,288).
TEST_F(DefaultFontTest, LowerHalfBlockFillsTheLampFrame) {
  Run([&] {
    SetColor(1);
    Rectangle(79, 283, 88, 288);
    SetColor(10);
    OutTextXY(80, 280, "\xDC");
    for (int y = 276; y <= 292; ++y) {
      for (int x = 76; x <= 92; ++x) {
        const bool inside = x >= 80 && x <= 87 && y >= 284 && y <= 287;
        const bool frame = !inside && x >= 79 && x <= 88 && y >= 283 && y <= 288;
        EXPECT_EQ(At(x, y), inside ? 10 : frame ? 1 : 0) << x << "," << y;
      }
    }
  });
}

// The indicator: character 249 is a small dot in the middle of its cell, so both dots sit on
// the grey ends and leave the yellow centre alone.
TEST_F(DefaultFontTest, SmallDotSitsInTheMiddleOfItsCell) {
  Run([&] {
    SetFillStyle(SolidFill, 8);
    Bar(205, 100, 245, 107);
    SetFillStyle(SolidFill, 14);
    Bar(215, 102, 235, 105);
    SetColor(0);
    OutTextXY(206, 100, "\xF9");
    OutTextXY(237, 100, "\xF9");
    for (const int cell : {206, 237}) {
      Box dot;
      for (int y = 100; y <= 107; ++y) {
        for (int x = cell; x < cell + 8; ++x) {
          if (At(x, y) != 0) continue;
          dot.x1 = std::min(dot.x1, x);
          dot.x2 = std::max(dot.x2, x);
          dot.y1 = std::min(dot.y1, y);
          dot.y2 = std::max(dot.y2, y);
        }
      }
      ASSERT_FALSE(dot.Empty());
      EXPECT_EQ((dot.x1 - cell) + (dot.x2 - cell), 7) << "centred across, cell " << cell;
      EXPECT_EQ((dot.y1 - 100) + (dot.y2 - 100), 7) << "centred down, cell " << cell;
      EXPECT_LE(dot.x2 - dot.x1, 2);
      EXPECT_LE(dot.y2 - dot.y1, 2);
    }
    for (int y = 102; y <= 105; ++y) {
      for (int x = 215; x <= 235; ++x) EXPECT_EQ(At(x, y), 14) << x << "," << y;
    }
  });
}

// Turned a quarter counter-clockwise: glyph column c, row r of character i (of n) lands at
// (x - 8s + r, y + 8s (n - 1 - i) + 8s - 1 - c), so the last character covers x - 8s .. x - 1,
// y .. y + 8s - 1 and each earlier one lies 8s lower.
TEST_F(DefaultFontTest, VerticalTextIsTurnedCounterClockwise) {
  const std::string text = "<Ag>";
  const int n = static_cast<int>(text.size());
  for (const int size : {1, 2}) {
    Run([&] {
      SetColor(15);
      SetTextStyle(DefaultFont, HorizDir, size);
      OutTextXY(0, 0, text);
      SetTextStyle(DefaultFont, VertDir, size);
      OutTextXY(300, 100, text);
      const int cell = 8 * size;
      for (int i = 0; i < n; ++i) {
        for (int r = 0; r < cell; ++r) {
          for (int c = 0; c < cell; ++c) {
            ASSERT_EQ(Lit(300 - cell + r, 100 + cell * (n - 1 - i) + cell - 1 - c),
                      Lit(cell * i + c, r))
                << "size " << size << " char " << i << " at " << c << "," << r;
          }
        }
      }
      const Box box = LitBox(200, 50);
      EXPECT_GE(box.x1, 300 - cell);
      EXPECT_LE(box.x2, 299);
      EXPECT_GE(box.y1, 100);
      EXPECT_LT(box.y2, 100 + cell * n);
    });
  }
}

// ---- Both fonts -----------------------------------------------------------------------------

struct StyleCase {
  const char* name;
  int font;
  int direction;
  int size;
};
constexpr StyleCase Styles[] = {
    {"default", DefaultFont, HorizDir, 1},       {"default x2", DefaultFont, HorizDir, 2},
    {"default turned", DefaultFont, VertDir, 1}, {"small 4", SmallFont, HorizDir, 4},
    {"small 6", SmallFont, HorizDir, 6},         {"small turned", SmallFont, VertDir, 4},
};

class TextTest : public MachineTest {};

TEST_F(TextTest, TextReplacesPixelsEvenUnderXorLineMode) {
  for (const StyleCase& style : Styles) {
    Run([&] {
      SetFillStyle(SolidFill, 5);
      Bar(100, 100, 300, 200);
      SetWriteMode(XORPut);
      SetTextStyle(style.font, style.direction, style.size);
      SetColor(10);
      OutTextXY(200, 150, "AXg");
      int drawn = 0;
      for (int y = 100; y <= 200; ++y) {
        for (int x = 100; x <= 300; ++x) {
          ASSERT_TRUE(At(x, y) == 5 || At(x, y) == 10) << style.name << " " << x << "," << y;
          drawn += At(x, y) == 10;
        }
      }
      EXPECT_GT(drawn, 10) << style.name;
    });
  }
}

// Text that runs over an edge shows exactly the part of it that is on the screen.
TEST_F(TextTest, TextIsClippedAtTheScreenEdges) {
  constexpr std::pair<int, int> Places[] = {{-5, 100},  {628, 100}, {200, -6}, {200, 474},
                                            {-9, -9},   {630, 472}, {4, 200},  {300, -20},
                                            {639, 479}, {0, 0}};
  for (const StyleCase& style : Styles) {
    for (const auto& place : Places) {
      const int x = place.first;
      const int y = place.second;
      Run([&] {
        SetTextStyle(style.font, style.direction, style.size);
        SetColor(15);
        constexpr int RefX = 320;
        constexpr int RefY = 240;
        OutTextXY(RefX, RefY, "WgM");
        OutTextXY(x, y, "WgM");
        for (int py = std::max(0, y - 60); py <= std::min(ScreenHeight - 1, y + 60); ++py) {
          for (int px = std::max(0, x - 60); px <= std::min(ScreenWidth - 1, x + 60); ++px) {
            ASSERT_EQ(Lit(px, py), Lit(px - x + RefX, py - y + RefY))
                << style.name << " at " << x << "," << y << ": " << px << "," << py;
          }
        }
      });
    }
  }
}

// Far-away positions, huge sizes and long texts draw nothing off the screen and stop early.
TEST_F(TextTest, FarAwayTextDrawsNothingAndLongTextStillLands) {
  constexpr std::pair<int, int> Places[] = {{INT_MIN, INT_MIN}, {INT_MAX, INT_MAX}, {INT_MIN, 100},
                                            {100, INT_MAX},     {INT_MAX, 100},     {100, INT_MIN},
                                            {-100000, -100000}};
  const std::string longText(20000, 'W');
  for (const StyleCase& style : Styles) {
    Run([&] {
      SetColor(15);
      for (const int size : {style.size, 10, 1000, -3}) {
        SetTextStyle(style.font, style.direction, size);
        for (const auto& [x, y] : Places) OutTextXY(x, y, longText);
      }
      EXPECT_TRUE(LitBox().Empty()) << style.name;
    });
  }
  // A thousand cells to the left of the screen, the character after them starts at x = 0.
  Run([&] {
    SetColor(15);
    OutTextXY(-8000, 10, std::string(1000, 'A') + "B");
    OutTextXY(0, 30, "B");
    for (int y = 0; y < 20; ++y) {
      for (int x = 0; x < 16; ++x) ASSERT_EQ(Lit(x, y), Lit(x, y + 20)) << x << "," << y;
    }
    EXPECT_TRUE(LitBox(0, 0, ScreenWidth - 1, 19).x2 < 8);
  });
}

TEST_F(TextTest, AnUnknownFontKeepsTheStyleAndIsReported) {
  Run([&] {
    EXPECT_EQ(GraphResult(), 0);
    const Box small = DrawAlone(SmallFont, HorizDir, 4, 100, 100, "H");
    SetTextStyle(3, HorizDir, 1);
    EXPECT_EQ(GraphResult(), -8);
    ClearScreen();
    OutTextXY(100, 100, "H");
    const Box after = LitBox();
    EXPECT_EQ(after.y1, small.y1);
    EXPECT_EQ(after.y2, small.y2);
    EXPECT_EQ(after.x2, small.x2);
  });
}

// ---- The small stroked font -----------------------------------------------------------------

struct Metrics {
  int size;
  int capTop;     // below the cell top
  int capHeight;  // baseline to cap: 7 at size 4, scaled by 2/3 and 5/3, rounded
  int descender;  // below the baseline: 2 at size 4, scaled likewise
};
constexpr Metrics SmallMetrics[] = {
    {4, 1, 7, 2},
    {0, 1, 7, 2},
    {2, 0, 5, 1},
    {6, 1, 12, 3},
};

class SmallFontTest : public MachineTest {};

TEST_F(SmallFontTest, CapHeightAndDescenderScaleWithTheSize) {
  for (const Metrics& m : SmallMetrics) {
    Run([&] {
      const Box cap = DrawAlone(SmallFont, HorizDir, m.size, 100, 100, "HEIT");
      EXPECT_EQ(cap.y1, 100 + m.capTop) << "size " << m.size;
      EXPECT_EQ(cap.y2 - cap.y1, m.capHeight) << "size " << m.size;
      for (const char* descending : {"g", "p", "q", "y", "j"}) {
        const Box low = DrawAlone(SmallFont, HorizDir, m.size, 100, 100, descending);
        EXPECT_EQ(low.y2, cap.y2 + m.descender) << "size " << m.size << " " << descending;
      }
      // No glyph reaches above the cell top or below the descender line.
      const Box all = DrawAlone(SmallFont, HorizDir, m.size, 2, 100, Printable());
      EXPECT_GE(all.y1, 100) << "size " << m.size;
      EXPECT_LE(all.y2, cap.y2 + m.descender) << "size " << m.size;
    });
  }
}

// Every glyph keeps at least one blank column to either neighbour.
TEST_F(SmallFontTest, NeighbouringGlyphsNeverTouch) {
  for (const int size : {2, 4, 6}) {
    Run([&] {
      SetTextStyle(SmallFont, HorizDir, size);
      for (int code = 33; code <= 126; ++code) {
        const std::string glyph(1, static_cast<char>(code));
        for (const bool glyphFirst : {true, false}) {
          ClearScreen(80, 60);
          SetColor(2);
          OutTextXY(20, 20, glyphFirst ? glyph + "|" : "|" + glyph);
          SetColor(1);
          OutTextXY(20, 20, glyphFirst ? glyph : "|");
          int firstRight = INT_MIN;
          int secondLeft = INT_MAX;
          for (int y = 0; y < 60; ++y) {
            for (int x = 0; x < 80; ++x) {
              if (At(x, y) == 1) firstRight = std::max(firstRight, x);
              if (At(x, y) == 2) secondLeft = std::min(secondLeft, x);
            }
          }
          EXPECT_GT(secondLeft, firstRight + 1)
              << "size " << size << " '" << glyph << "' " << (glyphFirst ? "before" : "after");
        }
      }
    });
  }
}

TEST_F(SmallFontTest, WidthsAreProportional) {
  Run([&] {
    const Box narrow = DrawAlone(SmallFont, HorizDir, 4, 100, 100, "I.");
    const Box wide = DrawAlone(SmallFont, HorizDir, 4, 100, 100, "M.");
    EXPECT_LT(narrow.x2, wide.x2);
    const Box i = DrawAlone(SmallFont, HorizDir, 4, 100, 100, "I");
    const Box m = DrawAlone(SmallFont, HorizDir, 4, 100, 100, "M");
    EXPECT_LT(i.x2 - i.x1, m.x2 - m.x1);
  });
}

// Every help line, at x = 225 in size 4, stays inside the text area 225..483 and inside its
// own 12-pixel row; the first line averages 6 pixels a character or less.
TEST_F(SmallFontTest, HelpLinesFitTheTextAreaAndTheirRows) {
  Run([&] {
    for (std::size_t i = 0; i < HelpLines.size(); ++i) {
      const int row = 198 + 12 * static_cast<int>(i % 15);
      const Box box = DrawAlone(SmallFont, HorizDir, 4, 225, row, HelpLines[i]);
      ASSERT_FALSE(box.Empty()) << "line " << i + 1;
      EXPECT_GE(box.x1, 225) << "line " << i + 1;
      EXPECT_LE(box.x2, 483) << "line " << i + 1;
      EXPECT_GE(box.y1, row) << "line " << i + 1;
      EXPECT_LT(box.y2, row + 11) << "line " << i + 1;
    }
    const std::string_view first = HelpLines[0];
    const Box box = DrawAlone(SmallFont, HorizDir, 4, 225, 198, first);
    EXPECT_LE(box.x2 - 225 + 1, 6 * static_cast<int>(first.size()));
  });
}

// Page 1 draws "TEGELWIK.EXE" in yellow at (285, 366) over line 15: "PROGRAMMA " is 60 pixels
// wide, so the caption lands exactly on the word and no grey of it shows.
TEST_F(SmallFontTest, TheYellowCaptionCoversTheWordOfLineFifteen) {
  Run([&] {
    SetTextStyle(SmallFont, HorizDir, 4);
    SetColor(7);
    OutTextXY(225, 366, HelpLines[14]);
    SetColor(14);
    OutTextXY(285, 366, "TEGELWIK.EXE");
    Box caption;
    for (int y = 366; y < 378; ++y) {
      for (int x = 225; x < 484; ++x) {
        if (At(x, y) != 14) continue;
        caption.x1 = std::min(caption.x1, x);
        caption.x2 = std::max(caption.x2, x);
      }
    }
    ASSERT_FALSE(caption.Empty());
    for (int y = 366; y < 378; ++y) {
      for (int x = caption.x1; x <= caption.x2; ++x) EXPECT_NE(At(x, y), 7) << x << "," << y;
    }
  });
}

// Leading spaces are blank room, not trimmed: line 17 starts 28 spaces in.
TEST_F(SmallFontTest, LeadingSpacesAreKept) {
  Run([&] {
    const int bare = DrawAlone(SmallFont, HorizDir, 4, 225, 210, "{ VOORBEELD }").x1;
    const int space = DrawAlone(SmallFont, HorizDir, 4, 225, 210, " {").x1 - bare;
    ASSERT_GT(space, 1);
    const Box line17 = DrawAlone(SmallFont, HorizDir, 4, 225, 210, HelpLines[16]);
    EXPECT_EQ(line17.x1, bare + 28 * space);
  });
}

// Turned text is the same picture turned a quarter counter-clockwise, ending left of x.
TEST_F(SmallFontTest, TurnedTextIsTheSamePictureTurned) {
  Run([&] {
    auto offsets = [](bool turned) {
      std::set<std::pair<int, int>> points;
      for (int y = 0; y < ScreenHeight; ++y) {
        for (int x = 0; x < ScreenWidth; ++x) {
          if (Lit(x, y)) points.insert(turned ? std::pair{-y, x} : std::pair{x, y});
        }
      }
      std::set<std::pair<int, int>> shifted;
      const int minU = std::min_element(points.begin(), points.end())->first;
      int minV = INT_MAX;
      for (const auto& p : points) minV = std::min(minV, p.second);
      for (const auto& [u, v] : points) shifted.insert({u - minU, v - minV});
      return shifted;
    };
    DrawAlone(SmallFont, HorizDir, 4, 100, 100, "KgW{");
    const auto flat = offsets(false);
    const Box box = DrawAlone(SmallFont, VertDir, 4, 300, 200, "KgW{");
    EXPECT_EQ(offsets(true), flat);
    EXPECT_LE(box.x2, 299);
    EXPECT_GE(box.x1, 300 - 11);
  });
}

}  // namespace
