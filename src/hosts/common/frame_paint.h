// SPDX-License-Identifier: MIT
// Turns the machine's frame into the RGB picture the window shows: colour numbers through the
// palette registers as they are now, black while the refresh is off, and the pointer arrow on
// top (drawn into the picture, never into the frame); the whole screen or one rectangle of it,
// at any whole-number scale, in the output's own pixel words.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "hosts/common/cursor_arrow.h"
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

// The words a picture is painted with, in the output's own pixel format: one for each 6-bit EGA
// value, and the arrow's two colours.
template <typename Word>
struct Colours {
  std::array<Word, 64> ega{};
  Word black{};
  Word white{};
};

// ARGB words, the accelerated renderer's texture format.
inline Colours<std::uint32_t> ArgbColours() {
  Colours<std::uint32_t> colours;
  for (std::size_t v = 0; v < colours.ega.size(); ++v)
    colours.ega[v] = Opaque | EgaRgb(static_cast<std::uint8_t>(v));
  colours.black = Opaque;
  colours.white = Opaque | 0xFFFFFFu;
  return colours;
}

// Paints the screen rectangle (rx, ry, rw, rh) of the frame, each screen pixel as a square of
// scale x scale output pixels. out is where the rectangle's top-left pixel goes; pitch is in
// words. Nothing outside the rectangle's squares is written.
template <typename Word>
void PaintRegion(const Frame& frame, const Colours<Word>& colours, int rx, int ry, int rw, int rh,
                 int scale, Word* out, std::size_t pitch) {
  const std::size_t width = static_cast<std::size_t>(rw) * static_cast<std::size_t>(scale);
  auto outputRow = [&](int screenY, int copy) {
    return out + (static_cast<std::size_t>(screenY - ry) * static_cast<std::size_t>(scale) +
                  static_cast<std::size_t>(copy)) *
                     pitch;
  };
  std::array<Word, 16> lookup{};
  for (std::size_t i = 0; i < lookup.size(); ++i)
    lookup[i] = frame.refreshOn ? colours.ega[frame.palette[i] & 63] : colours.black;
  // Through plain pointers: a debug build pays for every std::array access in these loops.
  const Word* colourOf = lookup.data();
  for (int y = ry; y < ry + rh; ++y) {
    Word* row = outputRow(y, 0);
    const std::uint8_t* source = frame.pixels.data() + static_cast<std::size_t>(y) * ScreenWidth +
                                 static_cast<std::size_t>(rx);
    if (scale == 1) {
      for (int x = 0; x < rw; ++x) row[x] = colourOf[source[x] & 15];
    } else {
      Word* cell = row;
      for (int x = 0; x < rw; ++x) {
        const Word word = colourOf[source[x] & 15];
        for (int k = 0; k < scale; ++k) *cell++ = word;
      }
    }
    for (int copy = 1; copy < scale; ++copy)
      std::memcpy(outputRow(y, copy), row, width * sizeof(Word));
  }
  if (!frame.refreshOn || !frame.cursorShown) return;
  for (int dy = 0; dy < cursor_arrow::Height; ++dy) {
    const int y = frame.cursorY + dy;
    if (y < ry || y >= ry + rh) continue;
    for (int dx = 0; dx < cursor_arrow::Width; ++dx) {
      const int x = frame.cursorX + dx;
      if (x < rx || x >= rx + rw) continue;
      const cursor_arrow::Pixel pixel = cursor_arrow::At(dx, dy);
      if (pixel == cursor_arrow::Pixel::Clear) continue;
      const Word word = pixel == cursor_arrow::Pixel::White ? colours.white : colours.black;
      for (int copy = 0; copy < scale; ++copy) {
        Word* cell = outputRow(y, copy) + static_cast<std::size_t>(x - rx) * scale;
        for (int k = 0; k < scale; ++k) cell[k] = word;
      }
    }
  }
}

// Paints the whole frame into out, 640 x 480 ARGB words, pitch words to a row.
inline void Paint(const Frame& frame, std::uint32_t* out, std::size_t pitch) {
  PaintRegion(frame, ArgbColours(), 0, 0, ScreenWidth, ScreenHeight, 1, out, pitch);
}

}  // namespace frame_paint
