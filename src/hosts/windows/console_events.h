// SPDX-License-Identifier: MIT
// What the console's control events ask of the program, with the exit codes of the signals that
// stand for them on Linux, as korvantis-convert takes them too: Ctrl-C is SIGINT (128 + 2),
// closing the console is the terminal's hangup, SIGHUP (128 + 1), and Ctrl-Break, logging off
// and shutting down ask the program to end, as SIGTERM does (128 + 15).
#pragma once

#include <optional>

namespace console_events {

// The event numbers a console control handler is called with.
enum Event : unsigned long { CtrlC = 0, CtrlBreak = 1, Close = 2, Logoff = 5, Shutdown = 6 };

inline constexpr int HangupExit = 128 + 1;
inline constexpr int InterruptExit = 128 + 2;
inline constexpr int TerminateExit = 128 + 15;

constexpr std::optional<int> ExitCodeOf(unsigned long event) {
  switch (event) {
    case CtrlC:
      return InterruptExit;
    case Close:
      return HangupExit;
    case CtrlBreak:
    case Logoff:
    case Shutdown:
      return TerminateExit;
    default:
      return std::nullopt;
  }
}

// Whether the system ends the process as soon as the handler returns: then the handler waits
// for the program to finish its run first.
constexpr bool EndsOnReturn(unsigned long event) {
  return event == Close || event == Logoff || event == Shutdown;
}

}  // namespace console_events
