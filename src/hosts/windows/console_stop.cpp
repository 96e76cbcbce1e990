// SPDX-License-Identifier: MIT
#include "hosts/windows/console_stop.h"

#include <atomic>

#include "hosts/windows/console_events.h"

namespace {

static_assert(console_events::CtrlC == CTRL_C_EVENT &&
              console_events::CtrlBreak == CTRL_BREAK_EVENT &&
              console_events::Close == CTRL_CLOSE_EVENT &&
              console_events::Logoff == CTRL_LOGOFF_EVENT &&
              console_events::Shutdown == CTRL_SHUTDOWN_EVENT);

// The system gives a handler of a closing console five seconds before it ends the process.
constexpr DWORD RunEndWaitMs = 4500;

// The handler runs on a thread of its own, so it only stores the code and sets the events.
std::atomic<int> requestedExit{0};

// Made once and kept for the process: a handler may still hold them after its ConsoleStop.
struct Events {
  HANDLE wake = CreateEventW(nullptr, TRUE, FALSE, nullptr);      // the host's waits end
  HANDLE runEnded = CreateEventW(nullptr, TRUE, FALSE, nullptr);  // a closing console may end us
  Events() = default;
  Events(const Events&) = delete;
  Events& operator=(const Events&) = delete;
  ~Events() {
    if (wake != nullptr) CloseHandle(wake);
    if (runEnded != nullptr) CloseHandle(runEnded);
  }
};

Events& ProcessEvents() {
  static Events events;
  return events;
}

BOOL WINAPI OnConsoleEvent(DWORD event) {
  const std::optional<int> code = console_events::ExitCodeOf(event);
  if (!code) return FALSE;
  int none = 0;
  requestedExit.compare_exchange_strong(none, *code);
  SetEvent(ProcessEvents().wake);
  // The run unwinds on the program's thread (files closed, the window gone) while this one
  // holds the process open.
  if (console_events::EndsOnReturn(event))
    WaitForSingleObject(ProcessEvents().runEnded, RunEndWaitMs);
  return TRUE;
}

}  // namespace

ConsoleStop::ConsoleStop() {
  requestedExit.store(0);
  ResetEvent(ProcessEvents().wake);
  ResetEvent(ProcessEvents().runEnded);
  SetConsoleCtrlHandler(OnConsoleEvent, TRUE);
}

ConsoleStop::~ConsoleStop() {
  SetConsoleCtrlHandler(OnConsoleEvent, FALSE);
  // A handler still waiting lets the system end the process now.
  SetEvent(ProcessEvents().runEnded);
}

std::optional<int> ConsoleStop::Requested() const {
  if (const int code = requestedExit.load(); code != 0) return code;
  return std::nullopt;
}

HANDLE ConsoleStop::WakeEvent() const {
  return ProcessEvents().wake;
}
