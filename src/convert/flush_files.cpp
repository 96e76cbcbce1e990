// SPDX-License-Identifier: MIT
#include "convert/flush_files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <mutex>
#include <system_error>
#include <thread>

#include "convert/file_source.h"

std::string FlushFiles(int folder, const std::vector<std::string>& names, int threads) {
  std::atomic<std::size_t> next{0};
  std::mutex lock;
  std::string why;
  // Each flush waits for the disk, and the disk serves several at once.
  const auto flush = [&] {
    for (std::size_t i = next.fetch_add(1); i < names.size(); i = next.fetch_add(1)) {
      const int fd =
          openat(folder, names[i].c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
      int error = 0;
      if (fd < 0) {
        if (errno != ENOENT && errno != ELOOP) error = errno;
      } else {
        struct stat info {};
        if (fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && fdatasync(fd) != 0) error = errno;
        close(fd);
      }
      if (error != 0) {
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
  if (fsync(folder) != 0 && why.empty()) why = ErrorWords(errno);
  return why;
}
