// SPDX-License-Identifier: MIT
#include "formats/bitmap_file.h"

#include <algorithm>

// Lays out a saved bitmap in memory: 118 header bytes, then 64 rows of 32 bytes, which fill the
// array exactly. Neighbours coloured 3 and 12 become 16 x 3 + 12 = 60.
BitmapBytes EncodeBitmap(const EnlargedPicture& picture) {
  BitmapBytes bytes{};
  std::copy(BitmapHeader.begin(), BitmapHeader.end(), bytes.begin());
  std::size_t at = BitmapHeaderSize;
  for (int row = EnlargedPicture::Side - 1; row >= 0; --row) {
    for (int column = 0; column < EnlargedPicture::Side; column += 2) {
      bytes[at] =
          static_cast<std::uint8_t>(16 * picture.At(column, row) + picture.At(column + 1, row));
      ++at;
    }
  }
  return bytes;
}
