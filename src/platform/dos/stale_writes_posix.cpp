// SPDX-License-Identifier: MIT
// The host part of the stale-write cleanup on POSIX systems.
#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <ctime>
#include <limits>
#include <memory>

#include "platform/dos/host_io.h"

namespace dos::detail {

namespace {
struct DirCloser {
  void operator()(DIR* dir) const { closedir(dir); }
};
}  // namespace

bool ProcessGone(long pid) {
  // A number no pid_t holds would name another process once cut to fit.
  if (pid <= 0 || pid > std::numeric_limits<pid_t>::max()) return false;
  return kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH;
}

void RemoveQuietOwnFiles(const std::filesystem::path& folder, bool (*wanted)(std::string_view),
                         std::int64_t quietSeconds) {
  std::unique_ptr<DIR, DirCloser> dir(opendir(folder.c_str()));
  if (!dir) return;
  const int fd = dirfd(dir.get());
  const std::time_t now = std::time(nullptr);
  while (dirent* item = readdir(dir.get())) {
    if (!wanted(item->d_name)) continue;
    struct stat info {};
    if (fstatat(fd, item->d_name, &info, AT_SYMLINK_NOFOLLOW) != 0) continue;
    if (!S_ISREG(info.st_mode) || info.st_uid != geteuid()) continue;
    if (info.st_mtime > now || now - info.st_mtime < quietSeconds) continue;
    unlinkat(fd, item->d_name, 0);
  }
}

}  // namespace dos::detail
