// SPDX-License-Identifier: MIT
#include "formats/image_block_file.h"

ImageBlockBytes EncodeImageBlock(const EnlargedPicture& picture) {
  ImageBlockBytes bytes{};
  bytes[0] = EnlargedPicture::Side - 1;
  bytes[2] = EnlargedPicture::Side - 1;
  constexpr std::size_t PlaneRow = EnlargedPicture::Side / 8;
  for (int row = 0; row < EnlargedPicture::Side; ++row) {
    // Row r, colour bit p starts at 4 + 4 x 8 x r + (3 - p) x 8.
    const std::size_t rowStart = 4 + 4 * PlaneRow * static_cast<std::size_t>(row);
    for (int column = 0; column < EnlargedPicture::Side; ++column) {
      const std::uint8_t colour = picture.At(column, row);
      const std::size_t k = static_cast<std::size_t>(column / 8);
      const auto pixelBit = static_cast<std::uint8_t>(0x80 >> (column % 8));
      for (int bit = 3; bit >= 0; --bit) {
        if ((colour >> bit & 1) != 0) {
          bytes[rowStart + static_cast<std::size_t>(3 - bit) * PlaneRow + k] |= pixelBit;
        }
      }
    }
  }
  return bytes;
}
