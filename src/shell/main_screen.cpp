// SPDX-License-Identifier: MIT
#include "shell/main_screen.h"

#include <cstdint>
#include <string_view>

#include "platform/dos/dos.h"
#include "platform/graph/graph.h"
#include "platform/random.h"
#include "platform/runtime.h"
#include "toolkit/banner_font.h"
#include "toolkit/drawing.h"

namespace {

constexpr auto TitleGlyphs = BannerTitle("KORVANTIS V1.0");
static_assert(TitleGlyphs.size() == 14);

// One line under the screen, in SmallFont size 2; it has to end before the panel's edge. The
// pixel put at (300, 285) after it lands in the gap after "2X", on the panel's own grey.
constexpr std::string_view Caption = "2X VERGROTER";

// One-character texts of the default font: a small centred dot and the lower half block.
constexpr std::string_view SmallDot = "\xF9";
constexpr std::string_view LampChar = "\xDC";

// A logo file is one image block read whole into one block of memory.
constexpr std::int32_t LargestLogo = 65535;
constexpr std::int32_t LogoHeaderBytes = 4;

void FilledCircle(int x, int y, int radius, int colour) {
  SetColor(colour);
  Circle(x, y, radius);
  SetFillStyle(SolidFill, colour);
  FloodFill(x, y, colour);
}

void DrawStars(int colour) {
  for (int i = 0; i < 250; ++i) {
    const int x = Random(638);
    const int y = Random(478);
    PutPixel(x, y, colour);
  }
}

// The bytes an image block needs for the size its own header gives.
std::int64_t BlockSizeFromHeader(const HeapBlock& block) {
  const std::uint8_t* b = block.data();
  const std::int64_t width = (b[0] | (b[1] << 8)) + 1;
  const std::int64_t height = (b[2] | (b[3] << 8)) + 1;
  return 4 * ((width + 7) / 8) * height + 6;
}

}  // namespace

// The optional logo. A missing file is skipped quietly, and so is one that can't be a whole
// image block: too short for a header, shorter than its header asks for, or too big for one
// block of memory. A file that opens but can't be read stops the program.
void DrawLogo() {
  ByteFile logo;
  logo.Assign("korvanti.99p");
  logo.Reset(1);
  if (IOResult() != 0) return;
  const std::int32_t fileSize = logo.FileSize();
  CheckIO();
  if (fileSize < LogoHeaderBytes || fileSize > LargestLogo) {
    logo.Close();
    CheckIO();
    return;
  }
  const auto size = static_cast<std::uint16_t>(fileSize);
  HeapBlock block = GetMem(size);
  logo.BlockRead(block.data(), size);
  CheckIO();
  logo.Close();
  CheckIO();
  if (BlockSizeFromHeader(block) > fileSize) {
    FreeMem(block);
    return;
  }
  PutImage(370, 330, block.data(), block.size(), NormalPut);
  FreeMem(block);
}

void DrawOrnament(int x, int y) {
  FilledCircle(x, y, 7, 8);
  FillBox(x - 10, y - 2, x + 10, y + 2, 8);
  FillBox(x - 15, y - 1, x + 15, y + 1, 8);
  Line(x - 18, y, x + 18, y);
  FillBox(x - 2, y - 10, x + 2, y + 10, 8);
  FillBox(x - 1, y - 15, x + 1, y + 15, 8);
  Line(x, y - 18, x, y + 18);
  FilledCircle(x, y, 5, 7);
  FillBox(x - 7, y - 1, x + 7, y + 1, 7);
  Line(x - 13, y, x + 13, y);
  FillBox(x - 1, y - 7, x + 1, y + 7, 7);
  Line(x, y - 13, x, y + 13);
  FilledCircle(x, y, 3, 15);
  Line(x - 11, y, x + 11, y);
  Line(x, y - 11, x, y + 11);
  FilledCircle(x, y, 2, 14);
}

void DrawMainScreen() {
  VideoRefreshOff();
  SetPalette(6, 0);

  // The hidden disc for the attract prompt, invisible while colour 6 shows black.
  SetColor(6);
  Circle(300, 400, 20);
  SetFillStyle(SolidFill, 6);
  FloodFill(300, 400, 6);

  Randomize();
  DrawStars(8);
  DrawStars(7);
  DrawStars(15);
  SetColor(15);
  for (int i = 0; i < 30; ++i) {
    const int x = Random(638);
    const int y = Random(478);
    OutTextXY(x, y, ".");
  }

  DrawOrnament(550, 280);
  DrawOrnament(100, 380);
  DrawOrnament(450, 60);

  FillBox(60, 301, 390, 310, 8);
  DrawRaisedButton(50, 50, 400, 300, "", 7, 0);
  SetColor(0);
  Line(56, 90, 395, 90);
  SetColor(15);
  Line(55, 91, 395, 91);

  DrawSunkenButton(70, 110, 380, 280, "", 7, 0);
  FillBox(78, 117, 373, 272, 0);
  PatternFill(79, 271, 3, 8, 7);

  DrawRaisedButton(230, 60, 280, 86, "EXIT", 7, 13);
  DrawRaisedButton(285, 60, 335, 86, "OFF", 7, 13);
  DrawRaisedButton(340, 60, 390, 86, "ON", 7, 13);
  PutPixel(50, 50, 0);
  PutPixel(400, 50, 0);
  PutPixel(50, 300, 0);
  PutPixel(400, 300, 0);

  int x = 70;
  for (const std::uint8_t glyph : TitleGlyphs) {
    DrawBannerGlyph(static_cast<std::int16_t>(x), 68, glyph, 12, 1);
    DrawBannerGlyph(static_cast<std::int16_t>(x + 1), 69, glyph, 4, 1);
    x += 10;
  }

  FillBox(205, 100, 245, 107, 8);
  FillBox(215, 102, 235, 105, 14);
  SetColor(0);
  OutTextXY(206, 100, SmallDot);
  OutTextXY(237, 100, SmallDot);

  // The power lamp, switched off, in its frame.
  OutTextXY(80, 280, LampChar);
  SetColor(1);
  Rectangle(79, 283, 88, 288);

  SetColor(0);
  SetTextStyle(SmallFont, HorizDir, 2);
  OutTextXY(290, 282, Caption);
  PutPixel(300, 285, 7);
  SetTextStyle(DefaultFont, HorizDir, 0);

  DrawLogo();
  VideoRefreshOn();
}
