// SPDX-License-Identifier: MIT
#include "formats/bitmap_reader.h"

#include <algorithm>
#include <array>
#include <span>

#include "formats/bitmap_file.h"

namespace {

// Reads a saved bitmap in two steps: the first 118 bytes are checked, and the pixels are read only
// once the headers, colour table and file size all match. ReadBitmapFile runs the checks from the
// most general to the most particular, so the words name the most telling difference.
// ShapeMismatch and ColourMismatch hand back a reason, where empty means a match, and Refused
// wraps that reason. A failed read is kept apart as ReadFailed and carries no words.
SavedPictureRead Refused(std::string why) {
  SavedPictureRead read;
  read.words = std::move(why);
  return read;
}

SavedPictureRead ReadFailed() {
  return {SavedPictureRead::Outcome::ReadFailed, {}, {}};
}

std::string Bytes(std::uint64_t size) {
  return std::to_string(size) + (size == 1 ? " byte" : " bytes");
}

std::uint32_t Le16(std::span<const std::uint8_t> b, std::size_t at) {
  return static_cast<std::uint32_t>(b[at] | b[at + 1] << 8);
}
std::uint32_t Le32(std::span<const std::uint8_t> b, std::size_t at) {
  return Le16(b, at) | Le16(b, at + 2) << 16;
}

// Why the file and info headers (the first 54 bytes) are not the program's; empty when they are.
std::string ShapeMismatch(std::span<const std::uint8_t> head) {
  // Checked first because a header shorter than 40 bytes does not hold the fields read below at
  // these offsets. A longer one does, so its size is refused only after the shape has been looked
  // at.
  const std::uint32_t infoSize = Le32(head, 14);
  if (infoSize < 40) {
    return "a bitmap with a " + std::to_string(infoSize) + "-byte header, not 40";
  }
  const auto width = static_cast<std::int32_t>(Le32(head, 18));
  const auto height = static_cast<std::int32_t>(Le32(head, 22));
  if (width != 64 || (height != 64 && height != -64)) {
    // The height is widened to 64 bits before the sign is changed, since the lowest 32-bit value
    // has no positive counterpart in 32 bits.
    return "a bitmap of " + std::to_string(width) + " × " +
           std::to_string(height < 0 ? -static_cast<std::int64_t>(height) : height) +
           " pixels, not 64 × 64";
  }
  if (height < 0) return "a bitmap stored top row first, not bottom row first";
  if (Le16(head, 26) != 1) return "a bitmap of " + std::to_string(Le16(head, 26)) + " planes";
  if (const std::uint32_t bits = Le16(head, 28); bits != 4) {
    return "a bitmap of " + std::to_string(bits) + " bits per pixel, not 4";
  }
  if (Le32(head, 30) != 0) return "a compressed bitmap";
  if (infoSize != 40) {
    return "a bitmap with a " + std::to_string(infoSize) + "-byte header, not 40";
  }
  // In a 4-bit bitmap 0 colours used means the full 16, so both values pass.
  if (const std::uint32_t used = Le32(head, 46); used != 0 && used != 16) {
    return "a bitmap of " + std::to_string(used) + " colours, not 16";
  }
  if (const std::uint32_t offset = Le32(head, 10); offset != BitmapHeaderSize) {
    return "a bitmap whose pixels start at byte " + std::to_string(offset) + ", not 118";
  }
  return {};
}

// Why the colour table is not the screen's 16 colours; empty when it is.
std::string ColourMismatch(std::span<const std::uint8_t> head) {
  for (std::size_t i = 0; i < 16; ++i) {
    // Blue, green, red; the fourth byte of each entry is unused.
    if (!std::equal(head.begin() + static_cast<std::ptrdiff_t>(54 + 4 * i),
                    head.begin() + static_cast<std::ptrdiff_t>(57 + 4 * i),
                    BitmapHeader.begin() + static_cast<std::ptrdiff_t>(54 + 4 * i))) {
      return "a bitmap with other colours than the screen's 16";
    }
  }
  return {};
}

}  // namespace

SavedPictureRead ReadBitmapFile(ByteSource& file) {
  const std::uint64_t size = file.Size();
  std::array<std::uint8_t, BitmapHeaderSize> head{};
  // A file shorter than the header is read as far as it goes; got then tells the later checks how
  // many bytes of head are real.
  const std::size_t got = static_cast<std::size_t>(std::min<std::uint64_t>(size, BitmapHeaderSize));
  if (!file.Read(0, std::span(head).first(got))) return ReadFailed();
  // The length comes first, so a file of 0 or 1 bytes is refused as not a bitmap.
  if (got < 2 || head[0] != 'B' || head[1] != 'M') return Refused(Bytes(size) + ": not a bitmap");
  // The two headers say the shape; the colour table may still be missing.
  if (got < 54) return Refused("a bitmap cut short: " + Bytes(size));
  // ShapeMismatch reads up to byte 49, which the 54-byte check above covers; a file that ends
  // inside the colour table can still be refused for its shape.
  if (const std::string why = ShapeMismatch(head); !why.empty()) return Refused(why);
  if (got < BitmapHeaderSize) return Refused("a bitmap cut short: " + Bytes(size));
  if (const std::string why = ColourMismatch(head); !why.empty()) return Refused(why);
  // The size is compared last: by now the file is known to be a matching bitmap, so the words can
  // say that it is cut short or too long.
  if (size < BitmapFileSize) {
    return Refused("a 64 × 64 bitmap cut short: " + Bytes(size) + " of 2166");
  }
  if (size > BitmapFileSize) {
    return Refused(Bytes(size) + ", not the 2166 of a 64 × 64, 4-bit bitmap");
  }
  std::array<std::uint8_t, BitmapFileSize - BitmapHeaderSize> pixels{};
  if (!file.Read(BitmapHeaderSize, pixels)) return ReadFailed();

  SavedPictureRead read;
  read.outcome = SavedPictureRead::Outcome::Picture;
  std::size_t at = 0;
  // Undoes EncodeBitmap's order: byte 0 fills columns 0 and 1 of row 63, the high nibble on the
  // left, and the last byte ends row 0.
  for (int row = EnlargedPicture::Side - 1; row >= 0; --row) {
    for (int column = 0; column < EnlargedPicture::Side; column += 2) {
      read.picture.Set(column, row, static_cast<std::uint8_t>(pixels[at] >> 4));
      read.picture.Set(column + 1, row, static_cast<std::uint8_t>(pixels[at] & 0x0F));
      ++at;
    }
  }
  return read;
}
