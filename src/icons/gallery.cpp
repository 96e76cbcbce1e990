// SPDX-License-Identifier: MIT
#include "icons/gallery.h"

#include <cstdint>
#include <string>
#include <string_view>

#include "icons/directory_listing.h"
#include "icons/icon_drawing.h"
#include "icons/icon_reader.h"
#include "platform/crt.h"
#include "platform/graph/graph.h"
#include "platform/runtime.h"
#include "toolkit/banner_font.h"
#include "toolkit/drawing.h"
#include "toolkit/mouse.h"

namespace {

constexpr auto GalleryBanner = BannerTitle("ICONEN OVERZICHT");
static_assert(GalleryBanner.size() == 16);

constexpr int Columns = 8;
constexpr int Rows = 4;

// Where the next thumbnail of the page goes.
struct GridPosition {
  int column = 0;
  int row = 0;
};

int CellX(int column) {
  return 126 + 45 * column;
}
int RowOffset(int row) {
  return 50 * row;
}

bool NextHit() {
  return MouseState.left && 390 < MouseState.x && MouseState.x < 430 && 163 < MouseState.y &&
         MouseState.y < 178;
}

bool ExitHit() {
  return MouseState.left && 445 < MouseState.x && MouseState.x < 485 && 163 < MouseState.y &&
         MouseState.y < 178;
}

void OpenDialog() {
  DrawRaisedButton(100, 150, 500, 420, "", 2, 0);
  DrawSunkenButton(110, 190, 490, 410, "", 2, 0);
  SetColor(0);
  Line(106, 185, 495, 185);
  SetColor(10);
  Line(106, 186, 495, 186);
  FillBox(118, 197, 483, 402, 0);
  for (int i = 1; i <= 16; ++i) {
    const int x = 120 + 10 * (i - 1);
    DrawBannerGlyph(static_cast<std::int16_t>(x), 165, GalleryBanner[i - 1], 9, 1);
    DrawBannerGlyph(static_cast<std::int16_t>(x + 1), 166, GalleryBanner[i - 1], 1, 1);
  }
  DrawRaisedButton(385, 158, 435, 183, "", 2, 12);
  DrawRaisedButton(440, 158, 490, 183, "EXIT", 2, 12);
  MouseLimitX(380, 490);
  MouseLimitY(160, 180);
}

// The icon is drawn from its base line up, as a classic icon file holds it: bottom row first,
// two pixels at a time. A listed entry that cannot be read (a folder named like an icon, a
// file gone since the listing) keeps its frame and label and stays black inside.
void DrawThumbnail(const std::string& name, int cellX, int base) {
  SetColor(8);
  Rectangle(cellX - 2, base - 33, cellX + 33, base + 2);
  IconPicture picture;
  if (ReadIconPicture(name, picture) == 0) DrawIconBottomUp(cellX, base, picture);
  SetTextStyle(SmallFont, HorizDir, 2);
  SetColor(7);
  if (name.size() >= 4 && name.compare(name.size() - 4, 4, ".ICO") == 0) {
    OutTextXY(cellX, base + 3, std::string_view(name).substr(0, name.size() - 4));
  }
  SetTextStyle(DefaultFont, HorizDir, 0);
}

void CloseDialog(HeapBlock& saved) {
  MouseHide();
  DrawSunkenButton(440, 158, 490, 183, "EXIT", 2, 4);
  Delay(500);
  DrawRaisedButton(440, 158, 490, 183, "EXIT", 2, 12);
  Delay(500);
  PutImage(100, 150, saved.data(), saved.size(), NormalPut);
  FreeMem(saved);
}

// The wait after a full page. Returns false when "EXIT" closed the dialog.
bool PageFullWait(GridPosition& position, HeapBlock& saved) {
  DrawRaisedButton(385, 158, 435, 183, "NEXT", 2, 14);
  bool nextFlag = false;
  while (!nextFlag) {
    MouseShow();
    MouseRead();
    if (NextHit()) {
      MouseHide();
      DrawSunkenButton(385, 158, 435, 183, "NEXT", 2, 7);
      Delay(500);
      position = GridPosition{};
      FillBox(118, 197, 483, 402, 0);
      DrawRaisedButton(385, 158, 435, 183, "NEXT", 2, 14);
      nextFlag = true;
    }
    if (ExitHit()) {
      CloseDialog(saved);
      return false;
    }
  }
  return true;
}

}  // namespace

void ShowGallery() {
  HeapBlock saved = GetMem(ImageSize(100, 150, 500, 420));
  GetImage(100, 150, 500, 420, saved.data(), saved.size());
  OpenDialog();
  ListExtension = "ICO";
  ListDirectory();

  GridPosition position;
  for (int i = 1; i <= NameCount - 1; ++i) {
    const int base = 235 + RowOffset(position.row);
    DrawThumbnail(NameTable[i], CellX(position.column), base);
    position.column = position.column + 1;
    if (position.column == Columns) {
      position.column = 0;
      position.row = position.row + 1;
    }
    if (position.row == Rows && !PageFullWait(position, saved)) return;
  }

  DrawRaisedButton(385, 158, 435, 183, "", 2, 12);
  for (;;) {
    MouseShow();
    MouseRead();
    if (ExitHit()) {
      CloseDialog(saved);
      return;
    }
  }
}
