// SPDX-License-Identifier: MIT
#include "shell/control_panel.h"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "export/save_dialog.h"
#include "help/info_pages.h"
#include "icons/file_chooser.h"
#include "icons/gallery.h"
#include "icons/icon_loader.h"
#include "icons/rotate_mirror.h"
#include "platform/crt.h"
#include "platform/graph/graph.h"
#include "platform/mouse_driver.h"
#include "platform/runtime.h"
#include "shell/farewell.h"
#include "shell/open_icon.h"
#include "toolkit/banner_font.h"
#include "toolkit/drawing.h"
#include "toolkit/mouse.h"
#include "toolkit/program_state.h"

bool PowerOn = false;

namespace {

constexpr auto StartBannerGlyphs = BannerTitle("ICONEN VERGROTEN 32X32 - 64X64");
static_assert(StartBannerGlyphs.size() == 30);

// Taken once at start-up, read only by the attract prompt, kept until the program ends.
HeapBlock BannerImage;

struct PathPoint {
  std::int16_t x;
  std::int16_t y;
};

// The banner swings down and up below the desk panel: 25 points out, 23 back.
constexpr std::array<PathPoint, 48> BannerPath = [] {
  constexpr std::array<std::int16_t, 25> outwardY{400, 405, 410, 415, 420, 415, 410, 405, 400,
                                                  395, 390, 385, 380, 375, 370, 365, 370, 375,
                                                  380, 385, 390, 395, 400, 405, 410};
  std::array<PathPoint, 48> path{};
  for (int i = 1; i <= 25; ++i) {
    path[i - 1] = {static_cast<std::int16_t>(100 + 5 * (i - 1)), outwardY[i - 1]};
  }
  // Copies the way out backwards without its two ends: i = 26 takes point 24 (215, 405) and i = 48
  // takes point 2 (105, 405). The step after the last point wraps to point 1, so neither end comes
  // twice in a row.
  for (int i = 26; i <= 48; ++i) path[i - 1] = path[50 - i - 1];  // point i equals point 50 - i
  return path;
}();
static_assert(BannerPath[25].x == 215 && BannerPath[25].y == 405);
static_assert(BannerPath[47].x == 105 && BannerPath[47].y == 405);

// The one-character texts of the default font the console uses.
constexpr std::string_view LampChar = "\xDC";

void LoadAction();
void OnAction();
void OffAction();
void SaveAction();
[[noreturn]] void ExitAction();

struct PanelButton {
  std::string_view label;
  std::int16_t x1, y1, x2, y2;
  bool actsWhenOn;  // the PowerOn value under which the button acts
  std::uint8_t face;
  std::uint8_t pressedLabel;
  std::uint8_t releasedLabel;
  void (*action)();
};

// In the order the buttons are tested.
constexpr std::array<PanelButton, 9> PanelButtons{{
    {"EXIT", 230, 60, 280, 86, false, 7, 5, 13, ExitAction},
    {"ON", 340, 60, 390, 86, false, 7, 5, 13, OnAction},
    {"OFF", 285, 60, 335, 86, true, 7, 5, 13, OffAction},
    {"LOAD", 90, 130, 150, 160, true, 1, 4, 12, LoadAction},
    {"R", 90, 156, 122, 186, true, 1, 4, 12, RotateIcon},
    {"M", 118, 156, 150, 186, true, 1, 4, 12, MirrorIcon},
    {"INFO", 90, 182, 150, 212, true, 1, 4, 12, ShowInfo},
    {"SHOW", 90, 208, 150, 238, true, 1, 4, 12, ShowGallery},
    {"SAVE", 90, 234, 150, 264, true, 1, 4, 12, SaveAction},
}};

void DrawReleased(const PanelButton& b) {
  DrawRaisedButton(b.x1, b.y1, b.x2, b.y2, b.label, b.face, b.releasedLabel);
}

// Six pixels inside the drawn rectangle on every side, left button down.
bool Hit(const PanelButton& b) {
  // The strict comparisons take EXIT (230..280, 60..86) from x 236 to 274 and y 66 to 80. The
  // drawn R and M overlap from x 118 to 122, but R takes 96 to 116 and M 124 to 144, so one click
  // can't press both.
  const int x = MouseState.x;
  const int y = MouseState.y;
  return MouseState.left && b.x1 + 5 < x && x < b.x2 - 5 && b.y1 + 5 < y && y < b.y2 - 5;
}

void ExitAction() {
  // Farewell doesn't return, so ControlPanel never gets to raise this button again; it is done
  // here, and EXIT has to stay at index 0.
  DrawReleased(PanelButtons[0]);
  Farewell();
}

void OnAction() {
  PowerOn = true;
  FillBox(78, 117, 373, 272, 1);
  SetColor(10);
  OutTextXY(80, 280, LampChar);
  DrawRaisedButton(90, 130, 150, 160, "LOAD", 1, 12);
  DrawRaisedButton(90, 156, 122, 186, "R", 1, 12);
  DrawRaisedButton(118, 156, 150, 186, "M", 1, 12);
  DrawRaisedButton(90, 182, 150, 212, "INFO", 1, 12);
  DrawRaisedButton(90, 208, 150, 238, "SHOW", 1, 12);
  DrawRaisedButton(90, 234, 150, 264, "SAVE", 1, 12);
  DrawSunkenButton(160, 125, 360, 265, "", 1, 12);
  FillBox(168, 132, 353, 257, 0);
  // Started with an icon: the first "ON" shows it.
  OpenStartIcon();
}

void OffAction() {
  PowerOn = false;
  FillBox(79, 118, 372, 271, 0);
  PatternFill(79, 271, 3, 8, 7);
  SetColor(0);
  OutTextXY(80, 280, LampChar);
}

// The copy of four characters from position length - 3, a start below 1 counting as 1.
std::string LastFour(const std::string& name) {
  // "ABC.ICO" has 7 characters, so start is 3 and ".ICO" comes back; a name of four or fewer comes
  // back whole.
  const std::size_t start = name.size() > 4 ? name.size() - 4 : 0;
  return name.substr(start, 4);
}

void LoadAction() {
  ChooseFile();
  // The comparison is exact: a name ending in ".ico" loads nothing.
  if (!SelectedName.empty() && LastFour(SelectedName) == ".ICO") LoadIcon();
}

void SaveAction() {
  FillBox(177, 232, 241, 238, 0);
  SaveDialog();
}

void AttractPrompt() {
  ShadowText(85, 260, "DRUK OP RECHTERMUISKNOP", 0, 9, 9, 1);
  std::size_t i = 0;
  do {
    MouseRead();
    const PathPoint point = BannerPath[i];
    // XORing the same image in twice at one point puts the background back, and the loop ends only
    // after the second time, so no banner stays behind. Over the hidden disc of colour 6 the
    // banner's 9 becomes 15 and its 1 becomes 7, which makes the disc show where the banner
    // passes.
    PutImage(point.x, point.y, BannerImage.data(), BannerImage.size(), XORPut);
    Delay(300);
    PutImage(point.x, point.y, BannerImage.data(), BannerImage.size(), XORPut);
    i = (i + 1) % BannerPath.size();
  } while (!MouseState.right);
  // Colour 6 stops showing black here, and the box clears the disc around (300, 400), radius 20.
  SetPalette(6, 20);
  FillBox(280, 380, 320, 420, 0);
  MouseMoveTo(200, 200);
}

}  // namespace

void PrepareBannerImage() {
  // Colours 9 and 1 show black until the banner is drawn, captured and erased, so it stays unseen.
  // The image holds colour numbers, which the palette doesn't alter.
  SetPalette(9, 0);
  SetPalette(1, 0);
  int x = 270;
  for (const std::uint8_t glyph : StartBannerGlyphs) {
    DrawBannerGlyph(static_cast<std::int16_t>(x), 380, glyph, 9, 1);
    DrawBannerGlyph(static_cast<std::int16_t>(x + 1), 381, glyph, 1, 1);
    // The 30 glyphs start at x 270 to 560, their shadows one pixel further, within the captured
    // 270 to 575.
    x += 10;
  }
  const std::uint16_t size = ImageSize(270, 380, 575, 390);
  BannerImage = GetMem(size);
  GetImage(270, 380, 575, 390, BannerImage.data(), BannerImage.size());
  FillBox(270, 380, 575, 390, 0);
  SetPalette(9, 9);
  SetPalette(1, 1);
}

void ReleaseBannerImage() {
  FreeMem(BannerImage);
}

void ControlPanel() {
  AttractPrompt();
  for (;;) {
    MouseLimitX(50, 400);
    MouseLimitY(50, 300);
    do {
      MouseShow();
      // DropAtLastRead answers for the latest read, so it is asked straight after this one; a drop
      // while the console is off is ignored.
      MouseRead();
      // A file dropped on the window while the switched-on console waits.
      if (const auto dropped = mouse_driver::DropAtLastRead(); dropped && PowerOn) {
        MouseHide();
        OpenDroppedIcon(*dropped);
      }
      for (const PanelButton& button : PanelButtons) {
        // PowerOn is read again for each entry, so a switch made by one action already counts for
        // the entries after it.
        if (!Hit(button) || PowerOn != button.actsWhenOn) continue;
        MouseHide();
        DrawSunkenButton(button.x1, button.y1, button.x2, button.y2, button.label, button.face,
                         button.pressedLabel);
        Delay(500);
        button.action();
        DrawReleased(button);
      }
    } while (!MouseState.left);
  }
}
