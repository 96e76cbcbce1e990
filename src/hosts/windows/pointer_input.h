// SPDX-License-Identifier: MIT
// The desktop's mouse as the program's pointer: the window's mouse messages as a position in
// screen pixels and buttons as levels, the desktop's cursor hidden over the client area (the
// picture shows the program's own arrow), the mouse held by the window while a button is down,
// and the moves the program makes.
#pragma once

#include <optional>

#include "hosts/common/pointer_tracker.h"
#include "hosts/windows/win32.h"
#include "platform/host.h"

class PointerInput {
 public:
  explicit PointerInput(PointerTracker& tracker) : tracker_(tracker) {}

  // The answer to a mouse message of the window, or none for any other message.
  std::optional<LRESULT> Handle(HWND window, UINT message, WPARAM w, LPARAM l);

  // Puts the pointer at a screen pixel, and the desktop's mouse on it when there is a window.
  void Warp(HWND window, int x, int y);

 private:
  void MoveTo(HWND window, LPARAM l);
  void Button(HWND window, std::uint8_t button, bool down, LPARAM l);

  PointerTracker& tracker_;
};
