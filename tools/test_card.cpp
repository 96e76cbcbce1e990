// SPDX-License-Identifier: MIT
// Draws a test card of the graphics unit on a headless machine and writes it as a PNG: all 16
// colours, lines, circles, fills, both fonts at the sizes the program uses, every banner glyph
// in every style, and an image block captured and put back.
//
//   test_card [OUT.png]      (default docs/test_card.png)
#include <cstdint>
#include <iostream>
#include <string>
#include <string_view>
#include <vector>

#include "hosts/headless/headless_host.h"
#include "platform/graph/graph.h"
#include "platform/machine.h"
#include "toolkit/banner_font.h"

namespace {

std::string Printable(int first, int last) {
  std::string text;
  for (int code = first; code <= last; ++code) text += static_cast<char>(code);
  return text;
}

// Colour c, a bar of it and a line of it over a black and a white band.
void DrawColours() {
  constexpr int Labels[16] = {8, 15, 0, 0, 15, 15, 0, 0, 15, 15, 0, 0, 0, 0, 0, 0};
  SetFillStyle(SolidFill, 15);
  Bar(0, 24, 513, 30);
  for (int c = 0; c < 16; ++c) {
    const int x = 2 + 32 * c;
    SetFillStyle(SolidFill, c);
    Bar(x, 2, x + 29, 14);
    SetColor(Labels[c]);
    OutTextXY(x + 3, 5, std::to_string(c));
    SetColor(c);
    Line(x, 30, x + 29, 17);
  }
}

void DrawDefaultFont() {
  SetColor(15);
  SetTextStyle(DefaultFont, HorizDir, 1);
  OutTextXY(2, 36, Printable(32, 79));
  OutTextXY(2, 46, Printable(80, 126));
  // The lamp and indicator characters, and a code without a glyph between them.
  SetColor(14);
  OutTextXY(400, 46, "\xDC\x01\xF9");
  SetColor(11);
  SetTextStyle(DefaultFont, HorizDir, 0);
  OutTextXY(440, 46, "SIZE 0");
  SetTextStyle(DefaultFont, HorizDir, 2);
  SetColor(10);
  OutTextXY(2, 58, "SIZE 2: KORVANTIS 0-9 xyz");
  SetTextStyle(DefaultFont, HorizDir, 3);
  SetColor(12);
  OutTextXY(2, 78, "SIZE 3 Agx{}");
  SetTextStyle(DefaultFont, HorizDir, 0);
}

void DrawSmallFont() {
  SetColor(15);
  SetTextStyle(SmallFont, HorizDir, 2);
  OutTextXY(2, 106, Printable(32, 126));
  SetColor(7);
  SetTextStyle(SmallFont, HorizDir, 4);
  OutTextXY(2, 116, Printable(32, 79));
  OutTextXY(2, 128, Printable(80, 126));
  SetColor(10);
  SetTextStyle(SmallFont, HorizDir, 6);
  OutTextXY(2, 142, Printable(32, 63));
  OutTextXY(2, 162, Printable(64, 95));
  OutTextXY(2, 182, Printable(96, 126));
  // The widest help line between the text area's edges.
  SetColor(4);
  Line(224, 204, 224, 216);
  Line(484, 204, 484, 216);
  SetColor(7);
  SetTextStyle(SmallFont, HorizDir, 4);
  OutTextXY(225, 204, "MET HET PROGRAMMA KORVANTIS KUNNEN WINDOWS");
  SetColor(14);
  OutTextXY(2, 204, "HELP LINE AT 225:");
  SetTextStyle(DefaultFont, HorizDir, 0);
}

// Each glyph twice, as the titles draw them: colour, then shadow one pixel right and down.
void DrawBanner() {
  constexpr int Tops[] = {222, 240, 256, 280};
  constexpr std::uint8_t Colours[][2] = {{12, 4}, {15, 7}, {11, 1}, {9, 1}};
  for (std::uint8_t style = 0; style <= 3; ++style) {
    for (std::uint8_t glyph = 1; glyph <= 50; ++glyph) {
      const auto x = static_cast<std::int16_t>(2 + 10 * (glyph - 1));
      const auto y = static_cast<std::int16_t>(Tops[style]);
      DrawBannerGlyph(x, y, glyph, Colours[style][0], style);
      DrawBannerGlyph(static_cast<std::int16_t>(x + 1), static_cast<std::int16_t>(y + 1), glyph,
                      Colours[style][1], style);
    }
  }
}

void DrawShapes() {
  constexpr int Rings[] = {9, 10, 11, 12, 13, 14};
  for (int i = 0; i < 6; ++i) {
    SetColor(Rings[i]);
    Circle(60, 400, 10 + 9 * i);
  }
  // A flood fill held by a circle and a rectangle that cuts it.
  SetColor(14);
  Circle(180, 400, 45);
  Rectangle(150, 370, 210, 430);
  SetFillStyle(SolidFill, 1);
  FloodFill(180, 400, 14);
  SetFillStyle(SolidFill, 4);
  FloodFill(180, 360, 14);

  constexpr FillPatternType Patterns[] = {
      {0xAA, 0x55, 0xAA, 0x55, 0xAA, 0x55, 0xAA, 0x55},
      {0x80, 0x40, 0x20, 0x10, 0x08, 0x04, 0x02, 0x01},
      {0xFF, 0x80, 0x80, 0x80, 0xFF, 0x08, 0x08, 0x08},
      {0x00, 0x66, 0x66, 0x00, 0x00, 0x66, 0x66, 0x00},
  };
  for (int i = 0; i < 4; ++i) {
    const int x = 240 + 40 * i;
    SetFillPattern(Patterns[i], 10 + i);
    SetFillStyle(UserFill, 10 + i);
    Bar(x, 330, x + 34, 380);
    SetColor(8);
    Rectangle(x - 1, 329, x + 35, 381);
  }
  // A pattern flood fill inside a frame.
  SetColor(7);
  Rectangle(240, 390, 394, 440);
  SetFillPattern(Patterns[1], 3);
  SetFillStyle(UserFill, 3);
  FloodFill(300, 420, 7);
  SetFillStyle(EmptyFill, 0);
  for (int i = 0; i < 8; ++i) {
    SetFillStyle(SolidFill, 8 + i);
    Bar(240 + 20 * i, 448, 256 + 20 * i, 476);
  }
}

// The filled circle, copied to the right through an image block.
void CopyThroughImageBlock() {
  const std::uint16_t size = ImageSize(134, 354, 226, 446);
  std::vector<std::uint8_t> block(size);
  GetImage(134, 354, 226, 446, block.data(), block.size());
  PutImage(420, 354, block.data(), block.size(), NormalPut);
  SetColor(15);
  OutTextXY(420, 450, "PUTIMAGE");
}

void DrawVerticalText() {
  SetColor(13);
  SetTextStyle(DefaultFont, VertDir, 1);
  OutTextXY(560, 330, "VERT1<>");
  SetTextStyle(DefaultFont, VertDir, 2);
  OutTextXY(590, 330, "VERT2");
  SetTextStyle(DefaultFont, VertDir, 3);
  OutTextXY(630, 330, "VT3");
  SetTextStyle(DefaultFont, HorizDir, 0);
}

}  // namespace

int main(int argc, char** argv) {
  const std::string path = argc > 1 ? argv[1] : "docs/test_card.png";
  HeadlessHost host;
  machine::Attach(host);
  machine::SetPacing(false);
  int driver = VGA;
  int mode = VGAHi;
  InitGraph(driver, mode, "");
  DrawColours();
  DrawDefaultFont();
  DrawSmallFont();
  DrawBanner();
  DrawShapes();
  CopyThroughImageBlock();
  DrawVerticalText();
  const bool written = WriteFramePng(machine::Display(), path);
  machine::Detach();
  if (!written) {
    std::cerr << "test_card: cannot write " << path << "\n";
    return 1;
  }
  return 0;
}
