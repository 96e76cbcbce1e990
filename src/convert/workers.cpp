// SPDX-License-Identifier: MIT
#include "convert/workers.h"

#include <poll.h>
#include <pthread.h>
#include <sys/eventfd.h>
#include <sys/signalfd.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cerrno>
#include <cstdint>
#include <system_error>
#include <thread>

namespace {

sigset_t StopSignals() {
  sigset_t set;
  sigemptyset(&set);
  sigaddset(&set, SIGINT);
  sigaddset(&set, SIGTERM);
  sigaddset(&set, SIGHUP);
  return set;
}

// Closes a descriptor at the end of its scope.
struct Descriptor {
  int fd;
  ~Descriptor() {
    if (fd >= 0) close(fd);
  }
};

bool HasWords(const ConvertResult& result) {
  return !result.warning.empty() || !result.note.empty() || !result.error.empty() ||
         !result.chosen.empty() || !result.replaced.empty();
}

}  // namespace

void HoldStopSignals() {
  const sigset_t set = StopSignals();
  pthread_sigmask(SIG_BLOCK, &set, nullptr);
}

void ReleaseStopSignals() {
  const sigset_t set = StopSignals();
  pthread_sigmask(SIG_UNBLOCK, &set, nullptr);
}

ConvertAllResult ConvertAll(const std::vector<PlannedIcon>& icons, const ConvertOptions& options,
                            const OutputFolder& out, int workers,
                            const std::function<void(std::size_t)>& tick) {
  ConvertAllResult all;
  all.tallies.resize(icons.size());
  all.results.resize(icons.size());
  std::vector<std::uint8_t> done(icons.size(), 0);  // one byte each: threads write their own
  const sigset_t stopSignals = StopSignals();
  const Descriptor signals{signalfd(-1, &stopSignals, SFD_CLOEXEC)};
  const Descriptor finished{eventfd(0, EFD_CLOEXEC)};

  std::atomic<std::size_t> next{0};
  std::atomic<std::size_t> completed{0};
  std::atomic<bool> stop{false};
  std::atomic<int> running{0};
  const auto work = [&] {
    for (;;) {
      if (stop.load(std::memory_order_relaxed)) break;
      const std::size_t i = next.fetch_add(1);
      if (i >= icons.size()) break;
      ConvertResult result = ConvertPlannedIcon(icons[i], options, out);
      all.tallies[i] = {static_cast<std::uint8_t>(result.filesWritten),
                        static_cast<std::uint8_t>(result.filesUnchanged), result.unchanged};
      if (HasWords(result)) all.results[i] = std::make_unique<ConvertResult>(std::move(result));
      done[i] = 1;
      completed.fetch_add(1, std::memory_order_relaxed);
    }
    // The last worker out wakes the watching thread.
    if (running.fetch_sub(1) == 1) {
      const std::uint64_t one = 1;
      if (write(finished.fd, &one, sizeof one) < 0) {
        // Nothing to do: the watcher also looks every tenth of a second.
      }
    }
  };

  const int count = std::max(1, std::min<int>(workers, static_cast<int>(icons.size())));
  running = count;
  {
    std::vector<std::jthread> pool;
    pool.reserve(static_cast<std::size_t>(count));
    for (int w = 0; w < count; ++w) {
      try {
        pool.emplace_back(work);
      } catch (const std::system_error&) {
        // No more threads to be had (a process limit): those started share the work.
        running -= count - w;
        break;
      }
    }
    if (pool.empty()) {
      running = 1;
      work();  // not even one: this thread does it all
    }

    pollfd watched[2] = {{finished.fd, POLLIN, 0}, {signals.fd, POLLIN, 0}};
    while (running.load() > 0) {
      const int ready = poll(watched, signals.fd >= 0 ? 2 : 1, 100);
      if (ready < 0 && errno != EINTR) break;
      if (ready > 0 && (watched[1].revents & POLLIN) != 0) {
        // Every signal waiting is taken at once, so that one sent close behind the first does
        // not end the program once the workers are done; the first decides the exit status.
        std::array<signalfd_siginfo, 4> taken{};
        const ssize_t n = read(signals.fd, taken.data(), sizeof taken);
        const auto count = n > 0 ? static_cast<std::size_t>(n) / sizeof taken[0] : 0;
        for (std::size_t k = 0; k < count; ++k) {
          if (all.stopSignal == 0) all.stopSignal = static_cast<int>(taken[k].ssi_signo);
          stop = true;
        }
      }
      if (running.load() > 0) tick(completed.load(std::memory_order_relaxed));
    }
  }  // every worker has finished its icon and is joined here
  all.done.assign(done.begin(), done.end());
  return all;
}
