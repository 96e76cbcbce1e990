// SPDX-License-Identifier: MIT
#include "shell/farewell.h"

#include "platform/graph/graph.h"
#include "shell/startup.h"
#include "toolkit/drawing.h"
#include "toolkit/mouse.h"

namespace {

// One step of a sweep: the beam flashes from its ornament to the pixel and the hidden text
// under it takes its new colours.
void BeamStep(int x, int y, int originX, int originY, int beamColour, int newColourFor1,
              int newColourFor9) {
  const int c = GetPixel(x, y);
  SetColor(beamColour);
  Line(originX, originY, x, y);
  Line(originX, originY, x, y);
  if (c == 1) PutPixel(x, y, newColourFor1);
  if (c == 9) PutPixel(x, y, newColourFor9);
}

}  // namespace

void Farewell() {
  SetWriteMode(XORPut);
  SetPalette(1, 56);
  SetPalette(9, 56);

  ShadowText(127, 150, "DIT WAS EEN", 9, 1, 18, 2);
  ShadowText(108, 180, "PROGRAMMA VAN", 9, 1, 18, 2);
  ShadowText(118, 210, "KORVANTIS BV", 9, 1, 18, 2);

  for (int y = 150; y <= 165; ++y) {
    for (int x = 127; x <= 322; ++x) BeamStep(x, y, 100, 380, 2, 2, 10);
  }
  for (int x = 108; x <= 340; ++x) {
    for (int y = 180; y <= 195; ++y) BeamStep(x, y, 550, 280, 4, 4, 12);
  }
  for (int x = 340; x >= 118; --x) {
    for (int y = 210; y <= 225; ++y) BeamStep(x, y, 450, 60, 5, 5, 13);
  }

  ShadowText(85, 260, "DRUK OP RECHTERMUISKNOP", 0, 7, 9, 1);
  do {
    MouseRead();
  } while (!MouseState.right);
  Shutdown();
}
