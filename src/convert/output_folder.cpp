// SPDX-License-Identifier: MIT
#include "convert/output_folder.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>

#include "convert/file_source.h"

namespace {

std::atomic<unsigned long> temporaryCount{0};
const std::string processId = std::to_string(getpid());

bool WriteAll(int fd, std::span<const std::uint8_t> bytes, int& error) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      error = n < 0 ? errno : ENOSPC;
      return false;
    }
    done += static_cast<std::size_t>(n);
  }
  return true;
}

}  // namespace

OutputFolder::OutputFolder(const std::filesystem::path& folder) {
  fd_ = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd_ < 0) {
    failure_ = errno == ENOTDIR ? "not a folder" : ErrorWords(errno);
    return;
  }
  // One look at what is there, so each file knows whether it replaces one.
  const int listing = dup(fd_);
  DIR* dir = listing >= 0 ? fdopendir(listing) : nullptr;
  if (dir == nullptr) {
    if (listing >= 0) close(listing);
    return;  // every write then takes the way that works for new and old names alike
  }
  while (const dirent* entry = readdir(dir)) existing_.insert(entry->d_name);
  closedir(dir);
}

OutputFolder::~OutputFolder() {
  if (fd_ >= 0) close(fd_);
}

std::string OutputFolder::Write(const std::string& name, std::span<const std::uint8_t> bytes,
                                unsigned mode) const {
  if (fd_ < 0) return failure_;
  if (!existing_.contains(name)) {
    bool unsupported = false;
    std::string why = WriteUnnamed(name, bytes, mode, unsupported);
    if (!unsupported) return why;
  }
  return WriteAndRename(name, bytes, mode);
}

// Unnamed until complete: an interrupted write leaves nothing behind. Only for names not yet
// taken, as a link cannot replace a file.
std::string OutputFolder::WriteUnnamed(const std::string& name, std::span<const std::uint8_t> bytes,
                                       unsigned mode, bool& unsupported) const {
  const int fd = openat(fd_, ".", O_TMPFILE | O_WRONLY | O_CLOEXEC, mode);
  if (fd < 0) {
    unsupported = errno == EOPNOTSUPP || errno == EISDIR || errno == EINVAL;
    return ErrorWords(errno);
  }
  int error = 0;
  if (!WriteAll(fd, bytes, error)) {
    close(fd);
    return ErrorWords(error);
  }
  char self[64];
  std::snprintf(self, sizeof self, "/proc/self/fd/%d", fd);
  const int linked = linkat(AT_FDCWD, self, fd_, name.c_str(), AT_SYMLINK_FOLLOW);
  error = errno;
  close(fd);
  if (linked == 0) return {};
  // Taken since the folder was listed, or no /proc to link through.
  unsupported = error == EEXIST || error == ENOENT;
  return ErrorWords(error);
}

std::string OutputFolder::WriteAndRename(const std::string& name,
                                         std::span<const std::uint8_t> bytes, unsigned mode) const {
  const std::string temporary =
      "." + name + ".part-" + processId + "-" + std::to_string(temporaryCount.fetch_add(1));
  const int fd = openat(fd_, temporary.c_str(), O_CREAT | O_EXCL | O_WRONLY | O_CLOEXEC, mode);
  if (fd < 0) return ErrorWords(errno);
  int error = 0;
  bool written = WriteAll(fd, bytes, error);
  if (close(fd) != 0 && written) {
    error = errno;
    written = false;
  }
  if (written && renameat(fd_, temporary.c_str(), fd_, name.c_str()) == 0) return {};
  if (written) error = errno;
  unlinkat(fd_, temporary.c_str(), 0);
  return error == EISDIR ? "a folder has its name" : ErrorWords(error);
}

bool OutputFolder::Holds(const std::string& name, const struct stat& file) const {
  struct stat there {};
  return fd_ >= 0 && fstatat(fd_, name.c_str(), &there, AT_SYMLINK_NOFOLLOW) == 0 &&
         there.st_dev == file.st_dev && there.st_ino == file.st_ino;
}

std::string OutputFolder::Sync() const {
  if (fd_ < 0) return failure_;
  if (syncfs(fd_) != 0) return ErrorWords(errno);
  return {};
}
