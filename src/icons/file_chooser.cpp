// SPDX-License-Identifier: MIT
#include "icons/file_chooser.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

#include "icons/directory_listing.h"
#include "platform/crt.h"
#include "platform/dos/dos.h"
#include "platform/graph/graph.h"
#include "platform/runtime.h"
#include "platform/screen_rect.h"
#include "toolkit/banner_font.h"
#include "toolkit/drawing.h"
#include "toolkit/mouse.h"
#include "toolkit/program_state.h"

int ListTop = 0;

namespace {

constexpr auto ChooserBanner = BannerTitle("BESTAND LADEN");
static_assert(ChooserBanner.size() == 13);

constexpr int WindowRows = 18;

// The hit rectangles of the window rows; neighbours share their boundary line.
constexpr std::array<ScreenRect, WindowRows> ChooserRows = [] {
  std::array<ScreenRect, WindowRows> rows{};
  for (int r = 1; r <= WindowRows; ++r) {
    const int y1 = 149 + 13 * (r - 1);
    rows[r - 1] = {154, y1, 263, y1 + 13};
  }
  return rows;
}();
static_assert(ChooserRows[0].y1 == 149 && ChooserRows[0].y2 == 162);
static_assert(ChooserRows[17].y1 == 370 && ChooserRows[17].y2 == 383);

constexpr std::string_view ExitLabel = "NAAR HOOFDMENU";
static_assert(ExitLabel.size() == 14);

// A DOS name, in capitals, that ends in ".ICO" (the icons show in their own colour).
bool DosNameEndsInIco(const std::string& name) {
  return name.size() >= 4 && name.compare(name.size() - 4, 4, ".ICO") == 0;
}

// The arrows keep every shown slot inside the table; any other ListTop reads blank rows there.
std::string SlotName(int slot) {
  return slot >= 1 && static_cast<std::size_t>(slot) < NameTable.size()
             ? NameTable[static_cast<std::size_t>(slot)]
             : std::string();
}

void DrawWindow() {
  for (int r = 1; r <= WindowRows; ++r) {
    const std::string name = SlotName(ListTop + r);
    const int y = 153 + 13 * (r - 1);
    FillBox(160, y, 260, y + 7, 0);
    SetColor(DosNameEndsInIco(name) ? 13 : 3);
    OutTextXY(160, y, name);
  }
}

// Up to four digits start at x 255 and end inside the strip; a longer count of a big folder
// moves left to end there too, as it would otherwise run past the dialog's edge, where closing
// the dialog would not wipe it.
void DrawCount() {
  const std::string count = std::to_string(NameCount - 1);
  constexpr int StripEnd = 288;
  constexpr int GlyphWidth = 8;
  const int x = std::min(255, StripEnd - GlyphWidth * static_cast<int>(count.size()));
  SetColor(1);
  OutTextXY(x, 128, count);
}

void Edges(int a, int b, int c, int d, int topRight, int leftBottom) {
  SetColor(topRight);
  Line(a, b, c, b);
  Line(c, b, c, d);
  SetColor(leftBottom);
  Line(a, b, a, d);
  Line(a, d, c, d);
}
void PressedLook(int a, int b, int c, int d) {
  Edges(a, b, c, d, 0, 12);
}
void ReleasedLook(int a, int b, int c, int d) {
  Edges(a, b, c, d, 12, 0);
}

// A name is tried as a directory unless its fourth character from the end is "."; of those
// only ".." is tried. Shorter names are judged by their first character.
bool TriedAsDirectory(const std::string& name) {
  if (name.empty()) return true;
  const std::size_t position = name.size() >= 4 ? name.size() - 4 : 0;
  if (name[position] != '.') return true;
  return name == "..";
}

// Returns whether the directory was read again.
bool Select(int r) {
  const ScreenRect& row = ChooserRows[r - 1];
  SetColor(7);
  Rectangle(156, row.y1, 261, row.y2);
  Delay(100);
  SetColor(0);
  Rectangle(156, row.y1, 261, row.y2);

  SelectedName = SlotName(ListTop + r).substr(0, MaxNameLength);
  FillBox(152, 124, 288, 138, 8);
  SetColor(7);
  OutTextXY(160, 128, SelectedName);

  if (!TriedAsDirectory(SelectedName)) return false;
  if (TryChDir(SelectedName) != 0) return false;
  ListExtension = std::string("*");
  ListDirectory();
  DrawCount();
  DrawWindow();
  return true;
}

bool Inside(int x, int y, int x1, int y1, int x2, int y2) {
  return x1 < x && x < x2 && y1 < y && y < y2;
}

void Open() {
  DrawRaisedButton(140, 80, 300, 400, "", 4, 0);
  DrawSunkenButton(146, 140, 270, 394, "", 4, 0);
  SetColor(0);
  Line(145, 115, 295, 115);
  SetColor(12);
  Line(145, 116, 295, 116);
  FillBox(154, 147, 263, 386, 0);
  DrawSunkenButton(146, 118, 294, 144, "", 4, 0);
  FillBox(152, 124, 288, 138, 8);
  SetTextStyle(DefaultFont, VertDir, 0);
  DrawRaisedButton(266, 140, 294, 180, "", 4, 0);
  DrawRaisedButton(266, 354, 294, 394, "", 4, 0);
  SetColor(10);
  OutTextXY(285, 150, "<");
  OutTextXY(285, 155, "<");
  OutTextXY(285, 160, "<");
  OutTextXY(285, 365, ">");
  OutTextXY(285, 370, ">");
  OutTextXY(285, 375, ">");
  DrawRaisedButton(266, 176, 294, 358, "", 4, 0);
  for (int i = 1; i <= 14; ++i) {
    ShadowText(276, 180 + 11 * i, ExitLabel.substr(i - 1, 1), 0, 12, 0, 1);
  }
  for (int i = 1; i <= 13; ++i) {
    DrawBannerGlyph(150 + 10 * (i - 1), 90, ChooserBanner[i - 1], 11, 2);
    DrawBannerGlyph(151 + 10 * (i - 1), 91, ChooserBanner[i - 1], 1, 2);
  }
  MouseLimitX(158, 285);
  MouseLimitY(148, 383);
  MouseMoveTo(200, 240);
  // A string, not the bare literal: g++ 12 warns wrongly (-Wrestrict) on assigning that.
  ListExtension = std::string("*");
  ListDirectory();
  DrawCount();
  DrawWindow();
}

}  // namespace

void ChooseFile() {
  HeapBlock saved = GetMem(ImageSize(140, 80, 300, 400));
  GetImage(140, 80, 300, 400, saved.data(), saved.size());
  Open();

  for (;;) {
    MouseShow();
    MouseRead();
    const int x = MouseState.x;
    const int y = MouseState.y;
    const bool left = MouseState.left;

    if (left && x < 260) {
      MouseHide();
      SelectedName.clear();
      bool relisted = false;
      for (int r = 1; r <= WindowRows; ++r) {
        const ScreenRect& row = ChooserRows[r - 1];
        if (Inside(x, y, row.x1, row.y1, row.x2, row.y2)) relisted = Select(r) || relisted;
      }
      if (relisted) continue;
    }
    if (left && Inside(x, y, 271, 145, 289, 175) && ListTop > 0) {
      MouseHide();
      PressedLook(271, 145, 289, 175);
      ListTop = ListTop - 1;
      DrawWindow();
      ReleasedLook(271, 145, 289, 175);
    }
    if (left && Inside(x, y, 271, 181, 289, 353)) {
      MouseHide();
      PressedLook(271, 181, 289, 353);
      Delay(500);
      ReleasedLook(271, 181, 289, 353);
      PutImage(140, 80, saved.data(), saved.size(), NormalPut);
      FreeMem(saved);
      return;
    }
    if (left && Inside(x, y, 271, 359, 289, 389) && ListTop < NameCount - 19) {
      MouseHide();
      PressedLook(271, 359, 289, 389);
      ListTop = ListTop + 1;
      DrawWindow();
      ReleasedLook(271, 359, 289, 389);
    }
  }
}
