// SPDX-License-Identifier: MIT
// The ".bmp" file as bytes: a 4-bit, 64 x 64 Windows bitmap of 2166 bytes, the doubled picture
// bottom row first, two pixels a byte.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "formats/enlarged_picture.h"

inline constexpr std::size_t BitmapHeaderSize = 118;
inline constexpr std::uint32_t BitmapFileSize = 2166;

namespace bitmap_header_detail {

constexpr void Put16(std::array<std::uint8_t, BitmapHeaderSize>& h, std::size_t at,
                     std::uint16_t v) {
  h[at] = static_cast<std::uint8_t>(v & 0xFF);
  h[at + 1] = static_cast<std::uint8_t>(v >> 8);
}

constexpr void Put32(std::array<std::uint8_t, BitmapHeaderSize>& h, std::size_t at,
                     std::uint32_t v) {
  Put16(h, at, static_cast<std::uint16_t>(v & 0xFFFF));
  Put16(h, at + 2, static_cast<std::uint16_t>(v >> 16));
}

struct ColourEntry {
  std::uint8_t blue, green, red;
};

// The screen's 16 colours as the bitmap names them; the bright ones carry no 0x55 in their
// other channels, and colour 6 is brown.
constexpr std::array<ColourEntry, 16> ColourTable{{
    {0x00, 0x00, 0x00},
    {0xAA, 0x00, 0x00},
    {0x00, 0xAA, 0x00},
    {0xAA, 0xAA, 0x00},
    {0x00, 0x00, 0xAA},
    {0xAA, 0x00, 0xAA},
    {0x00, 0x55, 0xAA},
    {0xAA, 0xAA, 0xAA},
    {0x55, 0x55, 0x55},
    {0xFF, 0x00, 0x00},
    {0x00, 0xFF, 0x00},
    {0xFF, 0xFF, 0x00},
    {0x00, 0x00, 0xFF},
    {0xFF, 0x00, 0xFF},
    {0x00, 0xFF, 0xFF},
    {0xFF, 0xFF, 0xFF},
}};

}  // namespace bitmap_header_detail

// The palette every saved bitmap carries: the 16 default colours, as files outside the program
// see them, whatever the palette registers held. Icons made for the program and colour matching
// use the same table.
inline constexpr const auto& BitmapPalette = bitmap_header_detail::ColourTable;

// The fixed 118 bytes written before the pixels: file header, info header, colour table.
inline constexpr std::array<std::uint8_t, BitmapHeaderSize> BitmapHeader = [] {
  using namespace bitmap_header_detail;
  std::array<std::uint8_t, BitmapHeaderSize> h{};
  h[0] = 'B';
  h[1] = 'M';
  Put32(h, 2, BitmapFileSize);
  Put16(h, 6, 0);
  Put16(h, 8, 0);
  Put32(h, 10, BitmapHeaderSize);  // where the pixels start
  Put32(h, 14, 40);                // info header size
  Put32(h, 18, 64);                // width
  Put32(h, 22, 64);                // height, positive: bottom row first
  Put16(h, 26, 1);                 // planes
  Put16(h, 28, 4);                 // bits per pixel
  Put32(h, 30, 0);                 // no compression
  Put32(h, 34, 0);                 // image size
  Put32(h, 38, 0);
  Put32(h, 42, 0);
  Put32(h, 46, 0);  // colours used
  Put32(h, 50, 0);  // important colours
  for (std::size_t i = 0; i < ColourTable.size(); ++i) {
    h[54 + 4 * i] = ColourTable[i].blue;
    h[54 + 4 * i + 1] = ColourTable[i].green;
    h[54 + 4 * i + 2] = ColourTable[i].red;
    h[54 + 4 * i + 3] = 0;
  }
  return h;
}();

using BitmapBytes = std::array<std::uint8_t, BitmapFileSize>;

// The header template, then the picture's rows from the bottom up; in each row the byte
// 16 x left + right for every pair of pixels.
BitmapBytes EncodeBitmap(const EnlargedPicture& picture);
