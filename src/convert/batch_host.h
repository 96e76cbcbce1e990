// SPDX-License-Identifier: MIT
// The machine's host for batch work: no window, no pointer movement, no waiting, never asked to
// stop. Pacing is off while it is attached, so the program's own drawing runs at full speed.
#pragma once

#include "platform/host.h"

class BatchHost final : public Host {
 public:
  void OpenDisplay() override {}
  void CloseDisplay() override {}
  void Present(const Frame&) override {}
  PointerState Poll() override { return {}; }
  void WaitForInput(int) override {}
  std::uint64_t NowMs() override { return 0; }
  void SleepMs(int) override {}
  void WarpPointer(int, int) override {}
  PointerDevice Pointer() override { return PointerDevice::Driver; }
  std::optional<int> QuitRequest() override { return std::nullopt; }
};
