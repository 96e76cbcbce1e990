// SPDX-License-Identifier: MIT
// The browser build without libpng: a PNG-compressed image is known by its header but not
// decoded, so such an icon is passed over for its other images.
#include "formats/icon_png.h"

bool DecodePng(std::span<const std::uint8_t>, int, std::span<std::uint8_t>, std::string& why) {
  why = "PNG images are not read in this build";
  return false;
}
