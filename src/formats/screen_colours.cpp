// SPDX-License-Identifier: MIT
#include "formats/screen_colours.h"

#include <array>

#include "formats/bitmap_file.h"

namespace {

struct Rgb {
  int r, g, b;
};

// 0x80 lies midway between the screen's two greys; with dark grey there, the other colours of
// the common palettes (0x80 or 0xFF in a channel) all find their partner.
constexpr std::array<Rgb, 16> MatchColours = [] {
  std::array<Rgb, 16> colours{};
  for (std::size_t i = 0; i < 16; ++i) {
    colours[i] = {ScreenColourTable[i].red, ScreenColourTable[i].green, ScreenColourTable[i].blue};
  }
  colours[8] = {0x80, 0x80, 0x80};
  return colours;
}();

}  // namespace

std::uint8_t NearestScreenColour(int red, int green, int blue) {
  std::uint8_t best = 0;
  long bestDistance = -1;
  for (std::size_t i = 0; i < MatchColours.size(); ++i) {
    const Rgb& s = MatchColours[i];
    const long d = long{red - s.r} * (red - s.r) + long{green - s.g} * (green - s.g) +
                   long{blue - s.b} * (blue - s.b);
    if (bestDistance < 0 || d < bestDistance) {
      best = static_cast<std::uint8_t>(i);
      bestDistance = d;
    }
  }
  return best;
}
