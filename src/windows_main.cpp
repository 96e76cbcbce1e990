// SPDX-License-Identifier: MIT
// The Windows program: the machine on a Win32 window, running the program once, in the folder
// the command line names (src/launch reads it, as for the desktop program). It is a program of
// the GUI subsystem, so Explorer opens no console for it: its lines go to the console it was
// started from, or to the files and pipes they were sent to, and what ends it is also shown in
// a message box where no console shows it.
#include <exception>
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

#include "dosview/utf8_path.h"
#include "hosts/windows/console_output.h"
#include "hosts/windows/message_box.h"
#include "hosts/windows/windows_host.h"
#include "launch/launch_arguments.h"
#include "shell/program.h"

#ifndef KORVANTIS_VERSION
#define KORVANTIS_VERSION "unknown"
#endif
#ifndef KORVANTIS_SAMPLES_DIR
#define KORVANTIS_SAMPLES_DIR "samples, beside korvantis.exe"
#endif

namespace {

using console_output::Stream;

constexpr char BoxTitle[] = "KORVANTIS";

int Refuse(const std::string& line, int code) {
  std::cerr << line << '\n';
  ShowWhereUnseen(Stream::Error, BoxKind::Error, BoxTitle, line);
  return code;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  const console_output::Attachment console;
  std::vector<std::string> args;
  for (int i = 1; i < argc; ++i) {
    try {
      args.push_back(Utf8OfPath(std::filesystem::path(argv[i])));
    } catch (const std::exception&) {
      return Refuse("korvantis: argument " + std::to_string(i) + " is not valid Unicode text",
                    UsageError);
    }
  }
  const Launch launch = ReadArguments(args, ProgramFacts{KORVANTIS_VERSION, KORVANTIS_SAMPLES_DIR});
  if (launch.exitCode) {
    // Asked from a shortcut or the Run box, the help has no console to go to.
    if (!launch.output.empty() && !console_output::Reaches(Stream::Output)) {
      ShowWhereUnseen(Stream::Output, BoxKind::Information, BoxTitle, launch.output);
      return *launch.exitCode;
    }
    const int code = WriteAnswer(launch, std::cout, std::cerr);
    if (!launch.error.empty())
      ShowWhereUnseen(Stream::Error, BoxKind::Error, BoxTitle, launch.error);
    return code;
  }
  if (const std::string error = EnterStartFolder(launch.startFolder); !error.empty())
    return Refuse(error, UsageError);

  WindowsHost host;
  const int code = RunProgram(host, launch.iconToOpen);
  if (!host.NoDisplayCause().empty()) Refuse(host.NoDisplayCause(), code);
  return code;
}
