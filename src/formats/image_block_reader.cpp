// SPDX-License-Identifier: MIT
#include "formats/image_block_reader.h"

#include <array>

#include "formats/image_block_file.h"

namespace {

// Turns the bytes of a saved block back into a picture, or into a refusal in words. The size words
// in the first four bytes are judged before the exact length, so a well-formed block of another
// size gets a different message from a file that is no block at all. Only when both fit are the
// planes put together, pixel by pixel. A failed read is reported as its own outcome, apart from
// refusals.
SavedPictureRead Refused(std::string why) {
  SavedPictureRead read;
  read.words = std::move(why);
  return read;
}

std::string Bytes(std::uint64_t size) {
  return std::to_string(size) + (size == 1 ? " byte" : " bytes");
}

}  // namespace

SavedPictureRead ReadImageBlockFile(ByteSource& file) {
  const std::uint64_t size = file.Size();
  std::array<std::uint8_t, 4> head{};
  if (size < head.size()) return Refused(Bytes(size) + ": not an image block");
  if (!file.Read(0, head)) return {SavedPictureRead::Outcome::ReadFailed, {}, {}};
  // The words hold the size less one, so 63 gives 64, and 65535 gives 65536 without wrapping.
  const std::uint64_t width = (head[0] | head[1] << 8) + 1;
  const std::uint64_t height = (head[2] | head[3] << 8) + 1;
  if (width != EnlargedPicture::Side || height != EnlargedPicture::Side) {
    // A block of another size says so by its length: header, plane rows and the spare bytes.
    const std::uint64_t blockSize = 4 * ((width + 7) / 8) * height + 6;
    if (blockSize == size) {
      return Refused("an image block of " + std::to_string(width) + " × " + std::to_string(height) +
                     " pixels, not 64 × 64");
    }
    return Refused(Bytes(size) + ": not an image block");
  }
  if (size < ImageBlockFileSize) {
    return Refused("a 64 × 64 image block cut short: " + Bytes(size) + " of 2054");
  }
  if (size > ImageBlockFileSize) {
    return Refused(Bytes(size) + ", not the 2054 of a 64 × 64 image block");
  }
  ImageBlockBytes bytes{};
  // Read again from offset 0, header included, so the row offsets below start at 4.
  if (!file.Read(0, bytes)) return {SavedPictureRead::Outcome::ReadFailed, {}, {}};

  SavedPictureRead read;
  read.outcome = SavedPictureRead::Outcome::Picture;
  constexpr int PlaneRow = EnlargedPicture::Side / 8;
  for (int row = 0; row < EnlargedPicture::Side; ++row) {
    const std::size_t rowStart = 4 + static_cast<std::size_t>(4 * PlaneRow * row);
    for (int column = 0; column < EnlargedPicture::Side; ++column) {
      std::uint8_t colour = 0;
      // Plane rows run from colour bit 3 down to bit 0; the leftmost pixel is in bit 7.
      for (int p = 0; p < 4; ++p) {
        // For column 10 of row 1, plane p = 0 is byte 36 + 0 + 1 = 37, and bit 7 - 2 = 5 of it
        // becomes colour bit 3.
        const std::uint8_t byte = bytes[rowStart + static_cast<std::size_t>(p * PlaneRow) +
                                        static_cast<std::size_t>(column / 8)];
        const int bit = (byte >> (7 - column % 8)) & 1;
        colour = static_cast<std::uint8_t>(colour | bit << (3 - p));
      }
      read.picture.Set(column, row, colour);
    }
  }
  return read;
}
