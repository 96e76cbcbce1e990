// SPDX-License-Identifier: MIT
#include "hosts/windows/windows_host.h"

#include <algorithm>
#include <cstdio>
#include <limits>
#include <utility>

#include "hosts/windows/console_events.h"
#include "hosts/windows/dropped_file.h"
#include "hosts/windows/message_box.h"
#include "hosts/windows/window_placement.h"

namespace {

constexpr int AssumedRefreshHz = 60;

window_placement::Box BoxOf(const RECT& r) {
  return window_placement::Box{r.left, r.top, r.right, r.bottom};
}

}  // namespace

WindowsHost::WindowsHost() {
  // Pixels are the desktop's own: without this Windows would scale the window up on a
  // high-density display, smoothing every pixel of it.
  SetProcessDPIAware();
  window_ = MakeMainWindow(*this, noDisplayCause_);
  if (window_ != nullptr && !screen_.Valid()) {
    window_.reset();
    noDisplayCause_ = "no bitmap for the picture";
  }
  windowsWork_ = window_ != nullptr;
  if (!windowsWork_) noDisplayCause_ = "korvantis: " + noDisplayCause_;
}

WindowsHost::~WindowsHost() {
  CloseDisplay();
}

PointerDevice WindowsHost::Pointer() {
  return windowsWork_ ? PointerDevice::Driver : PointerDevice::Absent;
}

void WindowsHost::OpenDisplay() {
  if (!windowsWork_ || shown_) return;
  if (window_ == nullptr) {
    std::string whyNot;
    window_ = MakeMainWindow(*this, whyNot);
    if (window_ == nullptr) {
      // Without a screen the program cannot be used; it ends at its next poll or sleep.
      std::fprintf(stderr, "korvantis: cannot open the window: %s\n", whyNot.c_str());
      closeRequest_ = 1;
      return;
    }
  }
  screen_.Clear();
  Place();
  ShowWindow(window_.get(), SW_SHOWNORMAL);
  SetForegroundWindow(window_.get());
  shown_ = true;
  shownOnce_ = true;
  MeasureRefresh();
  gate_.Forget();
  shownPixels_.Forget();
}

void WindowsHost::Place() {
  RECT work{0, 0, ScreenWidth, ScreenHeight};
  if (!SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0)) work = RECT{0, 0, 1024, 768};
  const window_placement::Placement placement =
      window_placement::Place(BoxOf(work), BoxOf(WindowFrame()));
  const window_placement::Box& box = placement.window;
  SetWindowPos(window_.get(), nullptr, box.left, box.top, box.Width(), box.Height(),
               SWP_NOZORDER | SWP_NOACTIVATE);
}

void WindowsHost::CloseDisplay() {
  // The window goes, and with it the mouse it may hold.
  window_.reset();
  shown_ = false;
  frame_ = nullptr;
  gate_.ForgetPicture();
}

void WindowsHost::MeasureRefresh() {
  int hz = 0;
  if (HDC dc = GetDC(window_.get()); dc != nullptr) {
    hz = GetDeviceCaps(dc, VREFRESH);
    ReleaseDC(window_.get(), dc);
  }
  // 0 and 1 stand for the hardware's default rate.
  if (hz <= 1) hz = AssumedRefreshHz;
  gate_.SetInterval((1000000 + static_cast<std::uint64_t>(hz) - 1) /
                    static_cast<std::uint64_t>(hz));
}

void WindowsHost::Present(const Frame& frame) {
  frame_ = &frame;
  PresentIfDue();
}

void WindowsHost::PumpEvents() {
  PumpMessages();
}

bool WindowsHost::WaitForEvent(int ms) {
  return wait_.Wait(ms);
}

int WindowsHost::LongestSliceMs() const {
  // The console's events end a wait, and a close is a message: no quit request goes unseen.
  return std::numeric_limits<int>::max();
}

int WindowsHost::MsUntilPresentAllowed() {
  return gate_.MsUntilAllowed(NowUs());
}

void WindowsHost::WarpPointer(int x, int y) {
  // Motion that happened before the move must not override it at the next poll.
  Pump();
  pointer_.Warp(shown_ ? window_.get() : nullptr, x, y);
}

std::optional<int> WindowsHost::QuitRequest() {
  if (const std::optional<int> code = consoleStop_.Requested()) return code;
  return closeRequest_;
}

std::optional<std::string> WindowsHost::TakeDroppedFile() {
  return std::exchange(dropped_, std::nullopt);
}

void WindowsHost::ShowStop(const std::string& message) {
  // Only where a window was shown: without one there is nobody to answer the box.
  if (!windowsWork_ || !shownOnce_) return;
  ShowWhereUnseen(console_output::Stream::Error, BoxKind::Error, "KORVANTIS stopped", message);
}

std::optional<LRESULT> WindowsHost::Handle(HWND window, UINT message, WPARAM w, LPARAM l) {
  switch (message) {
    case WM_CLOSE:
      // The program ends at its next poll or sleep, and closes the window as it goes.
      closeRequest_ = 0;
      return 0;
    case WM_ENDSESSION:
      if (w != FALSE) closeRequest_ = console_events::TerminateExit;
      return 0;
    case WM_PAINT:
      screen_.Repaint(window);
      return 0;
    case WM_ERASEBKGND:
      return 1;  // painted with the picture, bars and all
    case WM_GETMINMAXINFO: {
      const window_placement::Box size =
          window_placement::Around(ScreenWidth, ScreenHeight, BoxOf(WindowFrame()));
      auto* limits = reinterpret_cast<MINMAXINFO*>(l);
      limits->ptMinTrackSize = POINT{size.Width(), size.Height()};
      return 0;
    }
    case WM_DISPLAYCHANGE:
      MeasureRefresh();
      return std::nullopt;
    case WM_DROPFILES:
      if (std::optional<std::string> file = TakeFirstDroppedFile(w)) dropped_ = std::move(file);
      return 0;
    default:
      return pointer_.Handle(window, message, w, l);
  }
}

bool WindowsHost::PresentPending() const {
  return shown_ && frame_ != nullptr && gate_.Changed(*frame_);
}

void WindowsHost::PresentIfDue() {
  if (PresentPending() && MsUntilPresentAllowed() == 0) Render();
}

void WindowsHost::Render() {
  const ScreenRect changed = shownPixels_.Changes(*frame_);
  gate_.Showing(*frame_);
  // A frame that changed only to change back looks the same: nothing to send.
  if (changed.Empty()) return;
  screen_.Show(window_.get(), *frame_, changed);
  shownPixels_.Remember(*frame_);
  // The interval counts from the end of a present, so a slow one cannot turn every pacing
  // sleep of the program into another present.
  gate_.PresentedAt(NowUs());
}
