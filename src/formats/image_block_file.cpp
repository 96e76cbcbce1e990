// SPDX-License-Identifier: MIT
#include "formats/image_block_file.h"

#include "formats/image_block_layout.h"

// Builds the saved block for a picture: it starts zeroed, so writing 63 into bytes 0 and 2
// completes both size words, and PackPlaneRows fills the rows after them.
ImageBlockBytes EncodeImageBlock(const EnlargedPicture& picture) {
  ImageBlockBytes bytes{};
  bytes[0] = EnlargedPicture::Side - 1;
  bytes[2] = EnlargedPicture::Side - 1;
  constexpr std::size_t RowBytes = 4 * PlaneRowBytes(EnlargedPicture::Side);
  for (std::size_t row = 0; row < EnlargedPicture::Side; ++row) {
    PackPlaneRows(&picture.pixels[row * EnlargedPicture::Side], EnlargedPicture::Side,
                  &bytes[4 + RowBytes * row]);
  }
  return bytes;
}
