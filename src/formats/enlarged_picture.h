// SPDX-License-Identifier: MIT
// The doubled picture as plain colour numbers: what EnlargedArea shows, with no screen around it.
#pragma once

#include <array>
#include <cstdint>

struct EnlargedPicture {
  static constexpr int Side = 64;
  // Top row first, each row left to right.
  std::array<std::uint8_t, Side * Side> pixels{};

  constexpr std::uint8_t At(int column, int row) const {
    return pixels[static_cast<std::size_t>(row * Side + column)];
  }
  constexpr void Set(int column, int row, std::uint8_t colour) {
    pixels[static_cast<std::size_t>(row * Side + column)] = colour;
  }
};
