// SPDX-License-Identifier: MIT
#include "help/info_pages.h"

#include <cstdint>

#include "help/help_lines.h"
#include "platform/crt.h"
#include "platform/graph/graph.h"
#include "platform/runtime.h"
#include "toolkit/banner_font.h"
#include "toolkit/drawing.h"
#include "toolkit/mouse.h"

namespace {

// Runs the information dialog as a loop of its own over the current screen. ShowInfo saves the
// pixels beneath, draws the frame and page one, then polls the mouse until EXIT is hit and puts
// the pixels back. PASCAL replaces the text with page two, and nothing leads back to page one
// except opening the dialog again.
constexpr auto InfoBanner = BannerTitle("INFORMATIE");
static_assert(InfoBanner.size() == 10);

// Tests the state left by the last MouseRead; the strict bounds accept x 216..259 and y 164..178,
// just inside the drawn button.
bool ExitHit() {
  return MouseState.left && 215 < MouseState.x && MouseState.x < 260 && 163 < MouseState.y &&
         MouseState.y < 179;
}

bool PascalHit() {
  return MouseState.left && 425 < MouseState.x && MouseState.x < 485 && 163 < MouseState.y &&
         MouseState.y < 179;
}

void OpenDialog() {
  DrawRaisedButton(200, 150, 500, 400, "", 5, 0);
  DrawSunkenButton(210, 190, 490, 390, "", 5, 0);
  SetColor(0);
  Line(206, 185, 495, 185);
  SetColor(13);
  Line(206, 186, 495, 186);
  FillBox(218, 197, 483, 382, 0);
  DrawRaisedButton(210, 158, 265, 184, "EXIT", 5, 11);
  DrawRaisedButton(420, 158, 490, 184, "PASCAL", 5, 11);
  for (int i = 1; i <= 10; ++i) {
    const int x = 290 + 10 * (i - 1);
    DrawBannerGlyph(static_cast<std::int16_t>(x), 166, InfoBanner[i - 1], 15, 1);
    DrawBannerGlyph(static_cast<std::int16_t>(x + 1), 167, InfoBanner[i - 1], 7, 1);
  }
}

void ShowPageOne() {
  int y = 198;
  for (int line = 1; line <= 15; ++line) {
    SetTextStyle(SmallFont, HorizDir, 4);
    SetColor(7);
    OutTextXY(225, y, HelpLines[line - 1]);
    y = y + 12;
  }
  // The program's name in line 15 stands out in yellow.
  SetColor(14);
  // Drawn over the finished line: y is 198 + 14 * 12 = 366, and x skips the ten characters of
  // "PROGRAMMA ", 60 pixels from 225.
  OutTextXY(285, 366, "TEGELWIK.EXE");
  SetTextStyle(DefaultFont, HorizDir, 0);
}

void ShowPageTwo() {
  // The pointer stays hidden while the page is drawn; the loop in ShowInfo shows it again.
  MouseHide();
  DrawSunkenButton(420, 158, 490, 184, "PASCAL", 5, 3);
  Delay(500);
  FillBox(218, 197, 483, 382, 0);
  SetTextStyle(SmallFont, HorizDir, 4);
  int y = 198;
  for (int line = 16; line <= 30; ++line) {
    SetColor(7);
    if (line > 20) SetColor(2);
    OutTextXY(225, y, HelpLines[line - 1]);
    y = y + 12;
  }
  SetTextStyle(DefaultFont, HorizDir, 0);
  DrawRaisedButton(420, 158, 490, 184, "PASCAL", 5, 11);
}

}  // namespace

void ShowInfo() {
  HeapBlock saved = GetMem(ImageSize(200, 150, 500, 400));
  // Must come before OpenDialog, which draws over this same rectangle.
  GetImage(200, 150, 500, 400, saved.data(), saved.size());
  OpenDialog();
  ShowPageOne();
  MouseLimitX(210, 490);
  MouseLimitY(160, 390);

  for (;;) {
    MouseShow();
    MouseRead();
    if (ExitHit()) {
      MouseHide();
      DrawSunkenButton(210, 158, 265, 184, "EXIT", 5, 3);
      Delay(500);
      DrawRaisedButton(210, 158, 265, 184, "EXIT", 5, 11);
      PutImage(200, 150, saved.data(), saved.size(), NormalPut);
      FreeMem(saved);
      return;
    }
    // A button still held after the redraw counts as another hit and draws page two again.
    if (PascalHit()) ShowPageTwo();
  }
}
