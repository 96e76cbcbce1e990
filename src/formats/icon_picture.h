// SPDX-License-Identifier: MIT
// The icon as plain colour numbers: what PreviewArea shows, and the turns of "R" and "M" done
// on it without a screen.
#pragma once

#include <array>
#include <cstdint>

#include "formats/enlarged_picture.h"

struct IconPicture {
  static constexpr int Side = 32;
  // Top row first, each row left to right.
  std::array<std::uint8_t, Side * Side> pixels{};

  constexpr std::uint8_t At(int column, int row) const {
    return pixels[static_cast<std::size_t>(row * Side + column)];
  }
  constexpr void Set(int column, int row, std::uint8_t colour) {
    pixels[static_cast<std::size_t>(row * Side + column)] = colour;
  }
};

// A quarter turn clockwise: (u, v) -> (31 - v, u), as "R" turns PreviewArea.
IconPicture Rotated(const IconPicture& picture);
// Left and right swapped: (u, v) -> (31 - u, v), as "M" mirrors PreviewArea.
IconPicture Mirrored(const IconPicture& picture);
// Each pixel as a 2 x 2 block, as the loader's sweep leaves EnlargedArea.
EnlargedPicture Doubled(const IconPicture& picture);
