// SPDX-License-Identifier: MIT
// Ctrl-C, Ctrl-Break and closing the console, taken as SIGINT, SIGTERM and SIGHUP are on POSIX:
// a console handler stands in for the signals' own action (the program ends at once with
// 128 + the number) and, while they are held, queues them for the watcher and wakes it.
#include <windows.h>

#include <mutex>

#include "convert/stop_signals.h"

namespace {

constexpr int SigHup = 1;
constexpr int SigInt = 2;
constexpr int SigTerm = 15;

std::mutex lock;        // over everything below
bool holding = false;   // whether the stops wait for a watcher
std::vector<int> held;  // stops not yet taken, in the order they came
HANDLE arrived = nullptr;

int SignalOf(DWORD event) {
  switch (event) {
    case CTRL_C_EVENT:
      return SigInt;
    case CTRL_CLOSE_EVENT:
      return SigHup;
    default:
      return SigTerm;  // Ctrl-Break, logging off, shutting down
  }
}

[[noreturn]] void EndWith(int signal) {
  // At once, like a signal's own action: no destructor runs on another thread's data.
  TerminateProcess(GetCurrentProcess(), static_cast<UINT>(128 + signal));
  for (;;) Sleep(INFINITE);
}

BOOL WINAPI OnConsoleEvent(DWORD event) {
  const int signal = SignalOf(event);
  {
    const std::scoped_lock hold(lock);
    if (!holding) EndWith(signal);
    held.push_back(signal);
    SetEvent(arrived);
  }
  // Returning from the close, log-off or shut-down event ends the process there and then; the
  // run ends it itself once its icons under way are finished (Windows waits a few seconds).
  if (event == CTRL_CLOSE_EVENT || event == CTRL_LOGOFF_EVENT || event == CTRL_SHUTDOWN_EVENT) {
    for (;;) Sleep(INFINITE);
  }
  return TRUE;
}

}  // namespace

void EndOnStopSignals() {
  SetConsoleCtrlHandler(OnConsoleEvent, TRUE);
}

void HoldStopSignals() {
  const std::scoped_lock hold(lock);
  if (arrived == nullptr) arrived = CreateEventW(nullptr, FALSE, FALSE, nullptr);
  holding = true;
}

void ReleaseStopSignals() {
  const std::scoped_lock hold(lock);
  holding = false;
  // One that came after the watcher last looked acts now, as an unblocked signal does.
  if (!held.empty()) EndWith(held.front());
}

StopWatch::StopWatch() {
  finished_ = reinterpret_cast<std::intptr_t>(CreateEventW(nullptr, TRUE, FALSE, nullptr));
  const std::scoped_lock hold(lock);
  signals_ = reinterpret_cast<std::intptr_t>(arrived);
}

StopWatch::~StopWatch() {
  if (finished_ != 0) CloseHandle(reinterpret_cast<HANDLE>(finished_));
}

void StopWatch::Finished() const {
  if (finished_ != 0) SetEvent(reinterpret_cast<HANDLE>(finished_));
}

bool StopWatch::Wait(int ms, std::vector<int>& taken) const {
  HANDLE watched[2] = {reinterpret_cast<HANDLE>(finished_), reinterpret_cast<HANDLE>(signals_)};
  const DWORD count = watched[0] == nullptr ? 0 : watched[1] == nullptr ? 1 : 2;
  if (count == 0) {
    Sleep(static_cast<DWORD>(ms));
  } else if (WaitForMultipleObjects(count, watched, FALSE, static_cast<DWORD>(ms)) == WAIT_FAILED) {
    return false;
  }
  const std::scoped_lock hold(lock);
  taken.insert(taken.end(), held.begin(), held.end());
  held.clear();
  return true;
}
