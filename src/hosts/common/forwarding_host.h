// SPDX-License-Identifier: MIT
// A host that passes every call on to another one: what is put in front of a host to watch it
// or to change one thing overrides only that and calls the base for the rest.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "platform/host.h"

class ForwardingHost : public Host {
 public:
  explicit ForwardingHost(Host& inner) : inner_(inner) {}

  void OpenDisplay() override { inner_.OpenDisplay(); }
  void CloseDisplay() override { inner_.CloseDisplay(); }
  void Present(const Frame& frame) override { inner_.Present(frame); }
  PointerState Poll() override { return inner_.Poll(); }
  void WaitForInput(int maxMs) override { inner_.WaitForInput(maxMs); }
  std::uint64_t NowMs() override { return inner_.NowMs(); }
  void SleepMs(int ms) override { inner_.SleepMs(ms); }
  std::uint64_t WallClockUs() override { return inner_.WallClockUs(); }
  void WarpPointer(int x, int y) override { inner_.WarpPointer(x, y); }
  PointerDevice Pointer() override { return inner_.Pointer(); }
  std::optional<int> QuitRequest() override { return inner_.QuitRequest(); }
  std::optional<std::string> TakeDroppedFile() override { return inner_.TakeDroppedFile(); }
  void ShowStop(const std::string& message) override { inner_.ShowStop(message); }

 protected:
  Host& Inner() const { return inner_; }

 private:
  Host& inner_;
};
