// SPDX-License-Identifier: MIT
// The start folder's leftovers of writes cut short.
#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <ctime>
#include <memory>
#include <string_view>

#include "platform/dos/dos.h"
#include "platform/dos/temp_names.h"

namespace {

// Longer than any write takes, stalls on a slow disk included.
constexpr std::time_t QuietSeconds = 10 * 60;

struct DirCloser {
  void operator()(DIR* dir) const { closedir(dir); }
};

bool OursByName(std::string_view name) {
  const auto parts = dos::detail::ReadTempFileName(name);
  if (!parts || parts->pid <= 0) return false;
  const std::string_view target = parts->target;
  const bool saved = target.size() > 6 && target.substr(0, 2) == "x_" &&
                     (target.ends_with(".bmp") || target.ends_with(".64P"));
  // Only a process that no longer exists leaves a write unfinished for good.
  return saved && kill(static_cast<pid_t>(parts->pid), 0) != 0 && errno == ESRCH;
}

}  // namespace

void dos::RemoveStaleWrites(const std::filesystem::path& directory) {
  std::unique_ptr<DIR, DirCloser> dir(opendir(directory.c_str()));
  if (!dir) return;
  const int fd = dirfd(dir.get());
  const std::time_t now = std::time(nullptr);
  while (dirent* item = readdir(dir.get())) {
    if (item->d_name[0] != '.' || !OursByName(item->d_name)) continue;
    struct stat info {};
    if (fstatat(fd, item->d_name, &info, AT_SYMLINK_NOFOLLOW) != 0) continue;
    if (!S_ISREG(info.st_mode) || info.st_uid != geteuid()) continue;
    if (info.st_mtime > now || now - info.st_mtime < QuietSeconds) continue;
    unlinkat(fd, item->d_name, 0);
  }
}
