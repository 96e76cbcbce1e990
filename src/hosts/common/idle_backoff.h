// SPDX-License-Identifier: MIT
// How long a window host (the desktop's, the browser's) lets a polling loop wait for input. A loop
// that has seen nothing happen for a while is idle and may wait much longer, since input ends the
// wait at once anyway; but a held button is something happening: the program acts on it at every
// pass, and no event would end a long wait, so while any button is down every wait stays as asked.
#pragma once

#include <algorithm>

#include "platform/host.h"

class IdleBackoff {
 public:
  // Waits in a row with the pointer unchanged and no button down before the loop counts as
  // idle, and how long an idle loop's waits may then last.
  static constexpr int IdleAfterWaits = 50;
  static constexpr int IdleWaitMs = 200;

  // Every poll reports what it returned.
  void Polled(const PointerState& pointer) {
    if (pointer != last_ || AnyButton(pointer)) quietWaits_ = 0;
    last_ = pointer;
  }

  // Every sleep of the program reports itself. A loop that sleeps between its polls (the attract
  // prompt's banner steps) is paced by its own sleeps and costs little; a longer wait would only
  // stretch each of its passes.
  void Slept() { quietWaits_ = 0; }

  // The length of a wait the program asked to last maxMs.
  int WaitMs(int maxMs) {
    if (AnyButton(last_)) return maxMs;
    if (quietWaits_ < IdleAfterWaits) {
      ++quietWaits_;
      return maxMs;
    }
    return std::max(maxMs, IdleWaitMs);
  }

 private:
  static bool AnyButton(const PointerState& pointer) {
    return pointer.left || pointer.right || pointer.middle;
  }

  PointerState last_{ScreenWidth / 2, ScreenHeight / 2};
  int quietWaits_ = 0;
};
