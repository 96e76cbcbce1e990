// SPDX-License-Identifier: MIT
// Where the window opens: a client area of 640 x 480 times the largest whole factor at which the
// whole window, title bar and borders included, fits the desktop's work area, centred in it.
#pragma once

#include <algorithm>

#include "hosts/common/window_layout.h"
#include "platform/host.h"

namespace window_placement {

// A rectangle as Windows gives them: right and bottom just outside.
struct Box {
  int left = 0;
  int top = 0;
  int right = 0;
  int bottom = 0;
  constexpr int Width() const { return right - left; }
  constexpr int Height() const { return bottom - top; }
  bool operator==(const Box&) const = default;
};

struct Placement {
  int scale = 1;
  Box window;  // the whole window, in desktop pixels
  bool operator==(const Placement&) const = default;
};

// The window's size around a client area of width x height; frame holds how far the title bar
// and borders reach out on each side.
constexpr Box Around(int width, int height, Box frame) {
  return Box{0, 0, width + frame.left + frame.right, height + frame.top + frame.bottom};
}

constexpr Placement Place(Box workArea, Box frame) {
  Placement placement;
  placement.scale = window_layout::FitScale(workArea.Width() - frame.left - frame.right,
                                            workArea.Height() - frame.top - frame.bottom);
  const Box size = Around(ScreenWidth * placement.scale, ScreenHeight * placement.scale, frame);
  // A work area too small for the window keeps the title bar on it, to move the window by.
  const int left = workArea.left + std::max(0, (workArea.Width() - size.Width()) / 2);
  const int top = workArea.top + std::max(0, (workArea.Height() - size.Height()) / 2);
  placement.window = Box{left, top, left + size.Width(), top + size.Height()};
  return placement;
}

}  // namespace window_placement
