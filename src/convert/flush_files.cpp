// SPDX-License-Identifier: MIT
#include "convert/flush_files.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <mutex>
#include <system_error>
#include <thread>

#include "convert/file_source.h"

std::string FlushFiles(const HostFolder& folder, const std::vector<std::string>& names,
                       int threads) {
  std::atomic<std::size_t> next{0};
  std::mutex lock;
  std::string why;
  // Each flush waits for the disk, and the disk serves several at once.
  const auto flush = [&] {
    for (std::size_t i = next.fetch_add(1); i < names.size(); i = next.fetch_add(1)) {
      if (const int error = SyncName(folder, names[i]); error != 0) {
        const std::scoped_lock hold(lock);
        if (why.empty()) why = names[i] + ": " + ErrorWords(error);
      }
    }
  };
  {
    std::vector<std::jthread> pool;
    const auto wanted = static_cast<std::size_t>(std::max(threads, 1) - 1);
    for (std::size_t t = 0; t < wanted && t + 1 < names.size(); ++t) {
      try {
        pool.emplace_back(flush);
      } catch (const std::system_error&) {
        break;  // no more threads to be had: this one and those started do the rest
      }
    }
    flush();
  }
  if (const int error = SyncFolder(folder); error != 0 && why.empty()) why = ErrorWords(error);
  return why;
}
