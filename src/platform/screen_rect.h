// SPDX-License-Identifier: MIT
// A rectangle of screen pixels, both corners included, as the graphics unit's operations take
// them (Bar(x1, y1, x2, y2)). The one rectangle type of the machine.
#pragma once

#include <algorithm>
#include <cstdint>

#include "platform/host.h"

struct ScreenRect {
  int x1 = 0;
  int y1 = 0;
  int x2 = -1;
  int y2 = -1;

  constexpr bool Empty() const { return x2 < x1 || y2 < y1; }
  constexpr int Width() const { return Empty() ? 0 : x2 - x1 + 1; }
  constexpr int Height() const { return Empty() ? 0 : y2 - y1 + 1; }
  bool operator==(const ScreenRect&) const = default;
};

inline constexpr ScreenRect WholeScreen{0, 0, ScreenWidth - 1, ScreenHeight - 1};

// The part of the rectangle between two corners, in either order, that lies on the screen;
// empty when none does. The corners may lie anywhere, far off the screen included.
constexpr ScreenRect ClipToScreen(std::int64_t xa, std::int64_t ya, std::int64_t xb,
                                  std::int64_t yb) {
  const std::int64_t left = std::max<std::int64_t>(std::min(xa, xb), 0);
  const std::int64_t top = std::max<std::int64_t>(std::min(ya, yb), 0);
  const std::int64_t right = std::min<std::int64_t>(std::max(xa, xb), ScreenWidth - 1);
  const std::int64_t bottom = std::min<std::int64_t>(std::max(ya, yb), ScreenHeight - 1);
  if (left > right || top > bottom) return ScreenRect{};
  return ScreenRect{static_cast<int>(left), static_cast<int>(top), static_cast<int>(right),
                    static_cast<int>(bottom)};
}

// The part of r that lies on the screen; an empty r stays empty.
constexpr ScreenRect OnScreen(ScreenRect r) {
  return r.Empty() ? ScreenRect{} : ClipToScreen(r.x1, r.y1, r.x2, r.y2);
}

// The smallest rectangle holding both.
constexpr ScreenRect Union(ScreenRect a, ScreenRect b) {
  if (a.Empty()) return b;
  if (b.Empty()) return a;
  return ScreenRect{std::min(a.x1, b.x1), std::min(a.y1, b.y1), std::max(a.x2, b.x2),
                    std::max(a.y2, b.y2)};
}
