// SPDX-License-Identifier: MIT
#include "platform/dos/dos_file_source.h"

#include <algorithm>

#include "platform/dos/dos.h"
#include "platform/dos/io_state.h"

DosFileSource::DosFileSource(std::string_view name) {
  error_ = dos::detail::OpenForReading(dos::HostPath(name), file_);
  if (error_ != 0) return;
  std::uint64_t stated = 0;
  error_ = dos::detail::SizeOf(file_, stated);
  if (error_ != 0) return;
  // Read as a stream, not by the size the host gives: some files (in /proc) say 0 and hold
  // more, and a file may change under us.
  error_ = dos::detail::ReadFully(file_, start_.data(), start_.size(), startLength_);
  if (error_ != 0) return;
  size_ =
      startLength_ < start_.size() ? startLength_ : std::max<std::uint64_t>(stated, startLength_);
}

bool DosFileSource::Read(std::uint64_t offset, std::span<std::uint8_t> into) {
  if (error_ != 0 || offset > size_ || into.size() > size_ - offset) return false;
  if (offset + into.size() <= startLength_) {
    std::copy_n(start_.begin() + static_cast<std::ptrdiff_t>(offset), into.size(), into.begin());
    return true;
  }
  std::size_t got = 0;
  error_ = dos::detail::ReadAt(file_, offset, into.data(), into.size(), got);
  // A file that got shorter while it was read fails as a read past its end would.
  if (error_ == 0 && got < into.size()) error_ = dos::detail::DiskReadError;
  return error_ == 0;
}
