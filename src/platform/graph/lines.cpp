// SPDX-License-Identifier: MIT
// Outlines in the drawing colour: lines, rectangles and circles. Each is cut to the screen
// before its pixels are walked, so far-off coordinates cost no more than the visible part.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <utility>

#include "platform/graph/graph.h"
#include "platform/graph/graph_state.h"
#include "platform/graph/screen_writer.h"
#include "platform/screen_rect.h"

namespace {

using graph_internal::Cost;
using graph_internal::ScreenWriter;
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

// Plots a one-pixel line, both ends included, each pixel once. The endpoints are put in a
// fixed order first, so a line drawn from either end covers the same pixels. Only the steps
// whose major coordinate lies on the screen are walked; the writer drops those whose minor
// coordinate does not.
void DrawLine(std::int64_t x1, std::int64_t y1, std::int64_t x2, std::int64_t y2,
              ScreenWriter& writer, int color) {
  const std::int64_t dx = x2 >= x1 ? x2 - x1 : x1 - x2;
  const std::int64_t dy = y2 >= y1 ? y2 - y1 : y1 - y2;
  const bool alongX = dx >= dy;
  if (alongX ? x1 > x2 : y1 > y2) {
    std::swap(x1, x2);
    std::swap(y1, y2);
  }
  const std::int64_t major = alongX ? dx : dy;
  const std::int64_t start = alongX ? x1 : y1;
  const std::int64_t minorStart = alongX ? y1 : x1;
  const std::int64_t minorSign = (alongX ? y2 >= y1 : x2 >= x1) ? 1 : -1;
  const std::int64_t lastOnScreen = alongX ? LastColumn : LastRow;
  const std::int64_t first = std::max<std::int64_t>(0, -start);
  const std::int64_t last = std::min(major, lastOnScreen - start);
  MinorWalk walk(first, alongX ? dy : dx, major);
  for (std::int64_t i = first; i <= last; ++i, walk.Next()) {
    const std::int64_t minor = minorStart + minorSign * walk.Offset();
    if (alongX) {
      writer.Put(start + i, minor, color);
    } else {
      writer.Put(minor, start + i, color);
    }
  }
}

// A row or column of pixels, cut to the screen first; returns how many were written.
std::uint64_t Run(const ScreenRect& run, ScreenWriter& writer, int color) {
  const std::uint64_t before = writer.Written();
  for (int y = run.y1; y <= run.y2; ++y) {
    for (int x = run.x1; x <= run.x2; ++x) writer.Put(x, y, color);
  }
  return writer.Written() - before;
}

std::uint64_t HorizontalRun(std::int64_t y, std::int64_t xa, std::int64_t xb, ScreenWriter& writer,
                            int color) {
  if (xa > xb) return 0;
  return Run(ClipToScreen(xa, y, xb, y), writer, color);
}

std::uint64_t VerticalRun(std::int64_t x, std::int64_t ya, std::int64_t yb, ScreenWriter& writer,
                          int color) {
  if (ya > yb) return 0;
  return Run(ClipToScreen(x, ya, x, yb), writer, color);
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
  ScreenWriter writer(State().writeMode);
  DrawLine(x1, y1, x2, y2, writer, State().color);
  writer.Charge(Cost::Line, writer.Written());
}

// The four sides share no pixel, so under XORPut drawing a rectangle twice removes it.
void Rectangle(int x1, int y1, int x2, int y2) {
  const std::int64_t left = std::min(x1, x2);
  const std::int64_t right = std::max(x1, x2);
  const std::int64_t top = std::min(y1, y2);
  const std::int64_t bottom = std::max(y1, y2);
  const int color = State().color;
  ScreenWriter writer(State().writeMode);
  writer.Charge(Cost::Line, HorizontalRun(top, left, right, writer, color));
  if (bottom != top) writer.Charge(Cost::Line, HorizontalRun(bottom, left, right, writer, color));
  writer.Charge(Cost::Line, VerticalRun(left, top + 1, bottom - 1, writer, color));
  if (right != left) {
    writer.Charge(Cost::Line, VerticalRun(right, top + 1, bottom - 1, writer, color));
  }
}

// Circles always replace. A negative radius draws nothing.
void Circle(int x, int y, int radius) {
  if (radius < 0) return;
  const std::int64_t cx = x;
  const std::int64_t cy = y;
  const std::int64_t r = radius;
  const std::int64_t reach = r * r + r;
  const int color = State().color;
  ScreenWriter writer;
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
    VerticalRun(column, cy + low, cy + h, writer, color);
    VerticalRun(column, cy - h, cy - std::max<std::int64_t>(low, 1), writer, color);
  }
  writer.Charge(Cost::Line, writer.Written());
}
