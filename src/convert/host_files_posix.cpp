// SPDX-License-Identifier: MIT
// The converter's host calls on POSIX: descriptors, and names looked up relative to an open
// folder.
#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <memory>
#include <string>

#include "convert/host_files.h"

// Carries out the converter's file and folder calls with POSIX and Linux system calls. Names are
// resolved against the folder's open descriptor, so they keep reaching the same folder even if its
// path is renamed meanwhile. Failures come back as errno values, negated where a byte count shares
// the result. The mode constants must equal the system's own, because st_mode is copied into
// FileFacts unconverted.
static_assert(file_mode::Type == S_IFMT && file_mode::Fifo == S_IFIFO &&
              file_mode::CharDevice == S_IFCHR && file_mode::Folder == S_IFDIR &&
              file_mode::BlockDevice == S_IFBLK && file_mode::File == S_IFREG &&
              file_mode::Link == S_IFLNK && file_mode::Socket == S_IFSOCK &&
              file_mode::GroupRead == S_IRGRP && file_mode::OthersRead == S_IROTH);

namespace {

int Fd(NativeFile file) {
  return static_cast<int>(file);
}

// Reads errno before any other call can change it. A failed open's -1 equals NoFile, so the result
// then counts as not open.
HostFile Opened(int fd, int& error) {
  error = fd < 0 ? errno : 0;
  return HostFile(fd);
}

void Take(const struct stat& info, FileFacts& facts) {
  facts.mode = info.st_mode;
  facts.size = static_cast<std::uint64_t>(info.st_size);
  facts.ours = info.st_uid == geteuid();
  facts.device = info.st_dev;
  facts.number = info.st_ino;
}

struct DirCloser {
  void operator()(DIR* dir) const { closedir(dir); }
};

}  // namespace

// The handle is forgotten even when close fails, so the destructor cannot close a number that has
// since been given to another file.
int HostFile::Close() {
  if (native_ == NoFile) return 0;
  const int closed = close(Fd(native_));
  native_ = NoFile;
  return closed == 0 ? 0 : errno;
}

HostFolder::HostFolder(const std::filesystem::path& path) : path_(path) {
  folder_ = Opened(open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC), error_);
}

HostFolder::~HostFolder() = default;

int ListNames(const HostFolder& folder, bool& opened,
              const std::function<void(std::string_view name, unsigned type, bool hidden)>& each) {
  opened = false;
  // closedir closes the descriptor it was given, so the listing works on a duplicate and the
  // folder stays open.
  const int listing = dup(Fd(folder.Native()));
  if (listing < 0) return errno;
  const std::unique_ptr<DIR, DirCloser> dir(fdopendir(listing));
  if (!dir) {
    const int error = errno;
    // Without a DIR nothing owns the duplicate yet; errno is saved first because close may change
    // it.
    close(listing);
    return error;
  }
  opened = true;
  for (;;) {
    // readdir gives null both at the end and on failure; only an errno cleared beforehand tells
    // them apart.
    errno = 0;
    const dirent* entry = readdir(dir.get());
    if (entry == nullptr) return errno;
    const std::string_view name = entry->d_name;
    if (name == "." || name == "..") continue;
    // Shifts the entry type into mode bits: DT_REG, 8, becomes 0100000, and DT_UNKNOWN stays 0.
    each(name, DTTOIF(entry->d_type), false);
  }
}

int FactsOfName(const HostFolder& folder, const std::string& name, FileFacts& facts,
                bool followLinks) {
  struct stat info {};
  if (fstatat(Fd(folder.Native()), name.c_str(), &info, followLinks ? 0 : AT_SYMLINK_NOFOLLOW) !=
      0) {
    return errno;
  }
  Take(info, facts);
  return 0;
}

int FactsOfFile(const HostFile& file, FileFacts& facts) {
  struct stat info {};
  if (fstat(Fd(file.Native()), &info) != 0) return errno;
  Take(info, facts);
  return 0;
}

int FactsOfPath(const std::string& path, FileFacts& facts) {
  struct stat info {};
  if (stat(path.c_str(), &info) != 0) return errno;
  Take(info, facts);
  return 0;
}

HostFile OpenToRead(const std::string& path, bool noFollow, int& error) {
  const int flags = O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC | (noFollow ? O_NOFOLLOW : 0);
  return Opened(open(path.c_str(), flags), error);
}

HostFile OpenNameToRead(const HostFolder& folder, const std::string& name, int& error) {
  return Opened(openat(Fd(folder.Native()), name.c_str(),
                       O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC),
                error);
}

HostFile CreateNew(const HostFolder& folder, const std::string& name, unsigned mode, int& error) {
  return Opened(openat(Fd(folder.Native()), name.c_str(),
                       O_CREAT | O_EXCL | O_WRONLY | O_NOFOLLOW | O_CLOEXEC, mode),
                error);
}

HostFile CreateUnnamed(const HostFolder& folder, unsigned mode, int& error) {
  // O_TMPFILE takes a folder, not a file name, hence "."; the file vanishes on close unless LinkIn
  // has named it.
  return Opened(openat(Fd(folder.Native()), ".", O_TMPFILE | O_WRONLY | O_CLOEXEC, mode), error);
}

int LinkIn(const HostFolder& folder, const HostFile& file, const std::string& name) {
  // The /proc entry is a link to the open file, so AT_SYMLINK_FOLLOW is needed to link the file
  // itself. This needs /proc mounted.
  const std::string self = "/proc/self/fd/" + std::to_string(Fd(file.Native()));
  return linkat(AT_FDCWD, self.c_str(), Fd(folder.Native()), name.c_str(), AT_SYMLINK_FOLLOW) == 0
             ? 0
             : errno;
}

int Rename(const HostFolder& folder, const std::string& from, const std::string& to) {
  const int fd = Fd(folder.Native());
  return renameat(fd, from.c_str(), fd, to.c_str()) == 0 ? 0 : errno;
}

int Remove(const HostFolder& folder, const std::string& name) {
  // Without AT_REMOVEDIR in the flags, a folder of this name is refused, not removed.
  return unlinkat(Fd(folder.Native()), name.c_str(), 0) == 0 ? 0 : errno;
}

int WriteAll(const HostFile& file, std::span<const std::uint8_t> bytes) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = write(Fd(file.Native()), bytes.data() + done, bytes.size() - done);
    // A signal before any byte was written is no failure; a short write moves done on and the loop
    // sends the rest.
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return n < 0 ? errno : ENOSPC;
    done += static_cast<std::size_t>(n);
  }
  return 0;
}

std::int64_t ReadSome(const HostFile& file, std::span<std::uint8_t> into) {
  ssize_t n = 0;
  do {
    n = read(Fd(file.Native()), into.data(), into.size());
  } while (n < 0 && errno == EINTR);
  // The sign separates the outcomes: EIO, 5, comes back as -5, while 0 means the end of the file
  // or an empty span.
  return n < 0 ? -errno : n;
}

std::int64_t ReadSomeAt(NativeFile file, std::uint64_t offset, std::span<std::uint8_t> into) {
  ssize_t n = 0;
  do {
    // pread neither uses nor moves the descriptor's position, so reads at different offsets don't
    // disturb each other.
    n = pread(Fd(file), into.data(), into.size(), static_cast<off_t>(offset));
  } while (n < 0 && errno == EINTR);
  return n < 0 ? -errno : n;
}

void StartWriteBack(const HostFile& file) {
  // Offset 0 with length 0 covers the file to its end. Writing is started but not waited for, so
  // this alone makes nothing durable.
  sync_file_range(Fd(file.Native()), 0, 0, SYNC_FILE_RANGE_WRITE);  // a hint only
}

int SyncData(const HostFile& file) {
  return fdatasync(Fd(file.Native())) == 0 ? 0 : errno;
}

int SyncName(const HostFolder& folder, const std::string& name) {
  const HostFile file(
      openat(Fd(folder.Native()), name.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
  // With O_NOFOLLOW a link at the name fails as ELOOP, which counts as passed over, like a missing
  // name.
  if (!file.IsOpen()) return errno == ENOENT || errno == ELOOP ? 0 : errno;
  struct stat info {};
  if (fstat(Fd(file.Native()), &info) == 0 && S_ISREG(info.st_mode) &&
      fdatasync(Fd(file.Native())) != 0) {
    return errno;
  }
  return 0;
}

int SyncFolder(const HostFolder& folder) {
  return fsync(Fd(folder.Native())) == 0 ? 0 : errno;
}

FolderLock::FolderLock(const HostFolder& folder) : folder_(folder) {
  // Waits until another holder lets go. The lock belongs to this opening of the folder, so a
  // second HostFolder on the same path contends for it, even within one process.
  if (flock(Fd(folder_.Native()), LOCK_EX) != 0) error_ = errno;
}

FolderLock::~FolderLock() {
  // The folder's descriptor may stay open after this object, so the lock is released explicitly;
  // the HostFolder must outlive it.
  if (error_ == 0) flock(Fd(folder_.Native()), LOCK_UN);
}

unsigned NewFileMask() {
  // The mask can only be read by setting it, so it is 0 until the next line restores it; a file
  // created by another thread in between would escape it.
  const mode_t mask = umask(0);
  umask(mask);
  return mask;
}

unsigned long ProcessNumber() {
  return static_cast<unsigned long>(getpid());
}

int ErrnoOf(const std::error_code& error) {
  return error.value();
}
