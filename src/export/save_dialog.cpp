// SPDX-License-Identifier: MIT
#include "export/save_dialog.h"

#include <cstdint>
#include <string>

#include "export/bitmap_writer.h"
#include "export/image_block_writer.h"
#include "platform/crt.h"
#include "platform/graph/graph.h"
#include "platform/runtime.h"
#include "toolkit/drawing.h"
#include "toolkit/mouse.h"
#include "toolkit/program_state.h"

namespace {

// The last four characters of the name are its extension and the rest its base name; a name
// of four characters or fewer leaves no base name.
struct SplitName {
  std::string baseName;
  std::string extension;
};

// "A.ICO" has five characters, so start is 1 and it splits into "A" and ".ICO"; ".ICO" alone gives
// start 0 and an empty base name.
SplitName SplitSelectedName(const std::string& name) {
  const std::size_t start = name.size() > 4 ? name.size() - 4 : 0;
  return SplitName{name.substr(0, start), name.substr(start, 4)};
}

// Tests the state left by the last MouseRead. The bounds are exclusive, so y must be 296 to 314,
// which keeps a hit inside the drawn edges of the 290 to 320 button row.
bool Hit(int x1, int x2) {
  return MouseState.left && x1 < MouseState.x && MouseState.x < x2 && 295 < MouseState.y &&
         MouseState.y < 315;
}

void OpenDialog() {
  DrawRaisedButton(180, 280, 350, 360, "", 5, 0);
  DrawSunkenButton(190, 330, 332, 350, "", 5, 0);
  FillBox(196, 336, 326, 344, 8);
  SetTextStyle(SmallFont, HorizDir, 4);
  SetColor(0);
  OutTextXY(197, 320, "0   25   50   75   100%");
  SetColor(8);
  // The scale is drawn again one pixel lower, so colour 8 covers the black strokes wherever the
  // two overlap.
  OutTextXY(197, 321, "0   25   50   75   100%");
  SetTextStyle(DefaultFont, HorizDir, 0);
  DrawRaisedButton(190, 290, 240, 320, "BMP", 5, 7);
  DrawRaisedButton(240, 290, 290, 320, "EXIT", 5, 7);
  DrawRaisedButton(290, 290, 340, 320, "64P", 5, 7);
  MouseLimitX(190, 340);
  MouseLimitY(290, 350);
}

}  // namespace

// Returns without drawing unless the selected name has a base name and ends in exactly ".ICO"; the
// comparison is case-sensitive. After BMP or 64P the dialog stays open for another choice, and
// only EXIT leaves the loop.
void SaveDialog() {
  const SplitName name = SplitSelectedName(SelectedName);
  if (name.baseName.empty()) return;
  if (name.extension != ".ICO") return;

  // The screen under the dialog must be captured before OpenDialog paints over it; EXIT puts the
  // same rectangle back.
  HeapBlock saved = GetMem(ImageSize(180, 280, 350, 360));
  GetImage(180, 280, 350, 360, saved.data(), saved.size());
  OpenDialog();

  for (;;) {
    MouseShow();
    MouseRead();
    if (Hit(195, 235)) {
      // The pointer is hidden before the button is redrawn; the next pass of the loop shows it
      // again.
      MouseHide();
      DrawSunkenButton(190, 290, 240, 320, "BMP", 5, 8);
      Delay(500);
      WriteBitmap(name.baseName);
      DrawRaisedButton(190, 290, 240, 320, "BMP", 5, 7);
    }
    if (Hit(245, 285)) {
      MouseHide();
      DrawSunkenButton(240, 290, 290, 320, "EXIT", 5, 8);
      Delay(500);
      DrawRaisedButton(240, 290, 290, 320, "EXIT", 5, 7);
      Delay(500);
      PutImage(180, 280, saved.data(), saved.size(), NormalPut);
      // The block is released only after PutImage has read it.
      FreeMem(saved);
      return;
    }
    if (Hit(295, 335)) {
      MouseHide();
      DrawSunkenButton(290, 290, 340, 320, "64P", 5, 8);
      Delay(500);
      WriteImageBlock(name.baseName);
      DrawRaisedButton(290, 290, 340, 320, "64P", 5, 7);
    }
  }
}
