// SPDX-License-Identifier: MIT
#include "convert/workers.h"

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <system_error>
#include <thread>

namespace {

bool HasWords(const ConvertResult& result) {
  return !result.warning.empty() || !result.note.empty() || !result.error.empty() ||
         !result.chosen.empty() || !result.replaced.empty();
}

}  // namespace

ConvertAllResult ConvertAll(const std::vector<PlannedIcon>& icons, const ConvertOptions& options,
                            const OutputFolder& out, int workers,
                            const std::function<void(std::size_t)>& tick) {
  ConvertAllResult all;
  all.tallies.resize(icons.size());
  all.results.resize(icons.size());
  std::vector<std::uint8_t> done(icons.size(), 0);  // one byte each: threads write their own
  const StopWatch watch;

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
    if (running.fetch_sub(1) == 1) watch.Finished();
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

    std::vector<int> taken;
    while (running.load() > 0) {
      // Every signal waiting is taken at once, so that one sent close behind the first does not
      // end the program once the workers are done; the first decides the exit status.
      if (!watch.Wait(100, taken)) break;
      for (const int signal : taken) {
        if (all.stopSignal == 0) all.stopSignal = signal;
        stop = true;
      }
      taken.clear();
      if (running.load() > 0) tick(completed.load(std::memory_order_relaxed));
    }
  }  // every worker has finished its icon and is joined here
  all.done.assign(done.begin(), done.end());
  return all;
}
