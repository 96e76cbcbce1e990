// SPDX-License-Identifier: MIT
#include "icons/rotate_mirror.h"

#include <array>
#include <cstdint>

#include "platform/graph/graph.h"
#include "toolkit/drawing.h"

namespace {

// PreviewArea row by row, top row first, each row left to right; elements 1..1024 live at
// indices 0..1023. Shared by both operations; its contents mean nothing between calls.
std::array<std::uint8_t, 1024> PixelBuffer;

// The whole picture is read before any pixel is written, so nothing is read after it changed.
void CapturePreview() {
  std::size_t k = 0;
  for (int y = 148; y <= 179; ++y) {
    for (int x = 182; x <= 213; ++x) {
      PixelBuffer[k] = static_cast<std::uint8_t>(GetPixel(x, y));
      k = k + 1;
    }
  }
}

// One solid 2 x 2 block per source pixel; the loader's rays and pauses are not repeated.
void RebuildEnlarged() {
  for (int y = 148; y <= 179; ++y) {
    for (int x = 182; x <= 213; ++x) {
      const int c = GetPixel(x, y);
      const int tx = 276 + 2 * (x - 182);
      const int ty = 182 + 2 * (y - 148);
      FillBox(static_cast<std::int16_t>(tx), static_cast<std::int16_t>(ty),
              static_cast<std::int16_t>(tx + 1), static_cast<std::int16_t>(ty + 1),
              static_cast<std::uint8_t>(c));
    }
  }
}

}  // namespace

// The captured top row becomes the rightmost column, read top to bottom: (u, v) -> (31 - v, u).
void RotateIcon() {
  CapturePreview();
  std::size_t k = 0;
  for (int x = 213; x >= 182; --x) {
    for (int y = 148; y <= 179; ++y) {
      PutPixel(x, y, PixelBuffer[k]);
      k = k + 1;
    }
  }
  RebuildEnlarged();
}

// Each row written back in reverse order: (u, v) -> (31 - u, v).
void MirrorIcon() {
  CapturePreview();
  std::size_t k = 0;
  for (int y = 148; y <= 179; ++y) {
    for (int x = 213; x >= 182; --x) {
      PutPixel(x, y, PixelBuffer[k]);
      k = k + 1;
    }
  }
  RebuildEnlarged();
}
