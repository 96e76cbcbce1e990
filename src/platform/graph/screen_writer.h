// SPDX-License-Identifier: MIT
// The one way the graphics unit changes the screen. A primitive makes a writer in its write
// mode and puts its pixels through it: each is clipped to the screen and combined with what is
// there by the mode. Before the primitive's cost is charged (and the frame may be shown), the
// writer marks the frame changed, once, if it wrote anything since it last did.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/graph/graph_state.h"
#include "platform/host.h"
#include "platform/screen_rect.h"

namespace graph_internal {

// The PutImage modes beyond NormalPut (CopyPut) and XORPut; lines take the first two only.
inline constexpr int OrPut = 2;
inline constexpr int AndPut = 3;
inline constexpr int NotPut = 4;

class ScreenWriter {
 public:
  // mode is one of CopyPut (NormalPut), XORPut, OrPut, AndPut, NotPut.
  explicit ScreenWriter(int mode = CopyPut);
  ~ScreenWriter() { MarkChanged(); }
  ScreenWriter(const ScreenWriter&) = delete;
  ScreenWriter& operator=(const ScreenWriter&) = delete;

  // Writes colour (its low four bits) at (x, y); false, writing nothing, off the screen.
  bool Put(std::int64_t x, std::int64_t y, int color) {
    if (x < 0 || x >= ScreenWidth || y < 0 || y >= ScreenHeight) return false;
    std::uint8_t& pixel = pixels_[static_cast<std::size_t>(y * ScreenWidth + x)];
    pixel = Combine(pixel, static_cast<std::uint8_t>(color & 15));
    ++written_;
    return true;
  }
  // Pixels written so far.
  std::uint64_t Written() const { return written_; }
  // Marks the frame changed, then charges kind for pixels.
  void Charge(Cost kind, std::uint64_t pixels);

 private:
  std::uint8_t Combine(std::uint8_t screen, std::uint8_t color) const {
    switch (mode_) {
      case XORPut:
        return screen ^ color;
      case OrPut:
        return screen | color;
      case AndPut:
        return screen & color;
      case NotPut:
        return static_cast<std::uint8_t>(~color & 15);
      default:
        return color;
    }
  }
  void MarkChanged();

  std::uint8_t* pixels_;
  int mode_;
  std::uint64_t written_ = 0;
  std::uint64_t marked_ = 0;  // Written() when the frame was last marked
};

}  // namespace graph_internal
