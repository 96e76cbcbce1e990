// SPDX-License-Identifier: MIT
#include "shell/program.h"

#include <filesystem>
#include <iostream>
#include <optional>
#include <system_error>

#include "hosts/common/forwarding_host.h"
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
class DisplayTracker final : public ForwardingHost {
 public:
  using ForwardingHost::ForwardingHost;

  bool DisplayOpen() const { return open_; }

  void OpenDisplay() override {
    ForwardingHost::OpenDisplay();
    open_ = true;
  }
  void CloseDisplay() override {
    open_ = false;
    ForwardingHost::CloseDisplay();
  }

 private:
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

void ResetForRun() {
  runtime::ResetHeap();
  IOResult();  // reading the I/O result clears it: no run inherits one left pending
  mouse_driver::ResetState();
  MouseRegisters = MouseRegistersType{};
  MouseState = MouseStateType{};
}

int RunProgram(Host& host, const std::filesystem::path& iconToOpen) {
  DisplayTracker display(host);
  RunEnd end(display);
  machine::Attach(display);
  ResetForRun();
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
