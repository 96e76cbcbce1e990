// SPDX-License-Identifier: MIT
#include "convert/palette_remap.h"

#include <array>

#include "export/bitmap_writer.h"

namespace {

struct Rgb {
  int r, g, b;
};

// The screen's colours as the saved bitmap names them, but with dark grey matched at 0x808080,
// the grey of the common 16-colour palettes: 0x80 lies midway between the screen's two greys,
// and the other colours of those palettes (0x80 or 0xFF in a channel) then all find their
// partner.
constexpr std::array<Rgb, 16> MatchColours = [] {
  std::array<Rgb, 16> colours{};
  for (std::size_t i = 0; i < 16; ++i) {
    colours[i] = {ScreenColourTable[i].red, ScreenColourTable[i].green, ScreenColourTable[i].blue};
  }
  colours[8] = {0x80, 0x80, 0x80};
  return colours;
}();

int Nearest(const Rgb& c) {
  int best = 0;
  long bestDistance = -1;
  for (int i = 0; i < 16; ++i) {
    const Rgb& s = MatchColours[static_cast<std::size_t>(i)];
    const long d = long{c.r - s.r} * (c.r - s.r) + long{c.g - s.g} * (c.g - s.g) +
                   long{c.b - s.b} * (c.b - s.b);
    if (bestDistance < 0 || d < bestDistance) {
      best = i;
      bestDistance = d;
    }
  }
  return best;
}

}  // namespace

void RemapToScreenColours(std::vector<std::uint8_t>& bytes) {
  if (bytes.size() < 766) bytes.resize(766, 26);
  std::array<std::uint8_t, 16> map{};
  for (std::size_t i = 0; i < 16; ++i) {
    const std::size_t at = 62 + 4 * i;  // blue, green, red, reserved
    map[i] = static_cast<std::uint8_t>(Nearest({bytes[at + 2], bytes[at + 1], bytes[at]}));
  }
  for (std::size_t at = 126; at < 638; ++at) {
    const std::uint8_t b = bytes[at];
    bytes[at] = static_cast<std::uint8_t>(map[b >> 4] << 4 | map[b & 15]);
  }
}
