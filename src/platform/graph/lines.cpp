// SPDX-License-Identifier: MIT
// Outlines in the drawing colour: lines, rectangles and circles. Each is cut to the screen
// before its pixels are walked, so far-off coordinates cost no more than the visible part.
#include <algorithm>
#include <cmath>
#include <cstdint>

#include "platform/graph/graph.h"
#include "platform/graph/graph_state.h"

namespace {

using graph_internal::PlotInMode;
using graph_internal::State;

constexpr std::int64_t LastColumn = ScreenWidth - 1;
constexpr std::int64_t LastRow = ScreenHeight - 1;

// Step i of a line whose minor axis moves `minor` while the major axis moves `major` lands
// at minor offset round(i * minor / major), halves rounded up. The first visible step is
// worked out directly, so a line can start there; the rest follow one step at a time.
class MinorWalk {
 public:
  MinorWalk(std::int64_t i, std::int64_t minor, std::int64_t major) {
    if (major == 0) return;
    const __int128 twice = static_cast<__int128>(2) * i * minor + major;
    denominator_ = 2 * major;
    step_ = 2 * minor;
    offset_ = static_cast<std::int64_t>(twice / denominator_);
    rest_ = static_cast<std::int64_t>(twice % denominator_);
  }
  std::int64_t Offset() const { return offset_; }
  void Next() {
    rest_ += step_;  // minor <= major, so the offset moves at most one a step
    if (rest_ >= denominator_) {
      rest_ -= denominator_;
      ++offset_;
    }
  }

 private:
  std::int64_t offset_ = 0;
  std::int64_t rest_ = 0;
  std::int64_t step_ = 0;
  std::int64_t denominator_ = 1;
};

inline void PutInMode(std::uint8_t& pixel, int color, int mode) {
  pixel = static_cast<std::uint8_t>(mode == XORPut ? (pixel ^ color) & 15 : color & 15);
}

// The same walk for a line whose ends both lie on the screen, as nearly every line the program
// draws: a pointer steps along the major axis and across when the minor offset moves.
template <bool Xor>
std::uint64_t WalkOnScreen(std::uint8_t* pixel, std::int64_t major, std::int64_t minor,
                           std::ptrdiff_t majorStep, std::ptrdiff_t minorStep, int color) {
  const auto c = static_cast<std::uint8_t>(color & 15);
  std::int64_t rest = major;  // step 0 of MinorWalk: offset 0, rest `major`
  for (std::int64_t i = 0;;) {
    *pixel = Xor ? static_cast<std::uint8_t>((*pixel ^ c) & 15) : c;
    if (++i > major) break;
    pixel += majorStep;
    rest += 2 * minor;
    if (rest >= 2 * major) {
      rest -= 2 * major;
      pixel += minorStep;
    }
  }
  return static_cast<std::uint64_t>(major + 1);
}

// Plots a one-pixel line, both ends included, each pixel once. The endpoints are put in a
// fixed order first, so a line drawn from either end covers the same pixels.
std::uint64_t DrawLine(std::int64_t x1, std::int64_t y1, std::int64_t x2, std::int64_t y2,
                       int color, int mode) {
  const std::int64_t dx = x2 >= x1 ? x2 - x1 : x1 - x2;
  const std::int64_t dy = y2 >= y1 ? y2 - y1 : y1 - y2;
  auto& pixels = machine::Display().pixels;
  std::uint64_t plotted = 0;
  const auto onScreen = [](std::int64_t x, std::int64_t y) {
    return x >= 0 && x <= LastColumn && y >= 0 && y <= LastRow;
  };
  if (onScreen(x1, y1) && onScreen(x2, y2)) {
    if (dx >= dy ? x1 > x2 : y1 > y2) {
      std::swap(x1, x2);
      std::swap(y1, y2);
    }
    std::uint8_t* start = &pixels[static_cast<std::size_t>(y1 * ScreenWidth + x1)];
    const std::ptrdiff_t across =
        dx >= dy ? (y2 >= y1 ? ScreenWidth : -ScreenWidth) : (x2 >= x1 ? 1 : -1);
    const std::ptrdiff_t along = dx >= dy ? 1 : ScreenWidth;
    const std::int64_t major = std::max(dx, dy);
    const std::int64_t minor = std::min(dx, dy);
    plotted = mode == XORPut ? WalkOnScreen<true>(start, major, minor, along, across, color)
                             : WalkOnScreen<false>(start, major, minor, along, across, color);
    machine::MarkChanged();
    return plotted;
  }
  if (dx >= dy) {
    if (x1 > x2) {
      std::swap(x1, x2);
      std::swap(y1, y2);
    }
    const std::int64_t sy = y2 >= y1 ? 1 : -1;
    const std::int64_t first = std::max<std::int64_t>(0, -x1);
    const std::int64_t last = std::min(dx, LastColumn - x1);
    MinorWalk walk(first, dy, dx);
    for (std::int64_t i = first; i <= last; ++i, walk.Next()) {
      const std::int64_t y = y1 + sy * walk.Offset();
      if (y < 0 || y > LastRow) continue;
      PutInMode(pixels[static_cast<std::size_t>(y * ScreenWidth + x1 + i)], color, mode);
      ++plotted;
    }
  } else {
    if (y1 > y2) {
      std::swap(x1, x2);
      std::swap(y1, y2);
    }
    const std::int64_t sx = x2 >= x1 ? 1 : -1;
    const std::int64_t first = std::max<std::int64_t>(0, -y1);
    const std::int64_t last = std::min(dy, LastRow - y1);
    MinorWalk walk(first, dx, dy);
    for (std::int64_t i = first; i <= last; ++i, walk.Next()) {
      const std::int64_t x = x1 + sx * walk.Offset();
      if (x < 0 || x > LastColumn) continue;
      PutInMode(pixels[static_cast<std::size_t>((y1 + i) * ScreenWidth + x)], color, mode);
      ++plotted;
    }
  }
  if (plotted > 0) machine::MarkChanged();
  return plotted;
}

std::uint64_t HorizontalRun(std::int64_t y, std::int64_t xa, std::int64_t xb, int color, int mode) {
  if (y < 0 || y > LastRow) return 0;
  xa = std::max<std::int64_t>(xa, 0);
  xb = std::min(xb, LastColumn);
  for (std::int64_t x = xa; x <= xb; ++x) {
    PlotInMode(static_cast<int>(x), static_cast<int>(y), color, mode);
  }
  return xb >= xa ? static_cast<std::uint64_t>(xb - xa + 1) : 0;
}

std::uint64_t VerticalRun(std::int64_t x, std::int64_t ya, std::int64_t yb, int color, int mode) {
  if (x < 0 || x > LastColumn) return 0;
  ya = std::max<std::int64_t>(ya, 0);
  yb = std::min(yb, LastRow);
  for (std::int64_t y = ya; y <= yb; ++y) {
    PlotInMode(static_cast<int>(x), static_cast<int>(y), color, mode);
  }
  return yb >= ya ? static_cast<std::uint64_t>(yb - ya + 1) : 0;
}

// The largest h with h * h <= n.
std::int64_t SquareRootDown(std::int64_t n) {
  auto h = static_cast<std::int64_t>(std::sqrt(static_cast<long double>(n)));
  while (h > 0 && h * h > n) --h;
  while ((h + 1) * (h + 1) <= n) ++h;
  return h;
}

// A circle is the rim of the disc of pixels with dx² + dy² <= r² + r: the disc's pixels that
// have a side-neighbour outside it. Any four-way path out of the disc crosses the rim, so a
// flood fill started inside cannot leak. Column dx of the disc spans dy = -h .. h; this is h,
// or -1 for a column the disc does not reach.
std::int64_t DiscHalfHeight(std::int64_t dx, std::int64_t reach) {
  const std::int64_t square = dx * dx;
  return square > reach ? -1 : SquareRootDown(reach - square);
}

}  // namespace

void Line(int x1, int y1, int x2, int y2) {
  const std::uint64_t plotted = DrawLine(x1, y1, x2, y2, State().color, State().writeMode);
  graph_internal::Charge(graph_internal::Cost::Line, plotted);
}

// The four sides share no pixel, so under XORPut drawing a rectangle twice removes it.
void Rectangle(int x1, int y1, int x2, int y2) {
  const std::int64_t left = std::min(x1, x2);
  const std::int64_t right = std::max(x1, x2);
  const std::int64_t top = std::min(y1, y2);
  const std::int64_t bottom = std::max(y1, y2);
  const int color = State().color;
  const int mode = State().writeMode;
  using graph_internal::Charge;
  using graph_internal::Cost;
  Charge(Cost::Line, HorizontalRun(top, left, right, color, mode));
  if (bottom != top) Charge(Cost::Line, HorizontalRun(bottom, left, right, color, mode));
  Charge(Cost::Line, VerticalRun(left, top + 1, bottom - 1, color, mode));
  if (right != left) Charge(Cost::Line, VerticalRun(right, top + 1, bottom - 1, color, mode));
}

// Circles always replace. A negative radius draws nothing.
void Circle(int x, int y, int radius) {
  if (radius < 0) return;
  const std::int64_t cx = x;
  const std::int64_t cy = y;
  const std::int64_t r = radius;
  const std::int64_t reach = r * r + r;
  const int color = State().color;
  std::uint64_t plotted = 0;
  const std::int64_t firstColumn = std::max<std::int64_t>(0, cx - r);
  const std::int64_t lastColumn = std::min(LastColumn, cx + r);
  for (std::int64_t column = firstColumn; column <= lastColumn; ++column) {
    const std::int64_t dx = column - cx;
    const std::int64_t h = DiscHalfHeight(dx, reach);
    if (h < 0) continue;
    const std::int64_t lowerNeighbour =
        std::min(DiscHalfHeight(dx - 1, reach), DiscHalfHeight(dx + 1, reach));
    // Rows from `low` outwards to h lie on the rim; the top and bottom ends always do.
    const std::int64_t low = std::min(lowerNeighbour + 1, h);
    plotted += VerticalRun(column, cy + low, cy + h, color, CopyPut);
    plotted += VerticalRun(column, cy - h, cy - std::max<std::int64_t>(low, 1), color, CopyPut);
  }
  graph_internal::Charge(graph_internal::Cost::Line, plotted);
}
