// SPDX-License-Identifier: MIT
#include "hosts/windows/pointer_input.h"

#include <algorithm>

#include "hosts/windows/main_window.h"

namespace {

// The client-area point of a mouse message: signed, as a held mouse can leave the window.
window_layout::Point PointOf(LPARAM l) {
  return window_layout::Point{static_cast<short>(LOWORD(l)), static_cast<short>(HIWORD(l))};
}

}  // namespace

std::optional<LRESULT> PointerInput::Handle(HWND window, UINT message, WPARAM, LPARAM l) {
  switch (message) {
    case WM_MOUSEMOVE:
      MoveTo(window, l);
      return 0;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP:
      Button(window, LeftButton, message == WM_LBUTTONDOWN, l);
      return 0;
    case WM_RBUTTONDOWN:
    case WM_RBUTTONUP:
      Button(window, RightButton, message == WM_RBUTTONDOWN, l);
      return 0;
    case WM_MBUTTONDOWN:
    case WM_MBUTTONUP:
      Button(window, MiddleButton, message == WM_MBUTTONDOWN, l);
      return 0;
    case WM_SETCURSOR:
      if (LOWORD(l) != HTCLIENT) return std::nullopt;  // the frame's own cursors
      SetCursor(nullptr);
      return TRUE;
    case WM_CAPTURECHANGED:
    case WM_KILLFOCUS:
      // Another window takes the mouse: the releases will go there, and a button the program
      // believes held would repeat its action at every pass.
      tracker_.ReleaseAll();
      return std::nullopt;
    default:
      return std::nullopt;
  }
}

void PointerInput::MoveTo(HWND window, LPARAM l) {
  const window_layout::Point screen = ClientLayout(window).ToScreen(PointOf(l));
  tracker_.MoveTo(screen.x, screen.y);
}

void PointerInput::Button(HWND window, std::uint8_t button, bool down, LPARAM l) {
  MoveTo(window, l);
  tracker_.Button(button, down);
  // While a button is down the window keeps the mouse, so the release comes here even off it.
  if (tracker_.AnyHeld()) {
    if (GetCapture() != window) SetCapture(window);
  } else if (GetCapture() == window) {
    ReleaseCapture();
  }
}

void PointerInput::Warp(HWND window, int x, int y) {
  tracker_.MoveTo(std::clamp(x, 0, ScreenWidth - 1), std::clamp(y, 0, ScreenHeight - 1));
  if (window == nullptr) return;
  const window_layout::Point client =
      ClientLayout(window).ToOutput(window_layout::Point{tracker_.Now().x, tracker_.Now().y});
  POINT desktop{client.x, client.y};
  if (ClientToScreen(window, &desktop)) SetCursorPos(desktop.x, desktop.y);
}
