// SPDX-License-Identifier: MIT
// The desktop host: one SDL window showing the machine's screen, the desktop's mouse as the
// pointer, the monotonic clock, and a quit request from the window's close button or from
// SIGINT / SIGTERM.
#pragma once

#include <signal.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "hosts/common/frame_changes.h"
#include "hosts/common/present_gate.h"
#include "hosts/common/real_time_host.h"
#include "hosts/sdl/window_screen.h"
#include "platform/host.h"

struct SDL_Window;
union SDL_Event;

class SdlHost final : public RealTimeHost {
 public:
  // Starts SDL video without opening a window; without a usable display the pointer is absent.
  // One host at a time: it owns the process's SIGINT and SIGTERM handlers while it lives.
  SdlHost();
  ~SdlHost() override;
  SdlHost(const SdlHost&) = delete;
  SdlHost& operator=(const SdlHost&) = delete;

  void OpenDisplay() override;
  void CloseDisplay() override;
  void Present(const Frame& frame) override;
  void WarpPointer(int x, int y) override;
  PointerDevice Pointer() override;
  std::optional<int> QuitRequest() override;
  std::optional<std::string> TakeDroppedFile() override;
  void ShowStop(const std::string& message) override;

  // Without a display the program finds no mouse and says only that; this line, for after
  // it, says why, in words a user can act on. Empty while there is a display.
  const std::string& NoDisplayCause() const { return noDisplayCause_; }

 private:
  // Fetches input from the display server and handles all of it.
  void PumpEvents() override;
  // Handles what is already fetched.
  void DrainEvents();
  bool WaitForEvent(int ms) override;
  bool SleptShortWait(int ms) override;
  int LongestSliceMs() const override;
  void Handle(const SDL_Event& event);
  void PointerFromWindow(int windowX, int windowY);
  bool PresentPending() const override;
  int MsUntilPresentAllowed() override;
  // At most one present per refresh of the display the window is on.
  void MeasureRefresh();
  void PresentIfDue() override;
  void Render();

  bool videoUp_ = false;
  bool pointerDevice_ = false;
  std::string noDisplayCause_;

  SDL_Window* window_ = nullptr;
  std::unique_ptr<WindowScreen> screen_;
  std::uint32_t windowId_ = 0;

  const Frame* frame_ = nullptr;
  // At most one present per refresh of the display the window is on; 60 Hz until measured.
  PresentGate gate_{16667};
  frame_changes::ShownFrame shownPixels_;
  bool redrawNeeded_ = false;  // exposed, resized or lost

  std::optional<int> closeRequest_;
  std::optional<std::string> dropped_;
  bool fileOfThisDrop_ = false;  // the drop under way has brought its file already
  bool shownOnce_ = false;       // a window was open: a stop can be told in a message box

  struct sigaction oldInt_ {};
  struct sigaction oldTerm_ {};
};
