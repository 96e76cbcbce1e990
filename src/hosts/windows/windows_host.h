// SPDX-License-Identifier: MIT
// The Windows host: one Win32 window showing the machine's screen, the desktop's mouse as the
// pointer, the monotonic clock, and a quit request from the window's close button or from the
// console's Ctrl-C, Ctrl-Break or close.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "hosts/common/frame_changes.h"
#include "hosts/common/present_gate.h"
#include "hosts/common/real_time_host.h"
#include "hosts/windows/console_stop.h"
#include "hosts/windows/dib_screen.h"
#include "hosts/windows/main_window.h"
#include "hosts/windows/pointer_input.h"
#include "platform/host.h"

class WindowsHost final : public RealTimeHost, private WindowMessages {
 public:
  // Makes the window, hidden until the display opens; where Windows makes none the pointer is
  // absent. One host at a time: it owns the process's console control handler while it lives.
  WindowsHost();
  ~WindowsHost() override;
  WindowsHost(const WindowsHost&) = delete;
  WindowsHost& operator=(const WindowsHost&) = delete;

  void OpenDisplay() override;
  void CloseDisplay() override;
  void Present(const Frame& frame) override;
  void WarpPointer(int x, int y) override;
  PointerDevice Pointer() override;
  std::optional<int> QuitRequest() override;
  std::optional<std::string> TakeDroppedFile() override;
  void ShowStop(const std::string& message) override;

  // Without a window the program finds no mouse and says only that; this line, for after it,
  // says why. Empty while windows can be made.
  const std::string& NoDisplayCause() const { return noDisplayCause_; }

 private:
  std::optional<LRESULT> Handle(HWND window, UINT message, WPARAM w, LPARAM l) override;

  void PumpEvents() override;
  bool WaitForEvent(int ms) override;
  int LongestSliceMs() const override;
  bool PresentPending() const override;
  int MsUntilPresentAllowed() override;
  void PresentIfDue() override;
  void Render();
  // At most one present per refresh of the display.
  void MeasureRefresh();
  void Place();

  ConsoleStop consoleStop_;
  MessageWait wait_{consoleStop_.WakeEvent()};
  DibScreen screen_;
  PointerInput pointer_{Tracker()};
  WindowHandle window_;
  bool windowsWork_ = false;
  bool shown_ = false;      // the window is on the desktop
  bool shownOnce_ = false;  // a window was shown: a stop can be told in a message box
  std::string noDisplayCause_;

  const Frame* frame_ = nullptr;
  PresentGate gate_{16667};  // 60 Hz until measured
  frame_changes::ShownFrame shownPixels_;

  std::optional<int> closeRequest_;
  std::optional<std::string> dropped_;
};
