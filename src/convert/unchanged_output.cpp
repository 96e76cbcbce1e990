// SPDX-License-Identifier: MIT
#include "convert/unchanged_output.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>

namespace {

// Closes a descriptor at the end of its scope.
struct Descriptor {
  int fd;
  ~Descriptor() {
    if (fd >= 0) close(fd);
  }
};

// Whether a file with these properties may stay as it is in place of a fresh one: ours, and no
// permission bit that the fresh file would not have (a wider mode, set-id bits).
bool AsTightAsFresh(const struct stat& info, unsigned freshMode) {
  return S_ISREG(info.st_mode) && info.st_uid == geteuid() &&
         (info.st_mode & 07777 & ~freshMode) == 0;
}

}  // namespace

bool HoldsExactly(int folder, const std::string& name, std::span<const std::uint8_t> bytes,
                  unsigned freshMode, bool typeKnown) {
  // Our outputs are 2 KB; anything larger is simply written.
  std::array<std::uint8_t, 4096> there{};
  if (bytes.size() >= there.size()) return false;
  if (!typeKnown) {
    // Opening a device can do things: a name of unknown type is looked at first.
    struct stat info {};
    if (fstatat(folder, name.c_str(), &info, AT_SYMLINK_NOFOLLOW) != 0 ||
        !AsTightAsFresh(info, freshMode)) {
      return false;
    }
  }
  const Descriptor file{
      openat(folder, name.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC)};
  if (file.fd < 0) return false;
  struct stat info {};
  if (fstat(file.fd, &info) != 0 || !AsTightAsFresh(info, freshMode) ||
      static_cast<std::uint64_t>(info.st_size) != bytes.size()) {
    return false;
  }
  // One byte more than expected is asked for, so a file that grew since fstat does not match.
  ssize_t n = 0;
  do {
    n = read(file.fd, there.data(), bytes.size() + 1);
  } while (n < 0 && errno == EINTR);
  return n == static_cast<ssize_t>(bytes.size()) &&
         std::equal(bytes.begin(), bytes.end(), there.begin());
}
