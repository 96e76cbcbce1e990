// SPDX-License-Identifier: MIT
#include "shell/program.h"

#include <filesystem>
#include <iostream>
#include <optional>
#include <system_error>

#include "platform/dos/dos.h"
#include "platform/machine.h"
#include "platform/mouse_driver.h"
#include "platform/runtime.h"
#include "shell/control_panel.h"
#include "shell/open_icon.h"
#include "shell/startup.h"
#include "shell/stop_message.h"
#include "toolkit/mouse.h"

namespace {

// Passes everything on to the real host and remembers whether the display is open, so a
// run-time error stop can close it before its line goes to the console, and no run ends
// with a window left behind.
class DisplayTracker final : public Host {
 public:
  explicit DisplayTracker(Host& host) : host_(host) {}

  bool DisplayOpen() const { return open_; }

  void OpenDisplay() override {
    host_.OpenDisplay();
    open_ = true;
  }
  void CloseDisplay() override {
    open_ = false;
    host_.CloseDisplay();
  }
  void Present(const Frame& frame) override { host_.Present(frame); }
  PointerState Poll() override { return host_.Poll(); }
  void WaitForInput(int maxMs) override { host_.WaitForInput(maxMs); }
  std::uint64_t NowMs() override { return host_.NowMs(); }
  std::uint64_t WallClockUs() override { return host_.WallClockUs(); }
  void SleepMs(int ms) override { host_.SleepMs(ms); }
  void WarpPointer(int x, int y) override { host_.WarpPointer(x, y); }
  PointerDevice Pointer() override { return host_.Pointer(); }
  std::optional<int> QuitRequest() override { return host_.QuitRequest(); }
  std::optional<std::string> TakeDroppedFile() override { return host_.TakeDroppedFile(); }
  void ShowStop(const std::string& message) override { host_.ShowStop(message); }

 private:
  Host& host_;
  bool open_ = false;
};

// Whatever way the run ends: the banner freed, the display closed, the process back in the
// directory it started in, and the host let go.
class RunEnd {
 public:
  explicit RunEnd(DisplayTracker& display) : display_(display) {
    std::error_code error;
    startPath_ = std::filesystem::current_path(error);
  }
  RunEnd(const RunEnd&) = delete;
  RunEnd& operator=(const RunEnd&) = delete;
  ~RunEnd() {
    ReleaseBannerImage();
    if (display_.DisplayOpen()) display_.CloseDisplay();
    if (!startPath_.empty()) {
      std::error_code error;
      std::filesystem::current_path(startPath_, error);
    }
    machine::Detach();
  }

 private:
  DisplayTracker& display_;
  std::filesystem::path startPath_;
};

}  // namespace

int RunProgram(Host& host, const std::filesystem::path& iconToOpen) {
  DisplayTracker display(host);
  RunEnd end(display);
  machine::Attach(display);
  runtime::ResetHeap();
  IOResult();  // reading the I/O result clears it: no run inherits one left pending
  mouse_driver::ResetState();
  // The mouse module's record and state start out zero, as at a fresh program load.
  MouseRegisters = MouseRegistersType{};
  MouseState = MouseStateType{};
  SetIconToOpen(iconToOpen);
  try {
    // Saves cut short by a crash in an earlier run leave hidden files behind; the start folder
    // is where they are.
    dos::RemoveStaleWrites(".");
    MainSequence();
  } catch (const ProgramExit& exit) {
    if (!exit.message.empty()) {
      if (display.DisplayOpen()) display.CloseDisplay();
      std::cerr << exit.message << '\n';
      // The console is out of sight when the program was started from a menu.
      host.ShowStop(StopMessage(exit.code, exit.message, exit.where));
    }
    return exit.code;
  }
}
