// SPDX-License-Identifier: MIT
// The desktop program: the machine on a real window, running the program once, in the folder
// the command line names (src/launch reads it).
#include <iostream>
#include <string>
#include <vector>

#include "hosts/sdl/sdl_host.h"
#include "launch/launch_arguments.h"
#include "shell/program.h"

#ifndef KORVANTIS_VERSION
#define KORVANTIS_VERSION "unknown"
#endif
#ifndef KORVANTIS_SAMPLES_DIR
#define KORVANTIS_SAMPLES_DIR "share/korvantis/samples"
#endif

int main(int argc, char** argv) {
  const Launch launch = ReadArguments(std::vector<std::string>(argv + 1, argv + argc),
                                      ProgramFacts{KORVANTIS_VERSION, KORVANTIS_SAMPLES_DIR});
  if (launch.exitCode) return WriteAnswer(launch, std::cout, std::cerr);
  if (const std::string error = EnterStartFolder(launch.startFolder); !error.empty()) {
    std::cerr << error << '\n';
    return UsageError;
  }

  SdlHost host;
  const int code = RunProgram(host, launch.iconToOpen);
  if (!host.NoDisplayCause().empty()) std::cerr << host.NoDisplayCause() << '\n';
  return code;
}
