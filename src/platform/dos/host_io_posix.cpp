// SPDX-License-Identifier: MIT
// The DOS files' host calls on POSIX systems.
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <optional>
#include <utility>

#include "platform/dos/dos.h"
#include "platform/dos/host_io.h"

namespace dos::detail {

namespace {

int Fd(const HostFile& file) {
  return static_cast<int>(file.native);
}

// Creating a file whose folder is missing is "path not found", as DOS has it.
int CreateError(int err) {
  return err == ENOENT ? PathNotFound : IoErrorFromHost(err, true);
}

}  // namespace

HostFile::~HostFile() {
  if (IsOpen()) close(Fd(*this));
}

HostFile::HostFile(HostFile&& other) noexcept : native(std::exchange(other.native, -1)) {}

HostFile& HostFile::operator=(HostFile&& other) noexcept {
  if (this != &other) {
    if (IsOpen()) close(Fd(*this));
    native = std::exchange(other.native, -1);
  }
  return *this;
}

bool HostFile::IsOpen() const {
  return native >= 0;
}

int HostFile::Close(bool writing) {
  if (!IsOpen()) return 0;
  const int rc = close(Fd(*this));
  native = -1;
  return rc == 0 ? 0 : IoErrorFromHost(errno, writing);
}

int OpenForReading(const std::filesystem::path& path, HostFile& file) {
  file = HostFile();
  HostFile opened;
  opened.native = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (!opened.IsOpen()) return IoErrorFromHost(errno, false);
  struct stat info {};
  if (fstat(Fd(opened), &info) != 0) return IoErrorFromHost(errno, false);
  // Only ordinary files are read: a folder is refused as DOS refuses one, and anything else
  // (a FIFO, a device) could keep a read waiting for ever.
  if (!S_ISREG(info.st_mode)) return AccessDenied;
  const int flags = fcntl(Fd(opened), F_GETFL);
  if (flags >= 0) fcntl(Fd(opened), F_SETFL, flags & ~O_NONBLOCK);
  file = std::move(opened);
  return 0;
}

namespace {

// Reads until count bytes came or the file ended: from where the file stands, or from offset.
int ReadUntilFull(HostFile& file, std::optional<std::uint64_t> offset, void* buffer,
                  std::size_t count, std::size_t& got) {
  auto* bytes = static_cast<std::uint8_t*>(buffer);
  got = 0;
  while (got < count) {
    const ssize_t n =
        offset ? pread(Fd(file), bytes + got, count - got, static_cast<off_t>(*offset + got))
               : read(Fd(file), bytes + got, count - got);
    if (n < 0) {
      if (errno == EINTR) continue;
      return IoErrorFromHost(errno, false);
    }
    if (n == 0) break;
    got += static_cast<std::size_t>(n);
  }
  return 0;
}

}  // namespace

int ReadFully(HostFile& file, void* buffer, std::size_t count, std::size_t& got) {
  return ReadUntilFull(file, std::nullopt, buffer, count, got);
}

int ReadAt(HostFile& file, std::uint64_t offset, void* buffer, std::size_t count,
           std::size_t& got) {
  return ReadUntilFull(file, offset, buffer, count, got);
}

int WriteFully(HostFile& file, const void* buffer, std::size_t count) {
  const auto* bytes = static_cast<const std::uint8_t*>(buffer);
  std::size_t done = 0;
  while (done < count) {
    const ssize_t n = write(Fd(file), bytes + done, count - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      return IoErrorFromHost(errno, true);
    }
    if (n == 0) return DiskWriteError;
    done += static_cast<std::size_t>(n);
  }
  return 0;
}

int SizeOf(HostFile& file, std::uint64_t& size) {
  struct stat info {};
  if (fstat(Fd(file), &info) != 0) return IoErrorFromHost(errno, false);
  size = info.st_size > 0 ? static_cast<std::uint64_t>(info.st_size) : 0;
  return 0;
}

int CreateNew(const std::filesystem::path& path, HostFile& file) {
  file = HostFile();
  file.native = open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
  if (file.IsOpen()) return 0;
  return errno == EEXIST ? AlreadyThere : CreateError(errno);
}

int FlushToDisk(HostFile& file) {
  // A file system that can't sync (EINVAL) has nothing more to give.
  if (fsync(Fd(file)) != 0 && errno != EINVAL) return IoErrorFromHost(errno, true);
  return 0;
}

int ReplaceWith(const std::filesystem::path& from, const std::filesystem::path& to) {
  if (rename(from.c_str(), to.c_str()) != 0) return IoErrorFromHost(errno, true);
  std::filesystem::path folder = to.parent_path();
  if (folder.empty()) folder = ".";
  const int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd >= 0) {
    fsync(fd);  // the rename is durable; a host that can't say so loses nothing we hold
    close(fd);
  }
  return 0;
}

void RemoveFile(const std::filesystem::path& path) noexcept {
  unlink(path.c_str());
}

EntryState StateOf(const std::filesystem::path& path) {
  struct stat info {};
  if (stat(path.c_str(), &info) != 0) return EntryState::Missing;
  if (S_ISDIR(info.st_mode)) return EntryState::Folder;
  if (!S_ISREG(info.st_mode)) return EntryState::Other;
  if (access(path.c_str(), W_OK) != 0 && (errno == EACCES || errno == EROFS))
    return EntryState::ReadOnlyFile;
  return EntryState::File;
}

bool ShownEntry(const std::filesystem::path& path, std::filesystem::path& spelled) {
  struct stat info {};
  if (stat(path.c_str(), &info) != 0 || !(S_ISREG(info.st_mode) || S_ISDIR(info.st_mode)))
    return false;
  spelled = path;
  return true;
}

// The birth time tells a new directory from an old one that left its inode number free, where
// the host and its file system keep one.
bool IdentityOf(const std::filesystem::path& folder, FolderId& id) {
  id = {};
#ifdef STATX_BTIME
  struct statx info {};
  if (statx(AT_FDCWD, folder.c_str(), 0, STATX_INO | STATX_BTIME, &info) != 0) return false;
  id.volume = makedev(info.stx_dev_major, info.stx_dev_minor);
  id.index = info.stx_ino;
  if ((info.stx_mask & STATX_BTIME) != 0) {
    id.hasBirth = true;
    id.birthSeconds = info.stx_btime.tv_sec;
    id.birthNanoseconds = info.stx_btime.tv_nsec;
  }
#else
  struct stat info {};
  if (stat(folder.c_str(), &info) != 0) return false;
  id.volume = info.st_dev;
  id.index = info.st_ino;
#endif
  return true;
}

long ProcessId() {
  return static_cast<long>(getpid());
}

}  // namespace dos::detail
