// SPDX-License-Identifier: MIT
#include "formats/screen_colours.h"

#include <array>
#include <cstdint>

#include "formats/bitmap_file.h"

namespace {

struct Known {
  std::uint8_t number;
  int r, g, b;
};

// Sorted by number, so the first of equals is the lower number.
constexpr std::array<Known, 23> KnownColours = [] {
  // The bright colours as the screen shows them, and the common palettes' dark grey.
  constexpr std::array<Known, 7> Others{{
      {8, 0x80, 0x80, 0x80},
      {9, 0x55, 0x55, 0xFF},
      {10, 0x55, 0xFF, 0x55},
      {11, 0x55, 0xFF, 0xFF},
      {12, 0xFF, 0x55, 0x55},
      {13, 0xFF, 0x55, 0xFF},
      {14, 0xFF, 0xFF, 0x55},
  }};
  std::array<Known, 23> known{};
  std::size_t at = 0;
  std::size_t other = 0;
  for (std::uint8_t n = 0; n < 16; ++n) {
    const auto& c = BitmapPalette[n];
    known[at++] = {n, c.red, c.green, c.blue};
    while (other < Others.size() && Others[other].number == n) known[at++] = Others[other++];
  }
  return known;
}();

// The "red mean" weighting, times 512 so that it stays in whole numbers: exact, and ties are
// ties.
std::int64_t Distance(int r1, int g1, int b1, const Known& k) {
  const std::int64_t redSum = r1 + k.r;
  const std::int64_t dr = r1 - k.r;
  const std::int64_t dg = g1 - k.g;
  const std::int64_t db = b1 - k.b;
  return (1024 + redSum) * dr * dr + 2048 * dg * dg + (1534 - redSum) * db * db;
}

}  // namespace

std::uint8_t NearestScreenColour(int red, int green, int blue) {
  std::uint8_t best = 0;
  std::int64_t bestDistance = -1;
  for (const Known& k : KnownColours) {
    const std::int64_t d = Distance(red, green, blue, k);
    if (bestDistance < 0 || d < bestDistance) {
      best = k.number;
      bestDistance = d;
    }
  }
  return best;
}
