// SPDX-License-Identifier: MIT
#include "shell/startup.h"

#include "icons/file_chooser.h"
#include "platform/crt.h"
#include "platform/dos/dos.h"
#include "platform/graph/graph.h"
#include "platform/runtime.h"
#include "shell/control_panel.h"
#include "shell/main_screen.h"
#include "toolkit/mouse.h"
#include "toolkit/program_state.h"

namespace {

// Each module's start-up work, in the order the modules are linked in.
void StartModules() {
  // Run-time library: RunProgram has given it a fresh heap; nothing more.
  // Console library: Ctrl-Break checking starts switched on.
  CheckBreak = true;
  // Graphics library: InitGraph sets up its state.
  // Drawing helpers: nothing to do.
  // Mouse module: ends the program here when no driver is installed.
  InitMouseModule();
  // Banner font: nothing to do.
}

}  // namespace

void MainSequence() {
  StartModules();
  CheckBreak = false;
  RegisterBGIdriver();
  int driver = VGA;
  int mode = VGAHi;
  InitGraph(driver, mode, "resultaat");
  RegisterBGIfont();
  GetDir(0, StartDirectory);
  SelectedName.clear();
  // The banner is drawn and captured while the screen is still black from InitGraph.
  PrepareBannerImage();
  PowerOn = false;
  ListTop = 0;
  DrawMainScreen();
  ControlPanel();
}

void Shutdown() {
  ChDir(StartDirectory);
  SetWriteMode(CopyPut);
  SetPalette(1, 1);
  SetPalette(9, 57);
  CloseGraph();
  Halt(0);
}
