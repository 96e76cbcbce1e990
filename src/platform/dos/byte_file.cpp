// SPDX-License-Identifier: MIT
// Untyped files of bytes. Reading opens the entry a DOS name stands for; writing goes to a
// hidden temporary file beside the target, which replaces the target only once the whole file
// is safely on disk. Until then the old file, if any, stays as it was.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <limits>
#include <string>

#include "platform/dos/dos.h"
#include "platform/dos/host_io.h"
#include "platform/dos/io_state.h"
#include "platform/dos/temp_names.h"

namespace {

using dos::detail::IoPending;

// Creating a file whose folder is missing is "path not found", as DOS has it.
int CreateError(int err) {
  return err == ENOENT ? PathNotFound : dos::IoErrorFromErrno(err, true);
}

// Hidden from every listing, unique to this process.
std::filesystem::path TempNameFor(const std::filesystem::path& target, unsigned attempt) {
  static unsigned serial = 0;
  return target.parent_path() /
         dos::detail::TempFileName(target.filename().string(), getpid(), serial++, attempt);
}

void SyncDirectoryOf(const std::filesystem::path& target) {
  std::filesystem::path directory = target.parent_path();
  if (directory.empty()) directory = ".";
  int fd = open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  fsync(fd);  // the rename is durable; a host that can't say so loses nothing we hold
  close(fd);
}

}  // namespace

ByteFile::~ByteFile() {
  Discard();
}

void ByteFile::Fail(int code, const char* operation) {
  dos::detail::SetIoResult(code, std::string(operation) + " " + name_);
}

bool ByteFile::Flush() {
  if (unwritten_.empty()) return true;
  const int err = dos::detail::WriteFully(fd_, unwritten_.data(), unwritten_.size());
  unwritten_.clear();
  if (err == 0) return true;
  const int code = dos::IoErrorFromErrno(err, true);
  if (writeError_ == 0) writeError_ = code;
  return false;
}

void ByteFile::Discard() noexcept {
  unwritten_.clear();
  if (fd_ >= 0) close(fd_);
  fd_ = -1;
  if (writing_ && !temp_.empty()) unlink(temp_.c_str());
  temp_.clear();
  writing_ = false;
  writeError_ = 0;
}

void ByteFile::Assign(std::string_view name) {
  name_ = name;
}

void ByteFile::Reset(std::uint16_t recordSize) {
  if (IoPending()) return;
  Discard();
  recordSize_ = recordSize;
  int err = 0;
  int fd = dos::detail::OpenForReading(dos::HostPath(name_), err);
  if (fd < 0) {
    Fail(dos::IoErrorFromErrno(err, false), "Reset");
    return;
  }
  fd_ = fd;
}

void ByteFile::Rewrite(std::uint16_t recordSize) {
  if (IoPending()) return;
  Discard();
  recordSize_ = recordSize;
  // The name the program built, as it stands.
  target_ = std::filesystem::path(name_);
  if (name_.empty()) {
    Fail(PathNotFound, "Rewrite");
    return;
  }
  if (!target_.has_filename()) {
    Fail(AccessDenied, "Rewrite");
    return;
  }
  // What DOS refuses to replace is refused here too: a directory, a read-only file.
  struct stat info {};
  if (stat(target_.c_str(), &info) == 0) {
    if (S_ISDIR(info.st_mode)) {
      Fail(AccessDenied, "Rewrite");
      return;
    }
    if (access(target_.c_str(), W_OK) != 0 && (errno == EACCES || errno == EROFS)) {
      Fail(AccessDenied, "Rewrite");
      return;
    }
  }
  for (unsigned attempt = 0; attempt < 100; ++attempt) {
    std::filesystem::path temp = TempNameFor(target_, attempt);
    int fd = open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd >= 0) {
      fd_ = fd;
      temp_ = temp;
      writing_ = true;
      return;
    }
    if (errno != EEXIST) {
      Fail(CreateError(errno), "Rewrite");
      return;
    }
  }
  Fail(AccessDenied, "Rewrite");
}

void ByteFile::BlockRead(void* buffer, std::uint16_t count) {
  if (IoPending()) return;
  if (fd_ < 0 || writing_) {
    Fail(fd_ < 0 ? dos::detail::FileNotOpen : dos::detail::FileNotOpenForInput, "BlockRead");
    return;
  }
  std::size_t bytes = std::size_t{count} * recordSize_;
  long got = dos::detail::ReadFully(fd_, buffer, bytes);
  if (got < 0) {
    Fail(dos::IoErrorFromErrno(errno, false), "BlockRead");
  } else if (static_cast<std::size_t>(got) < bytes) {
    Fail(dos::detail::DiskReadError, "BlockRead");  // read past the end
  }
}

void ByteFile::BlockWrite(const void* buffer, std::uint16_t count) {
  if (IoPending()) return;
  if (fd_ < 0 || !writing_) {
    Fail(fd_ < 0 ? dos::detail::FileNotOpen : dos::detail::FileNotOpenForOutput, "BlockWrite");
    return;
  }
  const std::size_t bytes = std::size_t{count} * recordSize_;
  const auto* first = static_cast<const std::uint8_t*>(buffer);
  unwritten_.insert(unwritten_.end(), first, first + bytes);
  constexpr std::size_t BlockBytes = 8192;
  if (unwritten_.size() >= BlockBytes && !Flush()) Fail(writeError_, "BlockWrite");
}

std::int32_t ByteFile::FileSize() {
  if (IoPending()) return 0;
  if (fd_ < 0) {
    Fail(dos::detail::FileNotOpen, "FileSize");
    return 0;
  }
  struct stat info {};
  if (fstat(fd_, &info) != 0) {
    Fail(dos::IoErrorFromErrno(errno, writing_), "FileSize");
    return 0;
  }
  if (recordSize_ == 0) return 0;
  const std::int64_t held = static_cast<std::int64_t>(info.st_size + unwritten_.size());
  std::int64_t records = held / recordSize_;
  constexpr std::int64_t Largest = std::numeric_limits<std::int32_t>::max();
  return static_cast<std::int32_t>(records < Largest ? records : Largest);
}

void ByteFile::Close() {
  if (IoPending()) return;
  if (fd_ < 0) {
    Fail(dos::detail::FileNotOpen, "Close");
    return;
  }
  if (!writing_) {
    int rc = close(fd_);
    fd_ = -1;
    if (rc != 0) Fail(dos::IoErrorFromErrno(errno, false), "Close");
    return;
  }
  // A write that failed earlier never replaces the old file, even when its result was read.
  Flush();
  int code = writeError_;
  if (code == 0 && fsync(fd_) != 0 && errno != EINVAL) code = dos::IoErrorFromErrno(errno, true);
  int rc = close(fd_);
  fd_ = -1;
  if (code == 0 && rc != 0) code = dos::IoErrorFromErrno(errno, true);
  if (code == 0 && rename(temp_.c_str(), target_.c_str()) != 0) {
    code = dos::IoErrorFromErrno(errno, true);
  }
  if (code != 0) {
    Discard();
    Fail(code, "Close");
    return;
  }
  temp_.clear();
  writing_ = false;
  SyncDirectoryOf(target_);
}
