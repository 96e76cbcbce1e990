// SPDX-License-Identifier: MIT
// Turns the machine's frame into the RGB picture the window shows: colour numbers through the
// palette registers as they are now, black while the refresh is off, and the pointer arrow on
// top (drawn into the picture, never into the frame).
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "platform/cursor_arrow.h"
#include "platform/host.h"

namespace frame_paint {

// 0xRRGGBB of a 6-bit EGA value: bits 0, 1, 2 add blue, green, red at 2/3; bits 3, 4, 5 add
// them at 1/3.
constexpr std::uint32_t EgaRgb(std::uint8_t value) {
  auto channel = [value](int strongBit, int weakBit) -> std::uint32_t {
    return ((value >> strongBit) & 1 ? 0xAAu : 0u) + ((value >> weakBit) & 1 ? 0x55u : 0u);
  };
  return channel(2, 5) << 16 | channel(1, 4) << 8 | channel(0, 3);
}

static_assert(EgaRgb(0) == 0x000000 && EgaRgb(7) == 0xAAAAAA && EgaRgb(20) == 0xAA5500 &&
              EgaRgb(56) == 0x555555 && EgaRgb(63) == 0xFFFFFF && EgaRgb(57) == 0x5555FF &&
              EgaRgb(9) == 0x0000FF);

inline constexpr std::uint32_t Opaque = 0xFF000000u;

// Paints the frame into out, 640 x 480 ARGB words, pitch words to a row.
inline void Paint(const Frame& frame, std::uint32_t* out, std::size_t pitch) {
  if (!frame.refreshOn) {
    for (int y = 0; y < ScreenHeight; ++y)
      for (int x = 0; x < ScreenWidth; ++x) out[static_cast<std::size_t>(y) * pitch + x] = Opaque;
    return;
  }
  std::array<std::uint32_t, 16> colours{};
  for (std::size_t i = 0; i < colours.size(); ++i)
    colours[i] = Opaque | EgaRgb(static_cast<std::uint8_t>(frame.palette[i] & 63));
  for (int y = 0; y < ScreenHeight; ++y) {
    std::uint32_t* row = out + static_cast<std::size_t>(y) * pitch;
    const std::uint8_t* source = frame.pixels.data() + static_cast<std::size_t>(y) * ScreenWidth;
    // Through a plain pointer: a debug build pays for every std::array access in this loop.
    const std::uint32_t* lookup = colours.data();
    for (int x = 0; x < ScreenWidth; ++x) row[x] = lookup[source[x] & 15];
  }
  if (!frame.cursorShown) return;
  for (int dy = 0; dy < cursor_arrow::Height; ++dy) {
    const int y = frame.cursorY + dy;
    if (y < 0 || y >= ScreenHeight) continue;
    for (int dx = 0; dx < cursor_arrow::Width; ++dx) {
      const int x = frame.cursorX + dx;
      if (x < 0 || x >= ScreenWidth) continue;
      const cursor_arrow::Pixel pixel = cursor_arrow::At(dx, dy);
      if (pixel == cursor_arrow::Pixel::Clear) continue;
      out[static_cast<std::size_t>(y) * pitch + static_cast<std::size_t>(x)] =
          Opaque | (pixel == cursor_arrow::Pixel::White ? 0xFFFFFFu : 0x000000u);
    }
  }
}

}  // namespace frame_paint
