// SPDX-License-Identifier: MIT
#include "export/enlarged_area.h"

#include <cstdint>

#include "platform/graph/graph.h"

// Copies the screen's pixels into a picture counted from 0, so screen (276, 182) becomes (0, 0).
EnlargedPicture ReadEnlargedArea() {
  EnlargedPicture picture;
  for (int y = 182; y <= 245; ++y) {
    for (int x = 276; x <= 339; ++x) {
      picture.Set(x - 276, y - 182, static_cast<std::uint8_t>(GetPixel(x, y)));
    }
  }
  return picture;
}
