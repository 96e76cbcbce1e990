// SPDX-License-Identifier: MIT
// Stop signals through a signalfd, the work's end through an eventfd, both in one poll.
#include <poll.h>
#include <pthread.h>
#include <sys/eventfd.h>
#include <sys/signalfd.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <csignal>
#include <cstdint>

#include "convert/stop_signals.h"

namespace {

// The one set that blocking, unblocking and the signalfd share. A signal added here is handled in
// all three.
sigset_t StopSignals() {
  sigset_t set;
  sigemptyset(&set);
  sigaddset(&set, SIGINT);
  sigaddset(&set, SIGTERM);
  sigaddset(&set, SIGHUP);
  return set;
}

}  // namespace

void EndOnStopSignals() {}

void HoldStopSignals() {
  const sigset_t set = StopSignals();
  pthread_sigmask(SIG_BLOCK, &set, nullptr);
}

void ReleaseStopSignals() {
  const sigset_t set = StopSignals();
  pthread_sigmask(SIG_UNBLOCK, &set, nullptr);
}

StopWatch::StopWatch() {
  const sigset_t stopSignals = StopSignals();
  // The signalfd yields these signals only while they are blocked; otherwise their own action
  // takes them first. Hence HoldStopSignals has to come before.
  signals_ = signalfd(-1, &stopSignals, SFD_CLOEXEC);
  finished_ = eventfd(0, EFD_CLOEXEC);
}

StopWatch::~StopWatch() {
  if (signals_ >= 0) close(static_cast<int>(signals_));
  if (finished_ >= 0) close(static_cast<int>(finished_));
}

void StopWatch::Finished() const {
  // Raises the eventfd's counter. Wait never reads it back, so the descriptor stays readable and
  // later waits return at once.
  const std::uint64_t one = 1;
  if (write(static_cast<int>(finished_), &one, sizeof one) < 0) {
    // Nothing to do: the watcher also looks every tenth of a second.
  }
}

bool StopWatch::Wait(int ms, std::vector<int>& taken) const {
  pollfd watched[2] = {{static_cast<int>(finished_), POLLIN, 0},
                       {static_cast<int>(signals_), POLLIN, 0}};
  // Without a signalfd only the first entry is polled; the second keeps its zero revents, so the
  // read below is skipped.
  const int ready = poll(watched, signals_ >= 0 ? 2 : 1, ms);
  // An interrupted poll counts as an ordinary wake with nothing taken.
  if (ready < 0) return errno == EINTR;
  if (ready > 0 && (watched[1].revents & POLLIN) != 0) {
    std::array<signalfd_siginfo, 4> signals{};
    // Poll has reported a signal, so this does not block. It fills whole records of 128 bytes: two
    // waiting signals give n = 256 and a count of 2.
    const ssize_t n = read(static_cast<int>(signals_), signals.data(), sizeof signals);
    const auto count = n > 0 ? static_cast<std::size_t>(n) / sizeof signals[0] : 0;
    for (std::size_t k = 0; k < count; ++k) taken.push_back(static_cast<int>(signals[k].ssi_signo));
  }
  return true;
}
