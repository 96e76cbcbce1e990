// SPDX-License-Identifier: MIT
// The signals that stop a run (SIGINT, SIGTERM, SIGHUP; on Windows Ctrl-C, Ctrl-Break and closing
// the console, taken as those three), and the watching thread's wait for them and for the work's
// end. stop_signals_posix.cpp and stop_signals_windows.cpp make the host calls.
#pragma once

#include <cstdint>
#include <vector>

// Lets a stop end the program at once with status 128 + its number, as the signals' own action
// does on POSIX, where nothing needs to be done. Call first.
void EndOnStopSignals();

// Blocks SIGINT, SIGTERM and SIGHUP in this thread and every thread it starts, so that they
// wait for a StopWatch to take them. Call before any thread exists.
void HoldStopSignals();

// Once every worker is joined, lets the stop signals act as they would on any program again,
// so that a run waiting on a full pipe or a slow sync still ends at once on Ctrl-C. Nothing is
// being written any more that a stop could leave half done.
void ReleaseStopSignals();

// What the watching thread waits on while the workers run.
class StopWatch {
 public:
  StopWatch();
  ~StopWatch();
  StopWatch(const StopWatch&) = delete;
  StopWatch& operator=(const StopWatch&) = delete;

  // Wakes the watcher: the work is done. Safe from any thread.
  void Finished() const;
  // Waits up to ms for Finished or a stop signal; adds the number of every stop signal waiting
  // (as POSIX numbers them) to taken, all at once. False when the wait itself failed.
  bool Wait(int ms, std::vector<int>& taken) const;

 private:
  // Descriptors, or Windows event handles.
  std::intptr_t signals_ = -1;
  std::intptr_t finished_ = -1;
};
