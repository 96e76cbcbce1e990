// SPDX-License-Identifier: MIT
#include "toolkit/drawing.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>
#include <string>
#include <string_view>

#include "harness/harness.h"
#include "hosts/headless/headless_host.h"
#include "platform/crt.h"
#include "platform/graph/graph.h"
#include "platform/graph/graph_state.h"
#include "platform/machine.h"

namespace {

using harness::MachineTest;

// Checks the toolkit's drawing calls by their pixels. A test draws inside Run, then compares
// single pixels or whole frames with values worked out by hand or with a reference picture made
// from simpler calls. DrawButton lets one table cover both button looks. Several tests also read
// the graphics state afterwards, because the fill and text settings a call leaves behind affect
// whatever its caller draws next. Tests that draw more than one scene black the screen in between,
// so nothing of the earlier scene can satisfy a later check.
enum class Look { Raised, Sunken };

void DrawButton(Look look, std::int16_t x1, std::int16_t y1, std::int16_t x2, std::int16_t y2,
                std::string_view label, std::uint8_t colour, std::uint8_t labelColour) {
  if (look == Look::Raised) {
    DrawRaisedButton(x1, y1, x2, y2, label, colour, labelColour);
  } else {
    DrawSunkenButton(x1, y1, x2, y2, label, colour, labelColour);
  }
}

struct LabelCase {
  const char* name;
  Look look;
  std::int16_t x1, y1, x2, y2;
  const char* label;
  int textX, textY;  // where the label's first cell must start
  // GoogleTest finds this overload through the argument's type and prints the case name instead of
  // the struct's raw bytes.
  friend void PrintTo(const LabelCase& c, std::ostream* os) { *os << c.name; }
};

// The expected start is the rounded centre plus 1 for a raised button and plus 2 for a sunken one,
// with 8 pixels per character. For LOAD between x 90 and 150, (90 + 150 - 32) / 2 = 104, so raised
// starts at 105 and sunken at 106. With x2 = 151 the centre is 104.5, which rounds to 105 and
// gives 106.
constexpr LabelCase LabelCases[] = {
    {"load raised", Look::Raised, 90, 130, 150, 160, "LOAD", 105, 142},
    {"load sunken", Look::Sunken, 90, 130, 150, 160, "LOAD", 106, 143},
    {"odd width rounds up", Look::Raised, 90, 130, 151, 160, "LOAD", 106, 142},
    {"odd height rounds up", Look::Raised, 90, 130, 150, 161, "LOAD", 105, 143},
    {"one character", Look::Raised, 90, 156, 122, 186, "R", 103, 168},
    {"wider than the button", Look::Raised, 100, 100, 120, 120, "ABCDEFGH", 79, 107},
    // (0 + 11 - 56) / 2 = -22.5 goes away from zero, to -23.
    {"negative half rounds down", Look::Raised, 0, 10, 11, 30, "ABCDEFG", -22, 17},
    {"negative half sunken", Look::Sunken, 0, 10, 11, 30, "ABCDEFG", -21, 18},
};

class ButtonLabel : public MachineTest, public ::testing::WithParamInterface<LabelCase> {};

// The label must be exactly the text drawn at its place over a button without a label.
TEST_P(ButtonLabel, SitsWhereItsRoundedCentreSays) {
  const LabelCase& c = GetParam();
  Frame expected;
  Frame plain;
  Run([&] {
    // Fixes the font, direction and size for the reference text, which OutTextXY draws with
    // whatever style is current.
    SetTextStyle(DefaultFont, HorizDir, 1);
    DrawButton(c.look, c.x1, c.y1, c.x2, c.y2, "", 1, 12);
    // Taken between body and label, so that the two frames differ by the label's pixels alone.
    plain = machine::Display();
    SetColor(12);
    OutTextXY(c.textX, c.textY, c.label);
    expected = machine::Display();
    // Removes the reference picture; its label would otherwise still be there if the real call
    // drew none.
    FillBox(0, 0, 639, 479, 0);
    DrawButton(c.look, c.x1, c.y1, c.x2, c.y2, c.label, 1, 12);
  });
  // Guards the comparison below: had the reference text left no pixels, a button that lost its
  // label would match it.
  EXPECT_NE(plain.pixels, expected.pixels) << "the label drew nothing";
  EXPECT_EQ(Screen().pixels, expected.pixels) << c.name;
}

INSTANTIATE_TEST_SUITE_P(Drawing, ButtonLabel, ::testing::ValuesIn(LabelCases),
                         [](const auto& info) { return harness::TestName(info.param.name); });

class DrawingTest : public MachineTest {};

TEST_F(DrawingTest, LabelWiderThanTheButtonIsNotClipped) {
  // Eight characters take 64 pixels and start at x 79, so the text covers 79 to 142 while the
  // button ends at 100 and 120. Colour 12 belongs to the label alone, as the body is 1 and the
  // bevel 0 or 9.
  Run([] { DrawRaisedButton(100, 100, 120, 120, "ABCDEFGH", 1, 12); });
  bool leftOfButton = false;
  bool rightOfButton = false;
  for (int y = 100; y <= 120; ++y) {
    for (int x = 70; x < 100; ++x) leftOfButton |= Pixel(x, y) == 12;
    for (int x = 121; x < 150; ++x) rightOfButton |= Pixel(x, y) == 12;
  }
  EXPECT_TRUE(leftOfButton);
  EXPECT_TRUE(rightOfButton);
}

TEST_F(DrawingTest, EmptyLabelDrawsBodyAndBevelOnly) {
  Run([] { DrawSunkenButton(20, 30, 80, 60, "", 1, 12); });
  for (int y = 0; y < ScreenHeight; ++y) {
    for (int x = 0; x < ScreenWidth; ++x) {
      const bool inside = x >= 20 && x <= 80 && y >= 30 && y <= 60;
      // The bevel is a one-pixel frame five pixels inside the edges: 20 + 5 = 25 and 80 - 5 = 75
      // across, 35 and 55 down.
      const bool onBevel = (x == 25 || x == 75) && y >= 35 && y <= 55;
      const bool onBevelRow = (y == 35 || y == 55) && x >= 25 && x <= 75;
      const int colour = Pixel(x, y);
      if (!inside) {
        ASSERT_EQ(colour, 0) << x << "," << y;
      } else if (onBevel || onBevelRow) {
        // Either bevel colour passes here; which side gets which is settled by the corner test
        // below.
        ASSERT_TRUE(colour == 0 || colour == 9) << x << "," << y;
      } else {
        ASSERT_EQ(colour, 1) << x << "," << y;
      }
    }
  }
}

// Corners show the drawing order because two sides share each of them and the later one wins. On a
// raised button top and right are light, left and bottom black, so only the top right corner stays
// light. Sunken swaps the colours.
struct BevelCase {
  Look look;
  std::uint8_t colour;
  int topLeft, topRight, bottomLeft, bottomRight;  // the bevel's four corner pixels
};

// Top and right are drawn before left and bottom; colour + 8 counts modulo 16.
constexpr BevelCase BevelCases[] = {
    {Look::Raised, 7, 0, 15, 0, 0},  {Look::Sunken, 7, 15, 0, 15, 15},
    {Look::Raised, 1, 0, 9, 0, 0},   {Look::Sunken, 1, 9, 0, 9, 9},
    {Look::Raised, 12, 0, 4, 0, 0},  {Look::Sunken, 12, 4, 0, 4, 4},
    {Look::Raised, 255, 0, 7, 0, 0},
};

TEST_F(DrawingTest, BevelCornersFollowTheDrawingOrder) {
  for (const BevelCase& c : BevelCases) {
    Run([&] {
      FillBox(0, 0, 639, 479, 0);
      DrawButton(c.look, 160, 125, 360, 265, "", c.colour, 0);
    });
    SCOPED_TRACE(testing::Message()
                 << "look " << static_cast<int>(c.look) << " colour " << int{c.colour});
    EXPECT_EQ(Pixel(165, 130), c.topLeft);
    EXPECT_EQ(Pixel(355, 130), c.topRight);
    EXPECT_EQ(Pixel(165, 260), c.bottomLeft);
    EXPECT_EQ(Pixel(355, 260), c.bottomRight);
    // The body keeps its colour right up to the edges and just inside the bevel.
    const int face = c.colour & 15;
    EXPECT_EQ(Pixel(160, 125), face);
    EXPECT_EQ(Pixel(360, 265), face);
    EXPECT_EQ(Pixel(164, 129), face);
    EXPECT_EQ(Pixel(166, 131), face);
  }
}

// Both corners belong to the box: 10 to 12 by 20 to 21 is six pixels. The loops go one pixel
// further on each side to catch an overrun.
TEST_F(DrawingTest, FillBoxLeavesSolidFillInItsColour) {
  Run([] { FillBox(10, 20, 12, 21, 5); });
  for (int y = 19; y <= 22; ++y) {
    for (int x = 9; x <= 13; ++x) {
      const bool inside = x >= 10 && x <= 12 && y >= 20 && y <= 21;
      EXPECT_EQ(Pixel(x, y), inside ? 5 : 0) << x << "," << y;
    }
  }
  EXPECT_EQ(graph_internal::State().fillStyle, SolidFill);
  EXPECT_EQ(graph_internal::State().fillColor, 5);
}

TEST_F(DrawingTest, OutOfRangePatternsFillSolid) {
  for (const std::uint8_t pattern : {0, 17, 200}) {
    Run([&] {
      FillBox(0, 0, 639, 479, 0);
      SetColor(7);
      // The outline in colour 7 is the border that stops the fill, whose last argument names the
      // same colour.
      Rectangle(40, 40, 80, 70);
      PatternFill(60, 50, pattern, 3, 7);
    });
    for (int y = 41; y < 70; ++y) {
      for (int x = 41; x < 80; ++x) ASSERT_EQ(Pixel(x, y), 3) << int{pattern};
    }
    // Just left of the outline, still black if the fill did not leak. The state checks after it
    // show that PatternFill, unlike FillBox, leaves an empty fill in colour 0 behind.
    EXPECT_EQ(Pixel(39, 50), 0);
    EXPECT_EQ(graph_internal::State().fillStyle, EmptyFill);
    EXPECT_EQ(graph_internal::State().fillColor, 0);
  }
}

TEST_F(DrawingTest, PatternRowsAndBitsFollowTheScreen) {
  // Pattern 3 is CC 33 repeated; pattern 12's row 3 is 3F.
  Run([] {
    SetColor(7);
    Rectangle(7, 7, 33, 33);
    PatternFill(20, 20, 3, 8, 7);
    Rectangle(47, 7, 73, 33);
    PatternFill(60, 20, 12, 2, 7);
  });
  for (int y = 8; y < 33; ++y) {
    const std::uint8_t row = y % 2 == 0 ? 0xCC : 0x33;
    for (int x = 8; x < 33; ++x) {
      // Patterns are anchored to the screen, not to the box, and bit 7 is the leftmost pixel. In a
      // CC row x = 8 and 9 are lit, 10 and 11 dark; unset bits come out black.
      const bool set = (row >> (7 - x % 8)) & 1;
      ASSERT_EQ(Pixel(x, y), set ? 8 : 0) << x << "," << y;
    }
  }
  // Row 11 of the screen is row 3 of the pattern: 0011 1111.
  for (int x = 48; x < 56; ++x) EXPECT_EQ(Pixel(x, 11), x % 8 >= 2 ? 2 : 0) << x;
}

TEST_F(DrawingTest, EmptyShadowTextOnlyResetsTheTextStyle) {
  Frame before;
  Run([&] {
    DrawRaisedButton(10, 10, 100, 60, "X", 4, 14);
    // Every text setting starts away from its expected end value, so the checks below can tell a
    // reset from a call that did nothing. Colour 3 has to survive, since there is no character to
    // set a colour for.
    SetTextStyle(SmallFont, VertDir, 4);
    SetColor(3);
    before = machine::Display();
    ShadowText(20, 20, "", 1, 2, 9, 2);
  });
  EXPECT_EQ(Screen().pixels, before.pixels);
  const auto& state = graph_internal::State();
  EXPECT_EQ(state.color, 3);
  EXPECT_EQ(state.font, DefaultFont);
  EXPECT_EQ(state.direction, HorizDir);
  EXPECT_EQ(state.charSize, 0);
}

TEST_F(DrawingTest, ShadowTextDrawsEachCharacterThenItsShadow) {
  Frame expected;
  Run([&] {
    SetTextStyle(DefaultFont, HorizDir, 2);
    int x = 30;
    for (const char* c : {"A", "W"}) {
      SetColor(9);
      OutTextXY(x, 40, c);
      // The shadow goes one pixel right and down and is drawn second, so it wins wherever it
      // overlaps its character. Swapping the two would change the picture.
      SetColor(1);
      OutTextXY(x + 1, 41, c);
      x += 18;
    }
    expected = machine::Display();
    FillBox(0, 0, 639, 479, 0);
    // A different style on purpose: ShadowText has to select the default font and size 2 by itself
    // to match.
    SetTextStyle(SmallFont, HorizDir, 4);
    ShadowText(30, 40, "AW", 9, 1, 18, 2);
  });
  EXPECT_EQ(Screen().pixels, expected.pixels);
  EXPECT_EQ(graph_internal::State().charSize, 0);
}

TEST_F(DrawingTest, RefreshOffShowsBlackUntilTheWholeSceneAppearsAtOnce) {
  // Starts at -1, a count the checks reject, so a scene that never ran cannot pass.
  int presentsWhileDrawing = -1;
  int presentsAtTheEnd = -1;
  bool hostShownRefreshOff = false;
  Run([&] {
    VideoRefreshOff();
    // Read after the refresh is switched off, so a present made by that call itself is not
    // counted.
    const int start = host.PresentCount();
    for (int i = 0; i < 20; ++i) FillBox(0, 0, 639, 479, static_cast<std::uint8_t>(i));
    DrawRaisedButton(50, 50, 400, 300, "SCENE", 7, 0);
    presentsWhileDrawing = host.PresentCount() - start;
    Delay(20);  // the host is shown the frame meanwhile, with the refresh off
    hostShownRefreshOff = host.PresentCount() > start && !host.LastFrame().refreshOn;
    // Counted afresh, because the Delay above has already presented frames.
    const int beforeOn = host.PresentCount();
    VideoRefreshOn();
    presentsAtTheEnd = host.PresentCount() - beforeOn;
  });
  EXPECT_EQ(presentsWhileDrawing, 0) << "pacing presented a half-drawn scene";
  EXPECT_TRUE(hostShownRefreshOff);
  EXPECT_EQ(presentsAtTheEnd, 1);
  EXPECT_TRUE(Screen().refreshOn);
  EXPECT_EQ(Pixel(60, 60), 7);
}

}  // namespace
