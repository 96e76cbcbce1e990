// SPDX-License-Identifier: MIT
// The browser host: the machine's screen on the page's canvas, the browser's pointer over it as
// the mouse, and the page's clock. Every sleep and every wait for input gives the browser its
// turn, so the page stays alive and an idle program costs next to nothing. Closing the tab ends
// the program; nothing else asks it to stop.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "hosts/common/idle_backoff.h"
#include "hosts/common/present_gate.h"
#include "hosts/common/sleep_schedule.h"
#include "platform/host.h"

class WebHost final : public Host {
 public:
  WebHost();

  void OpenDisplay() override;
  void CloseDisplay() override;
  void Present(const Frame& frame) override;
  PointerState Poll() override;
  void WaitForInput(int maxMs) override;
  std::uint64_t NowMs() override;
  void SleepMs(int ms) override;
  void WarpPointer(int x, int y) override;
  PointerDevice Pointer() override { return PointerDevice::Driver; }
  std::optional<int> QuitRequest() override { return std::nullopt; }
  void ShowStop(const std::string& message) override { stop_ = message; }

  // After the run: the page shows that the program has ended, and why when a stop said so.
  void ShowEnded(int exitCode);

 private:
  std::uint64_t NowUs() const;
  // The clock in whole milliseconds, in microseconds: what the present gate counts by here.
  std::uint64_t WholeMsUs() const;
  bool PresentPending() const;
  int MsUntilPresentAllowed() const;
  void PresentIfDue();
  void Render();
  // Sleeps through the browser, cut short to show a pending frame in time.
  void SleepSlice(std::uint64_t untilUs);
  // Gives the browser a turn when the program has kept it waiting too long.
  void LetBrowserBreathe();

  double startMs_ = 0;
  std::optional<std::uint64_t> clockStart_;  // set at the clock's first reading
  std::uint64_t firstReadingMs_ = 0;
  SleepSchedule schedule_;
  std::uint64_t lastTurnUs_ = 0;  // when the browser last had its turn

  bool displayOpen_ = false;
  const Frame* frame_ = nullptr;
  // At most about 60 presents a second, counted in whole milliseconds of the browser's clock.
  PresentGate gate_{16000};
  std::vector<std::uint32_t> picture_;

  IdleBackoff backoff_;
  std::string stop_;
  // A warp holds until the browser's pointer moves away from where it was at the warp.
  std::optional<std::pair<int, int>> warp_;
  std::pair<int, int> warpedFrom_{0, 0};
};
