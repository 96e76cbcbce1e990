// SPDX-License-Identifier: MIT
// Text files read one character at a time, through a buffer: each byte as it is, then 26 for
// ever once the file is used up.
#include <unistd.h>

#include <cerrno>
#include <string>

#include "platform/dos/dos.h"
#include "platform/dos/host_io.h"
#include "platform/dos/io_state.h"

namespace {
using dos::detail::IoPending;
constexpr std::size_t BufferBytes = 4096;
constexpr std::uint8_t EndOfFile = 26;
}  // namespace

TextFile::~TextFile() {
  if (fd_ >= 0) close(fd_);
}

void TextFile::Fail(int code, const char* operation) {
  dos::detail::SetIoResult(code, std::string(operation) + " " + name_);
}

void TextFile::Assign(std::string_view name) {
  name_ = name;
}

void TextFile::Reset() {
  if (IoPending()) return;
  if (fd_ >= 0) close(fd_);
  fd_ = -1;
  int err = 0;
  int fd = dos::detail::OpenForReading(dos::HostPath(name_), err);
  if (fd < 0) {
    Fail(dos::IoErrorFromErrno(err, false), "Reset");
    return;
  }
  fd_ = fd;
  buffer_.resize(BufferBytes);
  pos_ = 0;
  len_ = 0;
  atEnd_ = false;
}

std::uint8_t TextFile::ReadChar() {
  if (IoPending()) return EndOfFile;
  if (fd_ < 0) {
    Fail(dos::detail::FileNotOpenForInput, "Read");
    return EndOfFile;
  }
  if (pos_ == len_) {
    if (atEnd_) return EndOfFile;
    long got = dos::detail::ReadFully(fd_, buffer_.data(), buffer_.size());
    if (got < 0) {
      Fail(dos::IoErrorFromErrno(errno, false), "Read");
      return EndOfFile;
    }
    pos_ = 0;
    len_ = static_cast<std::size_t>(got);
    if (len_ == 0) {
      atEnd_ = true;  // no more reads of the host: the end stays the end
      return EndOfFile;
    }
  }
  return buffer_[pos_++];
}

void TextFile::Close() {
  if (IoPending()) return;
  if (fd_ < 0) {
    Fail(dos::detail::FileNotOpen, "Close");
    return;
  }
  int rc = close(fd_);
  fd_ = -1;
  if (rc != 0) Fail(dos::IoErrorFromErrno(errno, false), "Close");
}
