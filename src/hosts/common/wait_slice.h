// SPDX-License-Identifier: MIT
// How long one wait of a window host may block before it looks again: up to the deadline, but no
// longer than the host can go without looking (for a quit request no event announces), and no
// longer than until a frame that waits to be shown may be.
#pragma once

#include <algorithm>
#include <cstdint>
#include <optional>

// Milliseconds, rounded up, from nowUs to deadlineUs, at most longestMs; 0 once the deadline
// has passed. msUntilPresent is set while a frame waits to be shown.
constexpr int WaitSliceMs(std::uint64_t deadlineUs, std::uint64_t nowUs, int longestMs,
                          std::optional<int> msUntilPresent) {
  if (nowUs >= deadlineUs) return 0;
  const std::uint64_t left = (deadlineUs - nowUs + 999) / 1000;
  int slice = static_cast<int>(
      std::min<std::uint64_t>(left, static_cast<std::uint64_t>(std::max(longestMs, 0))));
  if (msUntilPresent) slice = std::min(slice, std::max(*msUntilPresent, 0));
  return slice;
}
