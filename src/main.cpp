// SPDX-License-Identifier: MIT
// The desktop program: the machine on a real window, running the program once.
#include "platform/sdl/sdl_host.h"
#include "shell/program.h"

int main() {
  SdlHost host;
  return RunProgram(host);
}
