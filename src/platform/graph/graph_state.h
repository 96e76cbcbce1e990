// SPDX-License-Identifier: MIT
// What the graphics unit's parts share: the drawing state InitGraph sets up, the one pixel
// writer every primitive goes through, and what each kind of drawing costs in time.
#pragma once

#include <cstdint>

#include "platform/graph/graph.h"

namespace graph_internal {

struct GraphState {
  int color = 15;
  int writeMode = CopyPut;
  int fillStyle = SolidFill;
  int fillColor = 15;
  FillPatternType userPattern{0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};
  int font = DefaultFont;
  int direction = HorizDir;
  int charSize = 1;
  int result = 0;
};

GraphState& State();
void ResetState();

// Sets one pixel, clipped to the screen, replacing what was there. Colours count modulo 16.
inline void Plot(int x, int y, int color);
// The same under a line write mode: XORPut combines the colour with what is there.
inline void PlotInMode(int x, int y, int color, int mode);
bool OnScreen(int x, int y);

// Pacing: each call charges a fixed part plus a part per pixel touched.
enum class Cost { Pixel, Line, Bar, Fill, Text, Image, Query };
void Charge(Cost kind, std::uint64_t pixels);
// Forgets the part of a microsecond not yet charged, so every run paces from the same start.
void ResetPacing();

}  // namespace graph_internal

#include "platform/machine.h"

namespace graph_internal {
inline bool OnScreen(int x, int y) {
  return x >= 0 && x < ScreenWidth && y >= 0 && y < ScreenHeight;
}
inline void Plot(int x, int y, int color) {
  if (!OnScreen(x, y)) return;
  Frame& display = machine::Display();
  display.pixels[static_cast<std::size_t>(y * ScreenWidth + x)] =
      static_cast<std::uint8_t>(color & 15);
  machine::MarkChanged();
}
inline void PlotInMode(int x, int y, int color, int mode) {
  if (!OnScreen(x, y)) return;
  std::uint8_t& pixel = machine::Display().pixels[static_cast<std::size_t>(y * ScreenWidth + x)];
  pixel = static_cast<std::uint8_t>(mode == XORPut ? (pixel ^ color) & 15 : color & 15);
  machine::MarkChanged();
}
}  // namespace graph_internal
