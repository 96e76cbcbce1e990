// SPDX-License-Identifier: MIT
// Draws the program's logo with the graphics unit on a headless machine and saves it as one
// image block, the form the main screen reads its logo picture in.
//
//   make_logo [OUT_FILE]      (default samples/korvanti.99p)
#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include "hosts/headless/headless_host.h"
#include "platform/graph/graph.h"
#include "platform/machine.h"
#include "platform/runtime.h"
#include "toolkit/banner_font.h"

namespace {

// The logo fills this rectangle; at (370, 330) on the main screen it stays clear of the panel
// and of the screen's right and bottom edges.
constexpr int LogoWidth = 200;
constexpr int LogoHeight = 64;

constexpr auto LogoTitle = BannerTitle("KORVANTIS");

// A little icon of 12 x 12 pixels, one hex digit a colour; it is drawn once at its own size and
// once doubled, as the program does with icons.
constexpr std::array<const char*, 12> EmblemArt{
    "000000E00000",  //
    "00000EEE0000",  //
    "00000ECE0000",  //
    "0000ECCCE000",  //
    "EEEEECFCEEEE",  //
    "0ECCCFFFCCE0",  //
    "00ECCCFCCE00",  //
    "000ECCCCE000",  //
    "00ECCE0ECCE0",  //
    "00ECE000ECE0",  //
    "0ECE00000ECE",  //
    "0EE0000000EE",
};

int ArtColour(int x, int y) {
  const char c = EmblemArt[static_cast<std::size_t>(y)][x];
  return c <= '9' ? c - '0' : c - 'A' + 10;
}

void DrawArt(int left, int top, int scale) {
  for (int y = 0; y < 12; ++y) {
    for (int x = 0; x < 12; ++x) {
      const int colour = ArtColour(x, y);
      if (colour == 0) continue;
      for (int dy = 0; dy < scale; ++dy) {
        for (int dx = 0; dx < scale; ++dx)
          PutPixel(left + scale * x + dx, top + scale * y + dy, colour);
      }
    }
  }
}

// Every second pixel of a line, so the rays read as a light touch.
void DottedLine(int x1, int y1, int x2, int y2, int colour) {
  const int steps = std::max(std::abs(x2 - x1), std::abs(y2 - y1));
  for (int i = 0; i <= steps; i += 2) {
    PutPixel(x1 + (x2 - x1) * i / steps, y1 + (y2 - y1) * i / steps, colour);
  }
}

void Sparkle(int x, int y) {
  SetColor(7);
  Line(x - 6, y, x + 6, y);
  Line(x, y - 6, x, y + 6);
  SetColor(15);
  Line(x - 3, y, x + 3, y);
  Line(x, y - 3, x, y + 3);
  PutPixel(x, y, 14);
}

void DrawLogo() {
  SetColor(8);
  Rectangle(0, 0, LogoWidth - 1, LogoHeight - 1);
  SetColor(3);
  Rectangle(2, 2, LogoWidth - 3, LogoHeight - 3);

  // The emblem: the icon, rays out of its corners, and the icon doubled.
  DrawArt(10, 36, 1);
  DottedLine(10, 36, 28, 14, 8);
  DottedLine(21, 47, 51, 37, 8);
  DrawArt(28, 14, 2);

  int x = 66;
  for (const std::uint8_t glyph : LogoTitle) {
    DrawBannerGlyph(static_cast<std::int16_t>(x), 12, glyph, 14, 1);
    DrawBannerGlyph(static_cast<std::int16_t>(x + 1), 13, glyph, 4, 1);
    x += 10;
  }
  SetColor(11);
  SetTextStyle(DefaultFont, HorizDir, 1);
  OutTextXY(72, 32, "32X32");
  SetColor(7);
  OutTextXY(116, 32, ">");
  SetColor(10);
  OutTextXY(128, 32, "64X64");
  SetColor(8);
  Line(70, 44, 170, 44);

  Sparkle(182, 18);
  Sparkle(172, 52);
}

}  // namespace

int main(int argc, char** argv) {
  const std::string out = argc > 1 ? argv[1] : "samples/korvanti.99p";
  HeadlessHost host;
  machine::Attach(host);
  machine::SetPacing(false);
  runtime::ResetHeap();
  int driver = VGA;
  int mode = VGAHi;
  InitGraph(driver, mode, "");
  DrawLogo();

  const std::uint16_t size = ImageSize(0, 0, LogoWidth - 1, LogoHeight - 1);
  std::vector<std::uint8_t> block(size, 0);
  GetImage(0, 0, LogoWidth - 1, LogoHeight - 1, block.data(), block.size());
  CloseGraph();
  machine::Detach();

  std::ofstream file(out, std::ios::binary | std::ios::trunc);
  file.write(reinterpret_cast<const char*>(block.data()),
             static_cast<std::streamsize>(block.size()));
  if (!file) {
    std::cerr << "make_logo: could not write " << out << '\n';
    return 1;
  }
  std::cout << "wrote " << out << " (" << block.size() << " bytes, " << LogoWidth << " x "
            << LogoHeight << ")\n";
  return 0;
}
