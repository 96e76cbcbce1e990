// SPDX-License-Identifier: MIT
#include "toolkit/drawing.h"

#include <array>
#include <string>

#include "platform/graph/graph.h"
#include "platform/video_bios.h"

namespace {

// Byte i is screen row y with y mod 8 = i; bit 7 is the leftmost column. Numbered 1 to 17.
constexpr std::array<FillPatternType, 17> FillPatterns{{
    {0x00, 0xFB, 0xFB, 0xFB, 0x00, 0xDF, 0xDF, 0xDF},
    {0x00, 0x10, 0x28, 0x44, 0x28, 0x10, 0x00, 0x00},
    {0xCC, 0x33, 0xCC, 0x33, 0xCC, 0x33, 0xCC, 0x33},
    {0xAA, 0x55, 0xAA, 0x55, 0xAA, 0x55, 0xAA, 0x55},
    {0x94, 0x84, 0x48, 0x30, 0x00, 0xC1, 0x22, 0x14},
    {0xCC, 0xCC, 0xCC, 0xCC, 0xCC, 0xCC, 0xCC, 0xCC},
    {0x01, 0x82, 0x44, 0x28, 0x10, 0x20, 0x40, 0x80},
    {0x00, 0x3C, 0x42, 0x42, 0x42, 0x42, 0x3C, 0x00},
    {0x00, 0x7E, 0x7E, 0x7E, 0x7E, 0x7E, 0x7E, 0x00},
    {0x81, 0x42, 0x24, 0x18, 0x18, 0x24, 0x42, 0x81},
    {0x00, 0xEC, 0x2A, 0x2A, 0x2A, 0xAA, 0xEC, 0x00},
    {0x00, 0x08, 0x18, 0x3F, 0x3F, 0x18, 0x08, 0x00},
    {0x00, 0x00, 0x7E, 0x42, 0x7E, 0x42, 0x7E, 0x42},
    {0x80, 0x7F, 0x41, 0x41, 0x41, 0x41, 0x41, 0x7F},
    {0x00, 0x5D, 0x3E, 0x6B, 0x7F, 0x63, 0x36, 0x5D},
    {0x00, 0x00, 0x04, 0x08, 0x90, 0xA0, 0xC0, 0xF0},
    {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF},
}};

// The one register record for the video BIOS call.
VideoRegisters VideoRegs;

// Half of an integer, taken to the nearest integer with halves away from zero.
int HalfRounded(int twice) {
  // Integer division cuts towards zero, so one is added away from zero first: 5 gives 3, -5 gives
  // -3, and 4 stays 2.
  return twice >= 0 ? (twice + 1) / 2 : (twice - 1) / 2;
}

// One line per row with both end rows included; nothing is drawn when y2 lies above y1.
void DrawButtonBody(std::int16_t x1, std::int16_t y1, std::int16_t x2, std::int16_t y2,
                    std::uint8_t colour) {
  SetColor(colour);
  for (int i = y1; i <= y2; ++i) Line(x1, i, x2, i);
}

// The edge runs 5 pixels inside the body, so the body has to be drawn first or it would paint over
// it.
void DrawTopAndRight(std::int16_t x1, std::int16_t y1, std::int16_t x2, std::int16_t y2,
                     std::uint8_t colour) {
  SetColor(colour);
  Line(x1 + 5, y1 + 5, x2 - 5, y1 + 5);
  Line(x2 - 5, y1 + 5, x2 - 5, y2 - 5);
}

// Shares its top left and bottom right corner pixels with DrawTopAndRight; whichever is called
// second decides their colour.
void DrawLeftAndBottom(std::int16_t x1, std::int16_t y1, std::int16_t x2, std::int16_t y2,
                       std::uint8_t colour) {
  SetColor(colour);
  Line(x1 + 5, y1 + 5, x1 + 5, y2 - 5);
  Line(x1 + 5, y2 - 5, x2 - 5, y2 - 5);
}

// The label is centred as if every character were 8 x 8; offset moves it right and down.
void DrawLabel(std::int16_t x1, std::int16_t y1, std::int16_t x2, std::int16_t y2,
               std::string_view label, std::uint8_t labelColour, int offset) {
  const int n = static_cast<int>(label.size());
  // x1 = 100, x2 = 199 and "LOAD" give 299 - 32 = 267, halved to 134: the text covers 134 to 165,
  // with 34 pixels free on either side.
  const int rx = HalfRounded(x1 + x2 - 8 * n);
  const int ry = HalfRounded(y1 + y2 - 8);
  SetColor(labelColour);
  // An empty label still leaves labelColour as the current drawing colour.
  if (!label.empty()) OutTextXY(rx + offset, ry + offset, label);
}

// Colours are bytes; the graphics unit uses only their low four bits.
std::uint8_t Light(std::uint8_t colour) {
  // Colour 1 becomes 9. From 8 upwards the sum wraps within the four bits used: 9 becomes 17,
  // which draws as 1 again.
  return static_cast<std::uint8_t>(colour + 8);
}

}  // namespace

// The light colour on the top and right and colour 0 on the left and bottom make the button stand
// out.
void DrawRaisedButton(std::int16_t x1, std::int16_t y1, std::int16_t x2, std::int16_t y2,
                      std::string_view label, std::uint8_t colour, std::uint8_t labelColour) {
  DrawButtonBody(x1, y1, x2, y2, colour);
  DrawTopAndRight(x1, y1, x2, y2, Light(colour));
  DrawLeftAndBottom(x1, y1, x2, y2, 0);
  DrawLabel(x1, y1, x2, y2, label, labelColour, 1);
}

// The same body with the two edge colours exchanged. The label sits one pixel further right and
// down than on the raised button, so redrawing one as the other looks like a press.
void DrawSunkenButton(std::int16_t x1, std::int16_t y1, std::int16_t x2, std::int16_t y2,
                      std::string_view label, std::uint8_t colour, std::uint8_t labelColour) {
  DrawButtonBody(x1, y1, x2, y2, colour);
  DrawTopAndRight(x1, y1, x2, y2, 0);
  DrawLeftAndBottom(x1, y1, x2, y2, Light(colour));
  DrawLabel(x1, y1, x2, y2, label, labelColour, 2);
}

// Leaves the solid fill in this colour as the current fill style.
void FillBox(std::int16_t x1, std::int16_t y1, std::int16_t x2, std::int16_t y2,
             std::uint8_t colour) {
  SetFillStyle(SolidFill, colour);
  Bar(x1, y1, x2, y2);
}

// Fills outwards from (x, y) up to the border colour, so the area must be closed by that colour or
// the fill runs out of it.
void PatternFill(std::int16_t x, std::int16_t y, std::uint8_t pattern, std::uint8_t colour,
                 std::uint8_t border) {
  // Numbers outside 1 to 16 select pattern 17, which has every bit set, and the index below stays
  // within 0 to 16.
  if (pattern == 0 || pattern > 16) pattern = 17;
  SetFillPattern(FillPatterns[pattern - 1], colour);
  SetFillStyle(UserFill, colour);
  FloodFill(x, y, border);
  // The fill style is shared by later drawing, so the pattern is not left selected.
  SetFillStyle(EmptyFill, 0);
}

// Each character is drawn twice, colour2 over colour1 and one pixel right and down. step is the
// full advance and does not follow size: from x = 10 with step 9, "AB" starts at 10 and 19, its
// second layer at 11 and 20.
void ShadowText(std::int16_t x, std::int16_t y, std::string_view text, std::uint8_t colour1,
                std::uint8_t colour2, std::uint8_t step, std::uint8_t size) {
  SetTextStyle(DefaultFont, HorizDir, size);
  int cx = x;
  for (const char c : text) {
    const std::string one(1, c);
    SetColor(colour1);
    OutTextXY(cx, y, one);
    SetColor(colour2);
    OutTextXY(cx + 1, y + 1, one);
    cx += step;
  }
  // Puts size 0 back whatever size was set before the call, so a caller with another size must set
  // it again.
  SetTextStyle(DefaultFont, HorizDir, 0);
}

// Differs from VideoRefreshOn in AL alone. The inputs are loaded afresh because both calls share
// VideoRegs.
void VideoRefreshOff() {
  VideoRegs.AH = 0x12;
  VideoRegs.BL = 0x36;
  VideoRegs.AL = 1;
  VideoInterrupt(VideoRegs);
}

// The counterpart of VideoRefreshOff; a caller that switches refresh off needs this call on each
// way out.
void VideoRefreshOn() {
  VideoRegs.AH = 0x12;
  VideoRegs.BL = 0x36;
  VideoRegs.AL = 0;
  VideoInterrupt(VideoRegs);
}
