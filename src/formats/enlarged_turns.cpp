// SPDX-License-Identifier: MIT
#include "formats/enlarged_turns.h"

// Turns work on a fresh picture, so no pixel is overwritten before it is read. Rotated moves (5,
// 2) to (61, 5), and Mirrored moves it to (58, 2).
EnlargedPicture Rotated(const EnlargedPicture& picture) {
  constexpr int Last = EnlargedPicture::Side - 1;
  EnlargedPicture turned;
  for (int y = 0; y <= Last; ++y) {
    for (int x = 0; x <= Last; ++x) turned.Set(Last - y, x, picture.At(x, y));
  }
  return turned;
}

EnlargedPicture Mirrored(const EnlargedPicture& picture) {
  constexpr int Last = EnlargedPicture::Side - 1;
  EnlargedPicture mirrored;
  for (int y = 0; y <= Last; ++y) {
    for (int x = 0; x <= Last; ++x) mirrored.Set(Last - x, y, picture.At(x, y));
  }
  return mirrored;
}
