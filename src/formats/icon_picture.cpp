// SPDX-License-Identifier: MIT
#include "formats/icon_picture.h"

// Turns, mirrors and doubles an icon, each time into a new picture, so the source stays whole
// while it is read. Rotated moves (5, 2) to (29, 5), and Mirrored moves it to (26, 2).
IconPicture Rotated(const IconPicture& picture) {
  IconPicture turned;
  for (int v = 0; v < IconPicture::Side; ++v) {
    for (int u = 0; u < IconPicture::Side; ++u) turned.Set(31 - v, u, picture.At(u, v));
  }
  return turned;
}

IconPicture Mirrored(const IconPicture& picture) {
  IconPicture mirrored;
  for (int v = 0; v < IconPicture::Side; ++v) {
    for (int u = 0; u < IconPicture::Side; ++u) mirrored.Set(31 - u, v, picture.At(u, v));
  }
  return mirrored;
}

EnlargedPicture Doubled(const IconPicture& picture) {
  EnlargedPicture doubled;
  for (int row = 0; row < EnlargedPicture::Side; ++row) {
    for (int column = 0; column < EnlargedPicture::Side; ++column) {
      // Integer halving repeats each source pixel: columns 4 and 5 of rows 2 and 3 all read (2,
      // 1).
      doubled.Set(column, row, picture.At(column / 2, row / 2));
    }
  }
  return doubled;
}
