// SPDX-License-Identifier: MIT
// What the graphics unit's parts share: the drawing state InitGraph sets up, and what each kind
// of drawing costs in time. The pixels themselves are written through screen_writer.h.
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

// Pacing: each call charges a fixed part plus a part per pixel touched.
enum class Cost { Pixel, Line, Bar, Fill, Text, Image, Query };
void Charge(Cost kind, std::uint64_t pixels);
// Forgets the part of a microsecond not yet charged, so every run paces from the same start.
void ResetPacing();

}  // namespace graph_internal
