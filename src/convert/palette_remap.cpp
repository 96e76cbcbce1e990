// SPDX-License-Identifier: MIT
#include "convert/palette_remap.h"

#include "formats/screen_colours.h"

// Finds the nearest screen colour for the 16 palette entries once, then rewrites the pixels in
// place through that table, by their low four bits.
void RemapToScreenColours(IconPicture& picture, const IconPalette& palette) {
  std::array<std::uint8_t, 16> map{};
  for (std::size_t i = 0; i < map.size(); ++i) {
    map[i] = NearestScreenColour(palette[i].red, palette[i].green, palette[i].blue);
  }
  for (std::uint8_t& pixel : picture.pixels) pixel = map[pixel & 15];
}
