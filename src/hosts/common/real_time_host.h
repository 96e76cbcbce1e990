// SPDX-License-Identifier: MIT
// What the window hosts (the desktop's SDL window, the Win32 window) share on a real clock: the
// time, sleeps kept on the sleep schedule, waits for input that lengthen while the program is
// idle, and polls of the pointer, all of them letting the window present the frames that are
// due and ending at a quit request. A host says how to fetch input, how to wait for it and how
// to present.
#pragma once

#include <chrono>
#include <cstdint>

#include "hosts/common/idle_backoff.h"
#include "hosts/common/pointer_tracker.h"
#include "hosts/common/sleep_schedule.h"
#include "platform/host.h"

class RealTimeHost : public Host {
 public:
  PointerState Poll() override;
  void WaitForInput(int maxMs) override;
  std::uint64_t NowMs() override;
  std::uint64_t WallClockUs() override;
  void SleepMs(int ms) override;

 protected:
  std::uint64_t NowUs() const;

  // Fetches the input waiting and handles all of it.
  void Pump();

  // The pointer as the input left it.
  PointerTracker& Tracker() { return tracker_; }

 private:
  // Fetches and handles the input waiting.
  virtual void PumpEvents() = 0;
  // Waits up to ms for input, then handles all of it; true when some came.
  virtual bool WaitForEvent(int ms) = 0;
  // A wait of ms too short to be worth asking for input, slept out; false when it is not one.
  virtual bool SleptShortWait(int /*ms*/) { return false; }
  // How long a wait may go without looking for a quit request that no input announces.
  virtual int LongestSliceMs() const = 0;
  // Whether a frame waits to be shown, and in how many milliseconds it may be (0: now).
  virtual bool PresentPending() const = 0;
  virtual int MsUntilPresentAllowed() = 0;
  virtual void PresentIfDue() = 0;

  bool WaitSlice(std::uint64_t deadlineUs, std::uint64_t nowUs);

  std::chrono::steady_clock::time_point start_ = std::chrono::steady_clock::now();
  std::uint64_t lastPumpUs_ = 0;
  SleepSchedule schedule_;
  IdleBackoff backoff_;
  PointerTracker tracker_;
};
