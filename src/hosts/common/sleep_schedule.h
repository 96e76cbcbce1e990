// SPDX-License-Identifier: MIT
// The schedule the program's sleeps keep on a real clock: each ends `ms` after the previous one
// was due, so the time spent drawing and presenting in between is taken off, as it was part of
// what the pacing charged. A schedule too far behind (the program waited for input, or stalled)
// starts afresh, so a stall is not made up for.
#pragma once

#include <algorithm>
#include <cstdint>

class SleepSchedule {
 public:
  // A schedule this far behind the clock starts afresh rather than catching up.
  static constexpr std::uint64_t MaxBehindUs = 50000;

  // When a sleep of ms asked for at nowUs is due to end, on the host's clock in microseconds.
  std::uint64_t Due(int ms, std::uint64_t nowUs) {
    const std::uint64_t asked = static_cast<std::uint64_t>(std::max(ms, 0)) * 1000;
    if (dueUs_ + MaxBehindUs < nowUs || dueUs_ > nowUs) dueUs_ = nowUs;
    dueUs_ += asked;
    return dueUs_;
  }

 private:
  std::uint64_t dueUs_ = 0;  // when the last sleep was due to end
};
