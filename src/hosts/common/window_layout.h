// SPDX-License-Identifier: MIT
// Where the 640 x 480 picture lies in the window: the largest whole-number scale that fits,
// centred, with black bars around it. Integer scaling keeps every pixel square and sharp.
#pragma once

#include <algorithm>

#include "platform/host.h"

namespace window_layout {

struct Point {
  int x = 0;
  int y = 0;
  bool operator==(const Point&) const = default;
};

// The largest whole-number scale at which 640 x 480 fits into width x height; never below 1.
constexpr int FitScale(int width, int height) {
  return std::max(1, std::min(width / ScreenWidth, height / ScreenHeight));
}

struct Layout {
  int scale = 1;
  Point origin;  // top-left corner of the picture, in output pixels

  // The picture fitted into an output of width x height pixels.
  static constexpr Layout Fit(int width, int height) {
    Layout layout;
    layout.scale = FitScale(width, height);
    layout.origin.x = (width - ScreenWidth * layout.scale) / 2;
    layout.origin.y = (height - ScreenHeight * layout.scale) / 2;
    return layout;
  }

  // The screen pixel under an output pixel; points on the bars or outside the window count as
  // the nearest edge pixel.
  constexpr Point ToScreen(Point output) const {
    return Point{std::clamp((output.x - origin.x) / scale, 0, ScreenWidth - 1),
                 std::clamp((output.y - origin.y) / scale, 0, ScreenHeight - 1)};
  }

  // The output pixel at the centre of a screen pixel's scaled square.
  constexpr Point ToOutput(Point screen) const {
    return Point{origin.x + screen.x * scale + scale / 2, origin.y + screen.y * scale + scale / 2};
  }
};

// Window coordinates and output pixels differ on high-density displays; converts between them
// by the ratio of the two sizes.
constexpr int Rescale(int value, int from, int to) {
  return from > 0 ? static_cast<int>(static_cast<long long>(value) * to / from) : value;
}

}  // namespace window_layout
