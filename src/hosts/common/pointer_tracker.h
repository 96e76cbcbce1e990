// SPDX-License-Identifier: MIT
// The pointer as a window host's input leaves it: the position in screen pixels and the three
// buttons as levels, with every press kept until the next poll, so a click that began and ended
// between two polls is still seen.
#pragma once

#include <cstdint>

#include "platform/host.h"

class PointerTracker {
 public:
  const PointerState& Now() const { return state_; }

  void MoveTo(int x, int y) {
    state_.x = x;
    state_.y = y;
  }

  // LeftButton, RightButton or MiddleButton went down or up; other buttons are not the
  // driver's.
  void Button(std::uint8_t button, bool down) {
    bool* held = Held(button);
    if (held == nullptr) return;
    *held = down;
    if (down) state_.pressedSince |= button;
  }

  // The releases will never arrive (another window took the input); a press not yet reported
  // still counts as a click.
  void ReleaseAll() { state_.left = state_.right = state_.middle = false; }

  bool AnyHeld() const { return state_.left || state_.right || state_.middle; }

  // What a poll reports: each press once.
  PointerState Take() {
    const PointerState reported = state_;
    state_.pressedSince = 0;
    return reported;
  }

 private:
  bool* Held(std::uint8_t button) {
    switch (button) {
      case LeftButton:
        return &state_.left;
      case RightButton:
        return &state_.right;
      case MiddleButton:
        return &state_.middle;
      default:
        return nullptr;
    }
  }

  PointerState state_{ScreenWidth / 2, ScreenHeight / 2};
};
