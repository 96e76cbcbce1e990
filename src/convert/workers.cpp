// SPDX-License-Identifier: MIT
#include "convert/workers.h"

#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <string>

namespace {

// A result travels from a worker as: index, warning length, error length (32 bits each), then
// the two texts.
void AppendRecord(std::string& out, std::uint32_t index, const ConvertResult& result) {
  const std::uint32_t header[3] = {index, static_cast<std::uint32_t>(result.warning.size()),
                                   static_cast<std::uint32_t>(result.error.size())};
  out.append(reinterpret_cast<const char*>(header), sizeof header);
  out += result.warning;
  out += result.error;
}

bool WriteAll(int fd, const std::string& bytes) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    done += static_cast<std::size_t>(n);
  }
  return true;
}

[[noreturn]] void RunWorker(int fd, int worker, int workers, const std::vector<PlannedIcon>& icons,
                            const ConvertOptions& options) {
  {
    Converter converter(options);
    for (std::size_t i = static_cast<std::size_t>(worker); i < icons.size();
         i += static_cast<std::size_t>(workers)) {
      std::string record;
      AppendRecord(record, static_cast<std::uint32_t>(i), converter.Convert(icons[i]));
      if (!WriteAll(fd, record)) break;
    }
  }
  close(fd);
  _exit(0);  // a forked copy: no exit handlers of the parent run twice
}

struct Worker {
  pid_t pid = -1;
  int fd = -1;
  std::string pending;
};

// Takes every complete record out of a worker's bytes.
void TakeRecords(Worker& w, std::vector<ConvertResult>& results, std::vector<bool>& done,
                 std::size_t& count) {
  for (;;) {
    std::uint32_t header[3];
    if (w.pending.size() < sizeof header) return;
    std::memcpy(header, w.pending.data(), sizeof header);
    const std::size_t total = sizeof header + header[1] + header[2];
    if (w.pending.size() < total || header[0] >= results.size()) {
      if (header[0] >= results.size()) w.pending.clear();
      return;
    }
    ConvertResult& r = results[header[0]];
    r.warning = w.pending.substr(sizeof header, header[1]);
    r.error = w.pending.substr(sizeof header + header[1], header[2]);
    if (!done[header[0]]) {
      done[header[0]] = true;
      ++count;
    }
    w.pending.erase(0, total);
  }
}

}  // namespace

std::vector<ConvertResult> ConvertAll(const std::vector<PlannedIcon>& icons,
                                      const ConvertOptions& options, int workers,
                                      const std::function<void(std::size_t)>& progress) {
  std::vector<ConvertResult> results(icons.size());
  if (workers <= 1 || icons.size() < 2) {
    Converter converter(options);
    for (std::size_t i = 0; i < icons.size(); ++i) {
      results[i] = converter.Convert(icons[i]);
      progress(i + 1);
    }
    return results;
  }

  std::vector<Worker> pool;
  for (int w = 0; w < workers; ++w) {
    int fds[2];
    if (pipe(fds) != 0) break;
    const pid_t pid = fork();
    if (pid == 0) {
      close(fds[0]);
      for (const Worker& other : pool) close(other.fd);
      RunWorker(fds[1], w, workers, icons, options);
    }
    close(fds[1]);
    if (pid < 0) {
      close(fds[0]);
      break;
    }
    pool.push_back({pid, fds[0], {}});
  }
  if (pool.size() != static_cast<std::size_t>(workers)) {
    // No room for more processes: the ones that started carry on, this one does the rest.
    for (Worker& w : pool) {
      kill(w.pid, SIGKILL);
      waitpid(w.pid, nullptr, 0);
      close(w.fd);
    }
    return ConvertAll(icons, options, 1, progress);
  }

  std::vector<bool> done(icons.size(), false);
  std::size_t count = 0;
  std::vector<pollfd> watched;
  for (const Worker& w : pool) watched.push_back({w.fd, POLLIN, 0});
  std::size_t open = pool.size();
  while (open > 0) {
    if (poll(watched.data(), watched.size(), -1) < 0) {
      if (errno == EINTR) continue;
      break;
    }
    for (std::size_t k = 0; k < pool.size(); ++k) {
      if (watched[k].fd < 0 || watched[k].revents == 0) continue;
      char chunk[16384];
      const ssize_t n = read(watched[k].fd, chunk, sizeof chunk);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) {
        close(watched[k].fd);
        watched[k].fd = -1;
        --open;
        continue;
      }
      pool[k].pending.append(chunk, static_cast<std::size_t>(n));
      const std::size_t before = count;
      TakeRecords(pool[k], results, done, count);
      if (count != before) progress(count);
    }
  }
  for (Worker& w : pool) waitpid(w.pid, nullptr, 0);
  for (std::size_t i = 0; i < icons.size(); ++i) {
    if (!done[i]) results[i].error = "its worker process ended before converting it";
  }
  return results;
}
