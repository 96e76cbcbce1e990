// SPDX-License-Identifier: MIT
#include "icons/icon_loader.h"

#include <cstdint>

#include "icons/icon_drawing.h"
#include "icons/icon_reader.h"
#include "platform/crt.h"
#include "platform/graph/graph.h"
#include "toolkit/drawing.h"
#include "toolkit/program_state.h"

namespace {

void DrawFrameAndLabels() {
  FillBox(168, 132, 353, 257, 0);
  SetColor(7);
  Rectangle(180, 146, 215, 181);
  SetTextStyle(SmallFont, HorizDir, 6);
  SetColor(2);
  OutTextXY(230, 145, SelectedName);
  SetColor(10);
  OutTextXY(231, 145, SelectedName);
  SetTextStyle(SmallFont, HorizDir, 4);
  SetColor(5);
  OutTextXY(178, 185, "ORGINAL");
}

// Each source pixel sends a ray to its 2 x 2 block, shown briefly and XORed away again.
void DoublingSweep() {
  SetWriteMode(XORPut);
  for (int y = 148; y <= 179; ++y) {
    for (int x = 182; x <= 213; ++x) {
      const int tx = 276 + 2 * (x - 182);
      const int ty = 182 + 2 * (y - 148);
      const int c = GetPixel(x, y);
      SetColor(c);
      Line(tx, ty, x, y);
      Delay(2);
      Line(tx, ty, x, y);
      FillBox(tx, ty, tx + 1, ty + 1, c);
    }
  }
}

}  // namespace

int LoadIcon() {
  // An entry that is no readable file (a folder named like an icon, a file gone since it was
  // listed) loads nothing: the screen stays as it was, and there is no icon to save.
  IconPicture picture;
  if (const int code = ReadIconPicture(SelectedName, picture)) {
    SelectedName.clear();
    return code;
  }
  DrawFrameAndLabels();
  DrawIconBottomUp(182, 179, picture);
  SetColor(7);
  Rectangle(273, 179, 342, 248);
  DoublingSweep();
  SetWriteMode(CopyPut);
  SetTextStyle(DefaultFont, HorizDir, 0);
  return 0;
}
