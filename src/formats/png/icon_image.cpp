// SPDX-License-Identifier: MIT
#include "formats/png/icon_image.h"

#include <algorithm>

#include "formats/bitmap_file.h"
#include "formats/png/icon_png.h"

namespace {

// A PNG of a 256 x 256 icon is a few hundred kilobytes at most; anything far larger is not read.
constexpr std::uint64_t LargestPng = 1 << 20;
// The largest bitmap header there is (BITMAPV5HEADER).
constexpr std::uint32_t LargestDibHeader = 124;

std::uint16_t Le16(std::span<const std::uint8_t> b, std::size_t at) {
  return static_cast<std::uint16_t>(b[at] | b[at + 1] << 8);
}
std::uint32_t Le32(std::span<const std::uint8_t> b, std::size_t at) {
  return static_cast<std::uint32_t>(Le16(b, at)) | static_cast<std::uint32_t>(Le16(b, at + 2))
                                                       << 16;
}
// A height stored as negative stays negative here and so fails the size test in ExamineImage.
std::int32_t LeSigned32(std::span<const std::uint8_t> b, std::size_t at) {
  return static_cast<std::int32_t>(Le32(b, at));
}

std::string Bytes(std::uint64_t size) {
  return std::to_string(size) + (size == 1 ? " byte" : " bytes");
}

std::string Square(int side) {
  return std::to_string(side) + " × " + std::to_string(side);
}

// Rows of bitmaps are padded to whole 32-bit words.
std::size_t RowBytes(int bits, int side) {
  // Bits are rounded up to whole words: 48 pixels of 1 bit give 79 / 32 = 2 words, 8 bytes.
  return static_cast<std::size_t>((side * bits + 31) / 32 * 4);
}

bool Transparent(std::span<const std::uint8_t> mask, std::size_t maskRow, int column, int fileRow) {
  if (mask.empty()) return false;
  // The mask is stored in the same bottom-first order as the colours, hence the file's row and not
  // the picture's.
  const std::uint8_t byte =
      mask[static_cast<std::size_t>(fileRow) * maskRow + static_cast<std::size_t>(column / 8)];
  return (byte >> (7 - column % 8) & 1) != 0;
}

SourcePixel Opaque(std::uint8_t red, std::uint8_t green, std::uint8_t blue) {
  return {red, green, blue, true, -1};
}

// The slices below rely on DecodeImage having checked that image holds exactly e.length bytes;
// ExamineImage added that length up from the same parts: header, palette, colour rows and mask.
std::optional<SourceImage> DecodeBitmap(std::span<const std::uint8_t> image, const ImageEntry& e) {
  const std::size_t side = static_cast<std::size_t>(e.side);
  const std::size_t rowBytes = RowBytes(e.bits, e.side);
  const std::size_t maskRow = RowBytes(1, e.side);
  const std::span<const std::uint8_t> palette = image.subspan(e.headerSize, 4 * e.colours);
  const std::span<const std::uint8_t> rows =
      image.subspan(e.headerSize + 4 * e.colours, side * rowBytes);
  const std::span<const std::uint8_t> mask =
      e.mask ? image.subspan(e.headerSize + 4 * e.colours + side * rowBytes, side * maskRow)
             : std::span<const std::uint8_t>{};
  // An alpha channel that is all 0 is none: such images rely on their mask.
  bool alphaUsed = false;
  if (e.bits == 32) {
    // Looks at the fourth byte of each pixel; 32-bit rows have no padding, so steps of 4 stay in
    // line across rows.
    for (std::size_t at = 3; at < rows.size() && !alphaUsed; at += 4) alphaUsed = rows[at] != 0;
  }
  SourceImage decoded;
  decoded.side = e.side;
  decoded.pixels.resize(side * side);
  for (int fileRow = 0; fileRow < e.side; ++fileRow) {  // bottom row first
    const std::span<const std::uint8_t> row =
        rows.subspan(static_cast<std::size_t>(fileRow) * rowBytes, rowBytes);
    for (int column = 0; column < e.side; ++column) {
      const auto u = static_cast<std::size_t>(column);
      SourcePixel pixel;
      if (e.bits == 4) {
        const std::uint8_t n = column % 2 == 0 ? row[u / 2] >> 4 : row[u / 2] & 15;
        const auto& c = BitmapPalette[n];
        // The number goes along as it is; the colours from the fixed palette serve only the
        // averaging, when the image is larger than 32 x 32.
        pixel = {c.red, c.green, c.blue, true, static_cast<std::int8_t>(n)};
      } else if (e.bits <= 8) {
        const int perByte = 8 / e.bits;
        // At 1 bit, column 10 is the third pixel of byte 1, so the shift is 8 - 1 * 3 = 5; at 8
        // bits it is 0.
        const int shift = 8 - e.bits * (column % perByte + 1);
        const std::uint32_t index =
            row[u / static_cast<std::size_t>(perByte)] >> shift & ((1u << e.bits) - 1);
        // An index beyond a palette shorter than the depth allows leaves the pixel not opaque and
        // is not looked up.
        if (index < e.colours && !Transparent(mask, maskRow, column, fileRow)) {
          pixel = Opaque(palette[4 * index + 2], palette[4 * index + 1], palette[4 * index]);
        }
      } else {
        const std::size_t at = u * static_cast<std::size_t>(e.bits / 8);  // blue, green, red
        // Once any alpha is in use it replaces the mask wholly; the two are not combined.
        const bool clear = e.bits == 32 && alphaUsed ? row[at + 3] < 128
                                                     : Transparent(mask, maskRow, column, fileRow);
        if (!clear) pixel = Opaque(row[at + 2], row[at + 1], row[at]);
      }
      decoded.pixels[(side - 1 - static_cast<std::size_t>(fileRow)) * side + u] = pixel;
    }
  }
  return decoded;
}

std::optional<SourceImage> DecodePngImage(std::span<const std::uint8_t> image, const ImageEntry& e,
                                          std::string& why) {
  const std::size_t count = static_cast<std::size_t>(e.side) * static_cast<std::size_t>(e.side);
  std::vector<std::uint8_t> rgba(4 * count);
  std::string found;
  if (!DecodePng(image, e.side, rgba, found)) {
    why = "image " + std::to_string(e.index + 1) + " is a PNG that cannot be read: " + found;
    return std::nullopt;
  }
  SourceImage decoded;
  decoded.side = e.side;
  decoded.pixels.resize(count);
  for (std::size_t p = 0; p < count; ++p) {
    const std::uint8_t* px = &rgba[4 * p];
    // Pixels with alpha below 128 keep the default, not opaque, so their colours are dropped.
    if (px[3] >= 128) decoded.pixels[p] = Opaque(px[0], px[1], px[2]);
  }
  return decoded;
}

}  // namespace

// Reads at most the first 40 bytes of the image and decides from them alone, so whole images need
// not be loaded to compare them. Whenever nothing is returned, why is filled, except after a
// failed read. The caller must have made sure that offset lies below the file's size, and must
// pass both flags as false, since they are only ever set here, not cleared.
std::optional<ImageEntry> ExamineImage(ByteSource& file, std::size_t index, int side,
                                       std::uint64_t offset, std::uint64_t length, std::string& why,
                                       bool& readFailed, bool& cutShort) {
  const std::uint64_t size = file.Size();
  const std::string image = "image " + std::to_string(index + 1);
  std::array<std::uint8_t, 40> head{};
  const std::size_t peek =
      static_cast<std::size_t>(std::min<std::uint64_t>(head.size(), size - offset));
  if (!file.Read(offset, std::span(head).first(peek))) {
    readFailed = true;
    return std::nullopt;
  }
  ImageEntry e;
  e.index = index;
  e.side = side;
  e.offset = offset;
  const std::span<const std::uint8_t> seen(head.data(), peek);
  std::uint32_t width = 0;
  std::uint32_t height = 0;
  if (PngSize(seen, width, height)) {
    if (width != static_cast<std::uint32_t>(side) || height != static_cast<std::uint32_t>(side)) {
      why = image + " is a PNG of another size";
      return std::nullopt;
    }
    if (length > LargestPng) {
      why = image + " is a PNG of " + Bytes(length) + ", far too large for " + Square(side) +
            " pixels";
      return std::nullopt;
    }
    e.png = true;
    e.bits = 32;
    // A PNG's extent is not worked out from its header, so the directory's length is used.
    e.length = length;
    return e;
  }
  // The test of peek comes first, so Le32 is reached only when all 40 bytes were read.
  if (peek < 40 || Le32(seen, 0) < 40 || Le32(seen, 0) > LargestDibHeader) {
    why = image + " has no bitmap header";
    return std::nullopt;
  }
  e.headerSize = Le32(seen, 0);
  const std::int32_t dibWidth = LeSigned32(seen, 4);
  const std::int32_t dibHeight = LeSigned32(seen, 8);  // colour rows and mask rows together
  e.bits = Le16(seen, 14);
  const std::uint32_t compression = Le32(seen, 16);
  const std::uint32_t coloursUsed = Le32(seen, 32);
  // A height of twice the side counts the mask rows too; one equal to the side means no mask
  // follows.
  if (dibWidth != side || (dibHeight != 2 * side && dibHeight != side)) {
    why = image + " is not " + Square(side) + " inside";
    return std::nullopt;
  }
  if (compression != 0 ||
      (e.bits != 1 && e.bits != 4 && e.bits != 8 && e.bits != 24 && e.bits != 32)) {
    why = image + " has " + std::to_string(e.bits) + " bits a pixel" +
          (compression != 0 ? ", compressed" : "");
    return std::nullopt;
  }
  if (e.bits <= 8) {
    const std::uint32_t most = 1u << e.bits;
    if (coloursUsed > most) {
      why = image + " has a palette larger than its pixels can use";
      return std::nullopt;
    }
    // Zero stands for the full palette: 2, 16 or 256 entries at 1, 4 or 8 bits.
    e.colours = coloursUsed == 0 ? most : coloursUsed;
  } else {
    if (coloursUsed > 256) {
      why = image + " has a palette of " + std::to_string(coloursUsed) + " colours";
      return std::nullopt;
    }
    // The palette gives no pixel its colour at 24 and 32 bits, but is counted so that the rows are
    // found after it.
    e.colours = coloursUsed;
  }
  e.mask = dibHeight == 2 * side;
  const std::uint64_t rows = static_cast<std::uint64_t>(side);
  // A 32 x 32, 4-bit image with a mask takes 40 + 64 + 32 * 16 + 32 * 4 = 744 bytes; with the 22
  // of a one-image directory, 766.
  e.length = e.headerSize + 4ull * e.colours + rows * RowBytes(e.bits, side) +
             (e.mask ? rows * RowBytes(1, side) : 0);
  // Measured against what is left of the file, not against the length in the directory.
  if (e.length > size - offset) {
    why = image + " is cut short";
    cutShort = true;
    return std::nullopt;
  }
  return e;
}

std::optional<SourceImage> DecodeImage(std::span<const std::uint8_t> bytes, const ImageEntry& entry,
                                       std::string& why) {
  if (bytes.size() != entry.length) {
    why = "image " + std::to_string(entry.index + 1) + " is cut short";
    return std::nullopt;
  }
  return entry.png ? DecodePngImage(bytes, entry, why) : DecodeBitmap(bytes, entry);
}

IconPalette OwnPalette(std::span<const std::uint8_t> bytes, const ImageEntry& entry) {
  IconPalette own{};
  if (entry.png) return own;
  // An 8-bit palette may have 256 entries and a 1-bit one only 2; the entries it lacks stay 0,
  // which is black.
  const std::size_t count = std::min<std::size_t>(16, entry.colours);
  for (std::size_t i = 0; i < count; ++i) {  // blue, green, red, reserved
    const std::size_t at = entry.headerSize + 4 * i;
    own[i] = {bytes[at + 2], bytes[at + 1], bytes[at]};
  }
  return own;
}
