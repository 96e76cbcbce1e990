// SPDX-License-Identifier: MIT
// Text files read one character at a time, through a buffer: each byte as it is, then 26 for
// ever once the file is used up.
#include <string>

#include "platform/dos/dos.h"
#include "platform/dos/host_io.h"
#include "platform/dos/io_state.h"

namespace {
using dos::detail::IoPending;
constexpr std::size_t BufferBytes = 4096;
constexpr std::uint8_t EndOfFile = 26;
}  // namespace

TextFile::~TextFile() = default;

void TextFile::Fail(int code, const char* operation) {
  dos::detail::SetIoResult(code, std::string(operation) + " " + name_);
}

void TextFile::Assign(std::string_view name) {
  name_ = name;
}

void TextFile::Reset() {
  if (IoPending()) return;
  file_ = dos::detail::HostFile();
  if (int code = dos::detail::OpenForReading(dos::HostPath(name_), file_)) {
    Fail(code, "Reset");
    return;
  }
  buffer_.resize(BufferBytes);
  pos_ = 0;
  len_ = 0;
  atEnd_ = false;
}

std::uint8_t TextFile::ReadChar() {
  if (IoPending()) return EndOfFile;
  if (!file_.IsOpen()) {
    Fail(dos::detail::FileNotOpenForInput, "Read");
    return EndOfFile;
  }
  if (pos_ == len_) {
    if (atEnd_) return EndOfFile;
    std::size_t got = 0;
    if (int code = dos::detail::ReadFully(file_, buffer_.data(), buffer_.size(), got)) {
      Fail(code, "Read");
      return EndOfFile;
    }
    pos_ = 0;
    len_ = got;
    if (len_ == 0) {
      atEnd_ = true;  // no more reads of the host: the end stays the end
      return EndOfFile;
    }
  }
  return buffer_[pos_++];
}

void TextFile::Close() {
  if (IoPending()) return;
  if (!file_.IsOpen()) {
    Fail(dos::detail::FileNotOpen, "Close");
    return;
  }
  if (int code = file_.Close(false)) Fail(code, "Close");
}
