// SPDX-License-Identifier: MIT
// Icon files and directories for the icon tests, built in memory and written with the harness.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <initializer_list>
#include <string>

#include "harness/harness.h"

namespace fixtures {

// Where the parts of a 766-byte, 32 x 32, 16-colour icon file lie.
inline constexpr std::size_t IconBytes = 766;
inline constexpr std::size_t PaletteOffset = 62;
inline constexpr std::size_t BitmapOffset = 126;
inline constexpr std::size_t MaskOffset = 638;

namespace detail {
inline void Put16(std::string& bytes, std::size_t at, std::uint16_t value) {
  bytes[at] = static_cast<char>(value & 0xFF);
  bytes[at + 1] = static_cast<char>(value >> 8);
}
inline void Put32(std::string& bytes, std::size_t at, std::uint32_t value) {
  Put16(bytes, at, static_cast<std::uint16_t>(value & 0xFFFF));
  Put16(bytes, at + 2, static_cast<std::uint16_t>(value >> 16));
}
}  // namespace detail

// A well-formed icon whose pixel (x, y), y = 0 the top row, has colour pixel(x, y) & 15. The
// palette is the usual 16-colour one and the mask is all clear.
inline std::string IconFile(const std::function<int(int x, int y)>& pixel) {
  std::string bytes(IconBytes, '\0');
  detail::Put16(bytes, 2, 1);  // type: icon
  detail::Put16(bytes, 4, 1);  // one image
  bytes[6] = 32;               // width
  bytes[7] = 32;               // height
  bytes[8] = 16;               // colours
  detail::Put16(bytes, 10, 1);
  detail::Put16(bytes, 12, 4);
  detail::Put32(bytes, 14, IconBytes - 22);
  detail::Put32(bytes, 18, 22);
  detail::Put32(bytes, 22, 40);  // BITMAPINFOHEADER
  detail::Put32(bytes, 26, 32);
  detail::Put32(bytes, 30, 64);  // colour bitmap and mask together
  detail::Put16(bytes, 34, 1);
  detail::Put16(bytes, 36, 4);
  detail::Put32(bytes, 42, 512 + 128);
  constexpr std::uint32_t palette[16] = {0x000000, 0x800000, 0x008000, 0x808000, 0x000080, 0x800080,
                                         0x008080, 0xC0C0C0, 0x808080, 0xFF0000, 0x00FF00, 0xFFFF00,
                                         0x0000FF, 0xFF00FF, 0x00FFFF, 0xFFFFFF};
  for (std::size_t i = 0; i < 16; ++i) {
    // RGBQUAD: blue, green, red, reserved.
    detail::Put32(bytes, PaletteOffset + 4 * i, palette[i]);
  }
  for (int row = 0; row < 32; ++row) {  // bottom row first
    const int y = 31 - row;
    for (int k = 0; k < 16; ++k) {
      const int left = pixel(2 * k, y) & 15;
      const int right = pixel(2 * k + 1, y) & 15;
      bytes[BitmapOffset + static_cast<std::size_t>(16 * row + k)] =
          static_cast<char>(left << 4 | right);
    }
  }
  return bytes;
}

// Colours that differ from pixel to pixel and from row to row.
inline int Varied(int x, int y) {
  return (x * 7 + y * 3 + x * y) & 15;
}

// The screen pixel that shows icon pixel (x, y) in PreviewArea.
inline int PreviewX(int x) {
  return 182 + x;
}
inline int PreviewY(int y) {
  return 148 + y;
}
// Whether screen pixel (x, y) lies in EnlargedArea, where the icon shows doubled.
inline bool InEnlargedArea(int x, int y) {
  return x >= 276 && x <= 339 && y >= 182 && y <= 245;
}

// Empty files (or folders, for names ending in "/") in directory.
inline void MakeEntries(const std::filesystem::path& directory,
                        std::initializer_list<std::string> names) {
  for (const std::string& name : names) {
    if (!name.empty() && name.back() == '/') {
      std::filesystem::create_directories(directory / name.substr(0, name.size() - 1));
    } else {
      harness::WriteFile(directory / name, "");
    }
  }
}

// count empty files named F0001.TXT, F0002.TXT, ...
inline void MakeNumberedFiles(const std::filesystem::path& directory, int count,
                              const std::string& extension = "TXT") {
  for (int i = 1; i <= count; ++i) {
    std::string number = std::to_string(i);
    number.insert(0, 4 - std::min<std::size_t>(4, number.size()), '0');
    harness::WriteFile(directory / ("F" + number + "." + extension), "");
  }
}

}  // namespace fixtures
