// SPDX-License-Identifier: MIT
// What a new frame changes on the window: a copy of the frame last shown, compared with the new
// one, gives the smallest screen rectangle that holds every pixel that looks different (the
// pointer arrow included), so a present repaints and sends only that.
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "platform/cursor_arrow.h"
#include "platform/host.h"

namespace frame_changes {

// A rectangle of screen pixels: x, y of its top-left corner, width and height.
struct ScreenRect {
  int x = 0;
  int y = 0;
  int w = 0;
  int h = 0;
  constexpr bool Empty() const { return w <= 0 || h <= 0; }
  bool operator==(const ScreenRect&) const = default;
};

inline constexpr ScreenRect WholeScreen{0, 0, ScreenWidth, ScreenHeight};

// The smallest rectangle holding both.
constexpr ScreenRect Union(ScreenRect a, ScreenRect b) {
  if (a.Empty()) return b;
  if (b.Empty()) return a;
  const int x1 = std::min(a.x, b.x);
  const int y1 = std::min(a.y, b.y);
  const int x2 = std::max(a.x + a.w, b.x + b.w);
  const int y2 = std::max(a.y + a.h, b.y + b.h);
  return ScreenRect{x1, y1, x2 - x1, y2 - y1};
}

// The part of r that lies on the screen.
constexpr ScreenRect OnScreen(ScreenRect r) {
  const int x1 = std::max(r.x, 0);
  const int y1 = std::max(r.y, 0);
  const int x2 = std::min(r.x + r.w, ScreenWidth);
  const int y2 = std::min(r.y + r.h, ScreenHeight);
  if (x2 <= x1 || y2 <= y1) return ScreenRect{};
  return ScreenRect{x1, y1, x2 - x1, y2 - y1};
}

// Where the arrow covers the screen, or nothing while it is hidden.
constexpr ScreenRect ArrowRect(bool shown, int x, int y) {
  if (!shown) return ScreenRect{};
  return OnScreen(ScreenRect{x, y, cursor_arrow::Width, cursor_arrow::Height});
}

class ShownFrame {
 public:
  // Everything counts as changed until a frame is remembered.
  void Forget() { valid_ = false; }
  void Remember(const Frame& frame) {
    pixels_ = frame.pixels;
    palette_ = frame.palette;
    refreshOn_ = frame.refreshOn;
    arrowShown_ = frame.cursorShown;
    arrowX_ = frame.cursorX;
    arrowY_ = frame.cursorY;
    valid_ = true;
  }

  // The screen rectangle that looks different in frame; empty when nothing does. Another
  // palette, or the refresh switched, changes every pixel.
  ScreenRect Changes(const Frame& frame) const {
    if (!valid_ || frame.refreshOn != refreshOn_) return WholeScreen;
    if (!frame.refreshOn) return ScreenRect{};  // black before and after
    if (frame.palette != palette_) return WholeScreen;
    ScreenRect changed;
    const bool arrowMoved = frame.cursorShown != arrowShown_ ||
                            (arrowShown_ && (frame.cursorX != arrowX_ || frame.cursorY != arrowY_));
    if (arrowMoved) {
      changed = Union(ArrowRect(arrowShown_, arrowX_, arrowY_),
                      ArrowRect(frame.cursorShown, frame.cursorX, frame.cursorY));
    }
    for (int y = 0; y < ScreenHeight; ++y) {
      const std::size_t row = static_cast<std::size_t>(y) * ScreenWidth;
      const std::uint8_t* now = frame.pixels.data() + row;
      const std::uint8_t* before = pixels_.data() + row;
      if (std::memcmp(now, before, ScreenWidth) == 0) continue;
      int first = 0;
      while (now[first] == before[first]) ++first;
      int last = ScreenWidth - 1;
      while (now[last] == before[last]) --last;
      changed = Union(changed, ScreenRect{first, y, last - first + 1, 1});
    }
    return changed;
  }

 private:
  bool valid_ = false;
  std::array<std::uint8_t, ScreenWidth * ScreenHeight> pixels_{};
  std::array<std::uint8_t, 16> palette_{};
  bool refreshOn_ = true;
  bool arrowShown_ = false;
  int arrowX_ = 0;
  int arrowY_ = 0;
};

}  // namespace frame_changes
