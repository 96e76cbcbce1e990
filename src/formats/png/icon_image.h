// SPDX-License-Identifier: MIT
// One image of an icon file: what its directory entry and header say of it, and its pixels
// decoded, before they are brought to the screen's colours and to 32 x 32.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "formats/byte_source.h"

struct PaletteColour {
  std::uint8_t red, green, blue;
};
using IconPalette = std::array<PaletteColour, 16>;

// The largest image an icon directory can name.
inline constexpr int LargestIconSide = 256;

struct ImageEntry {
  std::size_t index = 0;  // in the directory, from 0
  int side = 0;           // width and height
  bool png = false;
  int bits = 0;  // a PNG counts as 32
  std::uint64_t offset = 0;
  std::uint64_t length = 0;  // the bytes to read for it
  // Bitmaps only.
  std::uint32_t headerSize = 0;
  std::uint32_t colours = 0;  // palette entries after the header
  bool mask = false;          // an AND mask follows the colour rows

  // Where the colour rows start in the file.
  std::uint64_t PixelOffset() const { return offset + headerSize + 4ull * colours; }
};

// Looks at the image of a directory entry that lies wholly inside the file: an entry to
// decode, or why it cannot be used. readFailed is set when the file could not be read, and
// cutShort when the image needs more bytes than the file has left.
std::optional<ImageEntry> ExamineImage(ByteSource& file, std::size_t index, int side,
                                       std::uint64_t offset, std::uint64_t length, std::string& why,
                                       bool& readFailed, bool& cutShort);

struct SourcePixel {
  std::uint8_t red = 0, green = 0, blue = 0;
  bool opaque = false;
  // A 4-bit image's colour number, used as it stands; -1 at the other depths.
  std::int8_t number = -1;
};

struct SourceImage {
  int side = 0;
  std::vector<SourcePixel> pixels;  // top row first, each row left to right

  const SourcePixel& At(int column, int row) const {
    return pixels[static_cast<std::size_t>(row) * static_cast<std::size_t>(side) +
                  static_cast<std::size_t>(column)];
  }
};

// The pixels of an image from its entry.length bytes. A 4-bit image keeps its numbers and shows
// every pixel, as the program shows its own icons; at the other depths a pixel that the mask or
// an alpha below 128 makes transparent is not opaque.
std::optional<SourceImage> DecodeImage(std::span<const std::uint8_t> bytes, const ImageEntry& entry,
                                       std::string& why);

// A bitmap image's own first 16 palette entries (those it has; the rest black).
IconPalette OwnPalette(std::span<const std::uint8_t> bytes, const ImageEntry& entry);
