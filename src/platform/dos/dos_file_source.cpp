// SPDX-License-Identifier: MIT
#include "platform/dos/dos_file_source.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include "platform/dos/dos.h"
#include "platform/dos/host_io.h"
#include "platform/dos/io_state.h"

DosFileSource::DosFileSource(std::string_view name) {
  int err = 0;
  fd_ = dos::detail::OpenForReading(dos::HostPath(name), err);
  if (fd_ < 0) {
    error_ = dos::IoErrorFromErrno(err, false);
    return;
  }
  struct stat info {};
  if (fstat(fd_, &info) != 0) {
    error_ = dos::IoErrorFromErrno(errno, false);
    return;
  }
  // Read as a stream, not by the size the host gives: some files (in /proc) say 0 and hold
  // more, and a file may change under us.
  const long got = dos::detail::ReadFully(fd_, start_.data(), start_.size());
  if (got < 0) {
    error_ = dos::IoErrorFromErrno(errno, false);
    return;
  }
  startLength_ = static_cast<std::size_t>(got);
  const auto stated = static_cast<std::uint64_t>(std::max<off_t>(info.st_size, 0));
  size_ = startLength_ < start_.size() ? startLength_ : std::max<std::uint64_t>(stated, got);
}

DosFileSource::~DosFileSource() {
  if (fd_ >= 0) close(fd_);
}

bool DosFileSource::Read(std::uint64_t offset, std::span<std::uint8_t> into) {
  if (error_ != 0 || offset > size_ || into.size() > size_ - offset) return false;
  if (offset + into.size() <= startLength_) {
    std::copy_n(start_.begin() + static_cast<std::ptrdiff_t>(offset), into.size(), into.begin());
    return true;
  }
  std::size_t done = 0;
  while (done < into.size()) {
    const ssize_t n =
        pread(fd_, into.data() + done, into.size() - done, static_cast<off_t>(offset + done));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      // A file that got shorter while it was read fails as a read past its end would.
      error_ = n < 0 ? dos::IoErrorFromErrno(errno, false) : dos::detail::DiskReadError;
      return false;
    }
    done += static_cast<std::size_t>(n);
  }
  return true;
}
