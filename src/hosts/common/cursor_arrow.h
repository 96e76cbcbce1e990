// SPDX-License-Identifier: MIT
// The pointer arrow the hosts draw over the frame: hot spot at the top-left pixel, white with a
// black outline, everything else see-through.
#pragma once

#include <array>
#include <string_view>

namespace cursor_arrow {

inline constexpr int Width = 11;
inline constexpr int Height = 16;

// 'B' black outline, 'W' white body, ' ' see-through.
inline constexpr std::array<std::string_view, Height> Rows{
    "B          ",  //
    "BB         ",  //
    "BWB        ",  //
    "BWWB       ",  //
    "BWWWB      ",  //
    "BWWWWB     ",  //
    "BWWWWWB    ",  //
    "BWWWWWWB   ",  //
    "BWWWWWWWB  ",  //
    "BWWWWWWWWB ",  //
    "BWWWWWBBBBB",  //
    "BWWBWWB    ",  //
    "BWB BWWB   ",  //
    "BB  BWWB   ",  //
    "B    BWWB  ",  //
    "      BB   ",  //
};

enum class Pixel { Clear, Black, White };

// The arrow's pixel at (x, y) relative to the hot spot; outside the arrow everything is clear.
constexpr Pixel At(int x, int y) {
  if (x < 0 || y < 0 || x >= Width || y >= Height) return Pixel::Clear;
  switch (Rows[static_cast<std::size_t>(y)][static_cast<std::size_t>(x)]) {
    case 'B':
      return Pixel::Black;
    case 'W':
      return Pixel::White;
    default:
      return Pixel::Clear;
  }
}

static_assert([] {
  for (std::string_view row : Rows)
    if (row.size() != static_cast<std::size_t>(Width)) return false;
  return true;
}());
static_assert(At(0, 0) == Pixel::Black, "the hot spot is the arrow's tip");

}  // namespace cursor_arrow
