// SPDX-License-Identifier: MIT
// Filled areas: the fill style, Bar and FloodFill.
#include <algorithm>
#include <cstdint>
#include <utility>
#include <vector>

#include "platform/graph/graph.h"
#include "platform/graph/graph_state.h"
#include "platform/graph/screen_writer.h"
#include "platform/machine.h"
#include "platform/screen_rect.h"

namespace {

using graph_internal::Cost;
using graph_internal::ScreenWriter;
using graph_internal::State;

// What GraphResult reports for a fill style the unit does not have.
constexpr int GrError = -11;

// The colour the current fill style gives screen pixel (x, y). The user pattern repeats every
// 8 pixels across the whole screen: byte y mod 8, bit 7 for column x mod 8 = 0.
std::uint8_t FillColorAt(int x, int y) {
  const auto& state = State();
  switch (state.fillStyle) {
    case EmptyFill:
      return 0;
    case UserFill: {
      const std::uint8_t row = state.userPattern[static_cast<std::size_t>(y % 8)];
      const bool set = (row >> (7 - x % 8)) & 1;
      return set ? static_cast<std::uint8_t>(state.fillColor) : 0;
    }
    default:
      return static_cast<std::uint8_t>(state.fillColor);
  }
}

std::size_t IndexOf(int x, int y) {
  return static_cast<std::size_t>(y * ScreenWidth + x);
}

}  // namespace

// EmptyFill, SolidFill and UserFill (the last pattern given to SetFillPattern) are the styles
// there are; any other style is refused with grError and changes nothing.
void SetFillStyle(int pattern, int color) {
  if (pattern != EmptyFill && pattern != SolidFill && pattern != UserFill) {
    State().result = GrError;
    return;
  }
  State().fillStyle = pattern;
  State().fillColor = color & 15;
}

void SetFillPattern(const FillPatternType& pattern, int color) {
  State().userPattern = pattern;
  State().fillStyle = UserFill;
  State().fillColor = color & 15;
}

void Bar(int x1, int y1, int x2, int y2) {
  const ScreenRect bar = ClipToScreen(x1, y1, x2, y2);
  ScreenWriter writer;
  for (int y = bar.y1; y <= bar.y2; ++y) {
    for (int x = bar.x1; x <= bar.x2; ++x) writer.Put(x, y, FillColorAt(x, y));
  }
  writer.Charge(Cost::Bar, writer.Written());
}

// Spreads four-way from (x, y) over every pixel not of the border colour. Pixels already
// reached are remembered, never judged by their colour again, so a pattern that paints a
// pixel in the colour it had (or in the border colour) neither stops the fill nor makes it
// run for ever. Rows are filled span by span from an explicit stack.
void FloodFill(int x, int y, int border) {
  const auto borderColor = static_cast<std::uint8_t>(border & 15);
  const Frame& display = machine::Display();
  ScreenWriter writer;
  if (ClipToScreen(x, y, x, y).Empty() || display.At(x, y) == borderColor) {
    writer.Charge(Cost::Fill, 0);
    return;
  }
  std::vector<bool> reached(static_cast<std::size_t>(ScreenWidth * ScreenHeight), false);
  auto open = [&](int px, int py) {
    return !reached[IndexOf(px, py)] && display.pixels[IndexOf(px, py)] != borderColor;
  };
  std::vector<std::pair<int, int>> seeds{{x, y}};
  while (!seeds.empty()) {
    const auto [sx, sy] = seeds.back();
    seeds.pop_back();
    if (!open(sx, sy)) continue;
    int left = sx;
    while (left > 0 && open(left - 1, sy)) --left;
    int right = sx;
    while (right < ScreenWidth - 1 && open(right + 1, sy)) ++right;
    for (int px = left; px <= right; ++px) {
      reached[IndexOf(px, sy)] = true;
      writer.Put(px, sy, FillColorAt(px, sy));
    }
    // One seed for each run of open pixels in the rows above and below the span.
    for (const int ny : {sy - 1, sy + 1}) {
      if (ny < 0 || ny >= ScreenHeight) continue;
      bool inRun = false;
      for (int px = left; px <= right; ++px) {
        const bool isOpen = open(px, ny);
        if (isOpen && !inRun) seeds.emplace_back(px, ny);
        inRun = isOpen;
      }
    }
  }
  writer.Charge(Cost::Fill, writer.Written());
}
