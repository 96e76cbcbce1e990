// SPDX-License-Identifier: MIT
#include "convert/file_source.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>

// Serves byte ranges of an open file, taking those within its first 4096 bytes from a buffer
// filled on first use. Other ranges go to the host, asked again until the span is full. A failed
// read leaves its reason in failure_.
std::string ErrorWords(int error) {
  std::string words = std::strerror(error);
  if (!words.empty())
    words[0] = static_cast<char>(std::tolower(static_cast<unsigned char>(words[0])));
  return words;
}

bool FileSource::ReadAt(std::uint64_t offset, std::span<std::uint8_t> into) {
  std::size_t done = 0;
  while (done < into.size()) {
    const std::int64_t n = ReadSomeAt(file_, offset + done, into.subspan(done));
    if (n < 0) {
      failure_ = ErrorWords(static_cast<int>(-n));
      return false;
    }
    if (n == 0) {
      failure_ = "the file got shorter while it was read";
      return false;
    }
    done += static_cast<std::size_t>(n);
  }
  return true;
}

bool FileSource::Read(std::uint64_t offset, std::span<std::uint8_t> into) {
  // Subtracting keeps the sum from wrapping: with size_ 100 and offset 90, 10 bytes pass and 11
  // fail.
  if (offset > size_ || into.size() > size_ - offset) {
    failure_ = "a read past the end of the file";
    return false;
  }
  if (!startRead_) {
    startLength_ = static_cast<std::size_t>(std::min<std::uint64_t>(size_, start_.size()));
    if (!ReadAt(0, std::span(start_).first(startLength_))) return false;
    startRead_ = true;
  }
  // A range crossing the buffer's end, say 10 bytes at 4090, is read whole from the file.
  if (offset + into.size() <= startLength_) {
    std::copy_n(start_.begin() + static_cast<std::ptrdiff_t>(offset), into.size(), into.begin());
    return true;
  }
  return ReadAt(offset, into);
}
