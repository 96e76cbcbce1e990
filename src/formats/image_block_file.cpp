// SPDX-License-Identifier: MIT
#include "formats/image_block_file.h"

ImageBlockBytes EncodeImageBlock(const EnlargedPicture& picture) {
  ImageBlockBytes bytes{};
  bytes[0] = EnlargedPicture::Side - 1;
  bytes[2] = EnlargedPicture::Side - 1;
  std::size_t at = 4;
  for (int row = 0; row < EnlargedPicture::Side; ++row) {
    for (int bit = 3; bit >= 0; --bit) {
      for (int k = 0; k < EnlargedPicture::Side / 8; ++k) {
        std::uint8_t byte = 0;
        for (int i = 0; i < 8; ++i) {
          if ((picture.At(8 * k + i, row) >> bit & 1) != 0) byte |= 0x80 >> i;
        }
        bytes[at] = byte;
        ++at;
      }
    }
  }
  return bytes;
}
