// SPDX-License-Identifier: MIT
// A test card of every primitive and mode of the graphics unit, paced as the program is, held to
// the frames and times it was recorded with: lines of every slope in both write modes, far off
// and cut at every edge; rectangles and circles; every fill style and pattern, bars and flood
// fills; image blocks in every put mode, at and past the edges; both fonts at every size and in
// both directions, cut at the edges; single pixels and the palette.
#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "harness/frame_digests.h"
#include "harness/harness.h"
#include "platform/graph/graph.h"
#include "platform/machine.h"

namespace {

// The further put modes the unit takes, beside NormalPut and XORPut: OrPut, AndPut, NotPut.
constexpr int PutModes[] = {NormalPut, XORPut, 2, 3, 4};

void DrawLineFans() {
  // From two centres to every point of a ring: each slope, each octant, in copy then in XOR.
  for (const int mode : {CopyPut, XORPut}) {
    SetWriteMode(mode);
    const int cx = mode == CopyPut ? 80 : 110;
    for (int i = 0; i < 48; ++i) {
      const int dx = (i % 12) * 6 - 33;
      const int dy = (i / 12) * 20 - 33;
      SetColor(1 + i % 15);
      Line(cx, 80, cx + dx, 80 + dy);
      Line(cx + dy, 80 - dx, cx, 80);
    }
  }
  // The same line twice under XOR leaves nothing; once more leaves it.
  SetColor(14);
  for (int k = 0; k < 3; ++k) Line(10, 150, 190, 170);
  SetWriteMode(CopyPut);
}

void DrawLinesAtTheEdges() {
  SetColor(10);
  // Cut at each edge, at shallow and steep slopes, from either end.
  Line(-40, 5, 60, 25);
  Line(600, 30, 700, 10);
  Line(620, 470, 660, 400);
  Line(5, -30, 25, 60);
  Line(630, 500, 600, 440);
  Line(300, -5, 320, 485);
  Line(-3, 479, 700, 479);
  Line(0, -2, 0, 100);
  // Far off screen: only the part that shows is walked.
  Line(INT_MIN, INT_MIN, INT_MAX, INT_MAX);
  Line(-100000, 240, 100000, 250);
  Line(320, -100000, 330, 100000);
  Line(INT_MAX, 0, INT_MAX, 479);
  SetWriteMode(XORPut);
  SetColor(5);
  Line(-100000, 100000, 100000, -100000);
  Line(639, 0, 639, 479);
  Line(200, 200, 200, 200);  // a point
  SetWriteMode(7);           // not a mode: XOR stays
  Line(190, 200, 210, 200);
  SetWriteMode(CopyPut);
}

void DrawOutlines() {
  SetColor(12);
  Rectangle(220, 10, 300, 60);
  Rectangle(310, 60, 230, 20);  // corners in the other order
  Rectangle(240, 40, 240, 40);  // a point
  Rectangle(250, 30, 250, 50);  // one column
  Rectangle(-10, 470, 50, 490);
  SetWriteMode(XORPut);
  SetColor(9);
  Rectangle(225, 15, 295, 55);
  Rectangle(260, 25, 280, 45);
  Rectangle(260, 25, 280, 45);
  SetWriteMode(CopyPut);
  SetColor(11);
  for (const int r : {0, 1, 2, 5, 12, 30}) Circle(350, 40, r);
  Circle(350, 40, -4);
  Circle(0, 0, 25);
  Circle(639, 479, 40);
  Circle(320, 240, 100000);
  SetColor(3 + 16);  // only the low four bits count
  Circle(630, 100, 20);
}

void DrawFills() {
  constexpr FillPatternType Patterns[] = {
      {0xAA, 0x55, 0xAA, 0x55, 0xAA, 0x55, 0xAA, 0x55},
      {0x80, 0x40, 0x20, 0x10, 0x08, 0x04, 0x02, 0x01},
      {0xFF, 0x81, 0x81, 0x81, 0x81, 0x81, 0x81, 0xFF},
  };
  SetFillStyle(SolidFill, 13);
  Bar(400, 10, 440, 50);
  SetFillStyle(EmptyFill, 13);
  Bar(410, 20, 430, 40);
  SetFillStyle(5, 4);  // not a style: solid 13 stays
  Bar(445, 10, 450, 50);
  for (int i = 0; i < 3; ++i) {
    SetFillPattern(Patterns[i], 9 + i);
    Bar(455 + 30 * i, 10, 481 + 30 * i, 50);
  }
  SetFillStyle(UserFill, 6);  // the last pattern, in another colour
  Bar(560, 10, 540, 50);      // corners in the other order
  SetFillStyle(SolidFill, 2 + 32);
  Bar(630, -10, 700, 8);
  Bar(-20, 300, 3, 310);
  Bar(700, 700, 800, 800);  // wholly off screen
  Bar(INT_MIN, INT_MIN, INT_MIN, INT_MIN);

  // Flood fills: inside a circle cut by a rectangle, with a pattern inside a frame, one that
  // reaches the screen's edges, and seeds that fill nothing.
  SetColor(14);
  Circle(450, 110, 40);
  Rectangle(420, 80, 480, 140);
  SetFillStyle(SolidFill, 1);
  FloodFill(450, 110, 14);
  SetFillStyle(SolidFill, 4);
  FloodFill(450, 72, 14);
  SetColor(7);
  Rectangle(500, 60, 600, 140);
  SetFillPattern(Patterns[1], 3);
  FloodFill(550, 100, 7);
  SetFillPattern(Patterns[0], 7);  // painting in the border colour does not stop it
  FloodFill(505, 65, 7);
  SetColor(15);
  Line(560, 150, 639, 150);
  Line(560, 150, 560, 479);
  SetFillStyle(SolidFill, 8);
  FloodFill(600, 300, 15);
  FloodFill(560, 200, 15);  // on the border
  FloodFill(-1, 5, 15);     // off screen
  FloodFill(5, 500, 15);
}

std::vector<std::uint8_t> Capture(int x1, int y1, int x2, int y2) {
  std::vector<std::uint8_t> block(ImageSize(x1, y1, x2, y2), 0xA5);
  GetImage(x1, y1, x2, y2, block.data(), block.size());
  return block;
}

void DrawImageBlocks() {
  const std::vector<std::uint8_t> fan = Capture(50, 50, 140, 110);
  const std::vector<std::uint8_t> odd = Capture(459, 19, 449, 9);    // W = 11, corners reversed
  const std::vector<std::uint8_t> edge = Capture(-10, -10, 29, 29);  // partly off screen
  for (int i = 0; i < 5; ++i) {
    SetFillPattern({0xF0, 0xF0, 0xF0, 0xF0, 0x0F, 0x0F, 0x0F, 0x0F}, 9 + i);
    Bar(10 + 60 * i, 330, 60 + 60 * i, 370);
    PutImage(15 + 60 * i, 320, fan.data(), fan.size(), PutModes[i]);
    PutImage(20 + 60 * i, 375, odd.data(), odd.size(), PutModes[i]);
  }
  PutImage(320, 320, fan.data(), fan.size(), 5);   // not a mode
  PutImage(320, 320, fan.data(), fan.size(), -1);  // not a mode
  // At the right edge exactly, one past it, left of and above the screen, below the bottom.
  PutImage(639 - 90, 250, fan.data(), fan.size(), NormalPut);
  PutImage(640 - 90, 180, fan.data(), fan.size(), NormalPut);
  PutImage(-1, 200, fan.data(), fan.size(), NormalPut);
  PutImage(100, -1, fan.data(), fan.size(), NormalPut);
  PutImage(380, 440, fan.data(), fan.size(), XORPut);
  PutImage(480, 479, edge.data(), edge.size(), NormalPut);
  PutImage(470, 400, edge.data(), edge.size(), XORPut);
  // A buffer shorter than its header asks for draws nothing; a short capture keeps to its size.
  PutImage(200, 200, fan.data(), fan.size() - 3, NormalPut);
  std::vector<std::uint8_t> shortBlock(40, 0);
  GetImage(0, 0, 90, 60, shortBlock.data(), shortBlock.size());
  PutImage(200, 200, shortBlock.data(), shortBlock.size(), NormalPut);
}

std::string Codes(int first, int last) {
  std::string text;
  for (int code = first; code <= last; ++code) text += static_cast<char>(code);
  return text;
}

void DrawText() {
  SetColor(15);
  for (int size = 0; size <= 3; ++size) {
    SetTextStyle(DefaultFont, HorizDir, size);
    OutTextXY(10, 180 + 12 * size, Codes(32 + 24 * size, 60 + 24 * size));
  }
  SetTextStyle(DefaultFont, HorizDir, 1);
  OutTextXY(10, 232, "\xDC\x01\xF9\x80\xFE");
  OutTextXY(-12, 244, "CUT LEFT");
  OutTextXY(600, 244, "CUT RIGHT");
  OutTextXY(200, -4, "CUT TOP");
  OutTextXY(300, 475, "CUT BOTTOM");
  SetTextStyle(DefaultFont, HorizDir, 12);  // larger than the largest: the largest
  SetColor(6);
  OutTextXY(400, 150, "W");
  SetColor(13);
  for (int size = 1; size <= 3; ++size) {
    SetTextStyle(DefaultFont, VertDir, size);
    OutTextXY(170 + 24 * size, 320, "VERT");
  }
  SetTextStyle(DefaultFont, VertDir, 1);
  OutTextXY(4, 40, "EDGE");
  OutTextXY(250, 20, "OVER THE TOP");
  SetTextStyle(7, HorizDir, 1);  // no such font: the default stays
  SetColor(12);
  OutTextXY(10, 256, "STILL 8 X 8");
  for (const int size : {0, 2, 3, 4, 6, 10}) {
    SetTextStyle(SmallFont, HorizDir, size);
    OutTextXY(10, 266 + 3 * size, Codes(33, 90));
  }
  SetTextStyle(SmallFont, HorizDir, 4);
  SetColor(7);
  OutTextXY(-5, 300, Codes(91, 126) + "\x01\x7F");
  OutTextXY(560, 300, "CUT AT THE RIGHT EDGE");
  for (const int size : {2, 4, 6}) {
    SetTextStyle(SmallFont, VertDir, size);
    OutTextXY(620 - 8 * size, 420, "UPWARDS");
  }
  SetTextStyle(SmallFont, VertDir, 4);
  OutTextXY(10, 10, "PAST THE TOP OF THE SCREEN");
  SetTextStyle(DefaultFont, HorizDir, 0);
}

void DrawPixelsAndPalette() {
  for (int i = 0; i < 64; ++i) PutPixel(560 + i % 16, 160 + i / 16, i);
  PutPixel(-1, 0, 15);
  PutPixel(640, 0, 15);
  PutPixel(0, 480, 15);
  PutPixel(639, 479, 15);
  PutPixel(0, 0, GetPixel(600, 300) + 1);
  SetPalette(6, 20);
  SetPalette(1, 9);
  SetPalette(17, 57);  // register 1 again, only the low four bits count
}

class TestCard : public harness::MachineTest {};

TEST_F(TestCard, EveryFrameAsRecorded) {
  harness::FrameRecorder frames(host);
  ASSERT_FALSE(Run([] {
    DrawLineFans();
    DrawLinesAtTheEdges();
    DrawOutlines();
    DrawFills();
    DrawImageBlocks();
    DrawText();
    DrawPixelsAndPalette();
  }));
  frames.Finish(Screen(), host.NowMs());
  harness::SaveScreenshot(Screen(), "test_card_frames");
  harness::ExpectRecordedFrames(frames, std::filesystem::path(KORVANTIS_SOURCE_DIR) /
                                            "tests/platform/graph/test_card_frames.txt");
}

}  // namespace
