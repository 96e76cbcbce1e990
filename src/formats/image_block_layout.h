// SPDX-License-Identifier: MIT
// How an image block packs one row of pixels: four plane rows of (W + 7) div 8 bytes, colour
// bit 3 first, the leftmost pixel in bit 7, unused low bits 0. The graphics unit's GetImage and
// the image-block encoder both pack rows with it, so both give the same bytes.
#pragma once

#include <cstddef>
#include <cstdint>

constexpr std::int64_t PlaneRowBytes(std::int64_t width) {
  return (width + 7) / 8;
}

// colours holds width colour numbers; out receives 4 * PlaneRowBytes(width) bytes.
constexpr void PackPlaneRows(const std::uint8_t* colours, std::int64_t width, std::uint8_t* out) {
  const std::int64_t planeRow = PlaneRowBytes(width);
  for (int p = 3; p >= 0; --p) {
    for (std::int64_t k = 0; k < planeRow; ++k) {
      std::uint8_t byte = 0;
      for (std::int64_t i = 0; i < 8 && 8 * k + i < width; ++i) {
        const int bit = (colours[8 * k + i] >> p) & 1;
        byte = static_cast<std::uint8_t>(byte | (bit << (7 - i)));
      }
      *out++ = byte;
    }
  }
}
