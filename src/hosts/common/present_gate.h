// SPDX-License-Identifier: MIT
// Whether a frame needs presenting and when it may be: a frame is shown again only when its
// pixels, its palette or its pointer changed, and at most once an interval.
#pragma once

#include <cstdint>
#include <optional>

#include "platform/host.h"

class PresentGate {
 public:
  explicit PresentGate(std::uint64_t intervalUs) : intervalUs_(intervalUs) {}

  void SetInterval(std::uint64_t intervalUs) { intervalUs_ = intervalUs; }
  // Nothing is shown any more (a display opened or closed): the next frame is presented at once.
  void Forget() {
    shown_.reset();
    lastPresentUs_.reset();
  }
  // Nothing is shown, but the interval since the last present still holds.
  void ForgetPicture() { shown_.reset(); }

  // Whether frame differs from what was last presented.
  bool Changed(const Frame& frame) const { return !shown_ || *shown_ != Shown::Of(frame); }
  // Milliseconds, rounded up, until the next present is allowed at nowUs (0: now).
  int MsUntilAllowed(std::uint64_t nowUs) const {
    if (!lastPresentUs_) return 0;
    const std::uint64_t allowed = *lastPresentUs_ + intervalUs_;
    return nowUs >= allowed ? 0 : static_cast<int>((allowed - nowUs + 999) / 1000);
  }
  // The frame is what the display shows now (sent, or the same as what it showed).
  void Showing(const Frame& frame) { shown_ = Shown::Of(frame); }
  // A present ended at nowUs: the interval counts from there.
  void PresentedAt(std::uint64_t nowUs) { lastPresentUs_ = nowUs; }

 private:
  // What a present showed: frames of the same generation have the same pixels and palette.
  struct Shown {
    std::uint64_t generation = 0;
    bool cursorShown = false;
    int cursorX = 0;
    int cursorY = 0;
    bool operator==(const Shown&) const = default;
    static Shown Of(const Frame& frame) {
      return {frame.generation, frame.cursorShown, frame.cursorX, frame.cursorY};
    }
  };
  std::optional<Shown> shown_;
  std::optional<std::uint64_t> lastPresentUs_;
  std::uint64_t intervalUs_;
};
