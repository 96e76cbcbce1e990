// SPDX-License-Identifier: MIT
#include "icons/icon_drawing.h"

#include "platform/graph/graph.h"

// Takes the picture's rows from last to first while y climbs the screen from bottom.
void DrawIconBottomUp(int left, int bottom, const IconPicture& picture) {
  int x = left;
  int y = bottom;
  for (int row = IconPicture::Side - 1; row >= 0; --row) {
    for (int column = 0; column < IconPicture::Side; column += 2) {
      PutPixel(x, y, picture.At(column, row));
      PutPixel(x + 1, y, picture.At(column + 1, row));
      x = x + 2;
      // With left 182, x reaches 214 after 16 pairs and returns to 182, one line higher.
      if (x == left + 32) {
        x = left;
        y = y - 1;
      }
    }
  }
}
