// SPDX-License-Identifier: MIT
// The console's control events as a request to stop, as SIGINT and SIGTERM are on Linux: while
// a ConsoleStop lives, Ctrl-C, Ctrl-Break and closing the console the program was started from
// set an exit code and wake the host's waits. One at a time: it owns the process's handler.
#pragma once

#include <optional>

#include "hosts/windows/win32.h"

class ConsoleStop {
 public:
  ConsoleStop();
  ~ConsoleStop();
  ConsoleStop(const ConsoleStop&) = delete;
  ConsoleStop& operator=(const ConsoleStop&) = delete;

  // The exit code an event asked for, once one came.
  std::optional<int> Requested() const;
  // Set when an event came, for a wait to end on.
  HANDLE WakeEvent() const;
};
