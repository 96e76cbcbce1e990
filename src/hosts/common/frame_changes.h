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

#include "hosts/common/cursor_arrow.h"
#include "platform/host.h"
#include "platform/screen_rect.h"

namespace frame_changes {

// Where the arrow covers the screen, or nothing while it is hidden.
constexpr ScreenRect ArrowRect(bool shown, int x, int y) {
  if (!shown) return ScreenRect{};
  return OnScreen(ScreenRect{x, y, x + cursor_arrow::Width - 1, y + cursor_arrow::Height - 1});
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
      changed = Union(changed, ScreenRect{first, y, last, y});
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
