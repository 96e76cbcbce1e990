// SPDX-License-Identifier: MIT
// An image block read the plain way, pixel by pixel, to hold the graphics unit's drawing up
// against: W - 1 and H - 1 as little-endian words, then per row four plane rows of (W + 7) / 8
// bytes, colour bit 8 first, leftmost pixel in bit 7.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>

#include "platform/host.h"
#include "platform/machine.h"

namespace fuzz {

struct BlockShape {
  std::int64_t width = 0;
  std::int64_t height = 0;
  std::int64_t planeRow = 0;
  std::int64_t pixelBytes = 0;  // header and pixel rows, without the two spare bytes
};

inline BlockShape ShapeOf(const std::uint8_t* block) {
  BlockShape shape;
  shape.width = (block[0] | block[1] << 8) + 1;
  shape.height = (block[2] | block[3] << 8) + 1;
  shape.planeRow = (shape.width + 7) / 8;
  shape.pixelBytes = 4 + 4 * shape.planeRow * shape.height;
  return shape;
}

// The colour of pixel (c, r) of a block that holds all its pixel rows.
inline int BlockPixel(const std::uint8_t* block, const BlockShape& shape, std::int64_t c,
                      std::int64_t r) {
  int colour = 0;
  for (int plane = 0; plane < 4; ++plane) {
    const std::uint8_t byte = block[4 + (4 * r + plane) * shape.planeRow + c / 8];
    if ((byte >> (7 - c % 8)) & 1) colour |= 8 >> plane;
  }
  return colour;
}

// The screen every input starts from: colours that differ from pixel to pixel.
inline const decltype(Frame::pixels)& Background() {
  static const auto background = [] {
    decltype(Frame::pixels) pixels{};
    for (int y = 0; y < ScreenHeight; ++y) {
      for (int x = 0; x < ScreenWidth; ++x) {
        pixels[static_cast<std::size_t>(y * ScreenWidth + x)] =
            static_cast<std::uint8_t>((x * 7 + y * 11 + x / 5) & 15);
      }
    }
    return pixels;
  }();
  return background;
}
inline int Background(int x, int y) {
  return Background()[static_cast<std::size_t>(y * ScreenWidth + x)];
}

// Straight into the display memory: the drawing calls are not what is under test.
inline void PaintBackground() {
  machine::Display().pixels = Background();
  machine::MarkChanged();
}

// Whether row y of the screen shows the background outside columns from..to - 1.
inline bool BackgroundOutside(const Frame& screen, int y, std::int64_t from, std::int64_t to) {
  const std::int64_t a = std::clamp<std::int64_t>(from, 0, ScreenWidth);
  const std::int64_t b = std::clamp<std::int64_t>(to, a, ScreenWidth);
  const std::uint8_t* shown = screen.pixels.data() + y * ScreenWidth;
  const std::uint8_t* was = Background().data() + y * ScreenWidth;
  return std::equal(shown, shown + a, was) && std::equal(shown + b, shown + ScreenWidth, was + b);
}

}  // namespace fuzz
