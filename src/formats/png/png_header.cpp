// SPDX-License-Identifier: MIT
// The size a PNG gives in its header, read without libpng, so that every build can tell a PNG
// image of an icon from a bitmap.
#include <algorithm>

#include "formats/png/icon_png.h"

namespace {

std::uint32_t Big32(std::span<const std::uint8_t> b, std::size_t at) {
  return static_cast<std::uint32_t>(b[at]) << 24 | static_cast<std::uint32_t>(b[at + 1]) << 16 |
         static_cast<std::uint32_t>(b[at + 2]) << 8 | b[at + 3];
}

}  // namespace

bool PngSize(std::span<const std::uint8_t> png, std::uint32_t& width, std::uint32_t& height) {
  // Signature, then the IHDR chunk: length, "IHDR", width, height.
  if (png.size() < 24 || !std::equal(PngSignature.begin(), PngSignature.end(), png.begin())) {
    return false;
  }
  if (!std::equal(png.begin() + 12, png.begin() + 16, "IHDR")) return false;
  width = Big32(png, 16);
  height = Big32(png, 20);
  return true;
}
