// SPDX-License-Identifier: MIT
#include "hosts/common/real_time_host.h"

#include <algorithm>
#include <optional>

#include "hosts/common/wait_slice.h"

namespace {

// A poll this soon after the last look for input uses what that look brought.
constexpr std::uint64_t PumpIntervalUs = 1000;

}  // namespace

PointerState RealTimeHost::Poll() {
  // A wait that just returned has looked already; the program's polling loops poll right after
  // waiting, and a second trip to the display server would only cost time.
  if (NowUs() - lastPumpUs_ >= PumpIntervalUs) Pump();
  PresentIfDue();
  const PointerState reported = tracker_.Take();
  backoff_.Polled(reported);
  return reported;
}

void RealTimeHost::WaitForInput(int maxMs) {
  PresentIfDue();
  maxMs = std::max(backoff_.WaitMs(maxMs), 0);
  if (!PresentPending() && SleptShortWait(maxMs)) return;
  const std::uint64_t deadline = NowUs() + static_cast<std::uint64_t>(maxMs) * 1000;
  while (!QuitRequest()) {
    const std::uint64_t now = NowUs();
    if (now >= deadline) return;
    if (WaitSlice(deadline, now)) return;
  }
}

void RealTimeHost::SleepMs(int ms) {
  backoff_.Slept();
  const std::uint64_t deadline = schedule_.Due(ms, NowUs());
  Pump();
  PresentIfDue();
  while (!QuitRequest()) {
    const std::uint64_t now = NowUs();
    if (now >= deadline) break;
    WaitSlice(deadline, now);
  }
}

bool RealTimeHost::WaitSlice(std::uint64_t deadlineUs, std::uint64_t nowUs) {
  const std::optional<int> untilPresent =
      PresentPending() ? std::optional<int>(MsUntilPresentAllowed()) : std::nullopt;
  const bool got = WaitForEvent(WaitSliceMs(deadlineUs, nowUs, LongestSliceMs(), untilPresent));
  lastPumpUs_ = NowUs();
  PresentIfDue();
  return got;
}

void RealTimeHost::Pump() {
  PumpEvents();
  lastPumpUs_ = NowUs();
}

std::uint64_t RealTimeHost::NowMs() {
  return NowUs() / 1000;
}

std::uint64_t RealTimeHost::WallClockUs() {
  return static_cast<std::uint64_t>(std::chrono::duration_cast<std::chrono::microseconds>(
                                        std::chrono::system_clock::now().time_since_epoch())
                                        .count());
}

std::uint64_t RealTimeHost::NowUs() const {
  return static_cast<std::uint64_t>(std::chrono::duration_cast<std::chrono::microseconds>(
                                        std::chrono::steady_clock::now() - start_)
                                        .count());
}
