// SPDX-License-Identifier: MIT
// A file the program names, opened through the DOS view for reading by offset, so a reader
// takes only the bytes it needs however large the file is. Failures come back as the run
// time's error codes and never touch the pending I/O result.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string_view>

#include "formats/byte_source.h"
#include "platform/dos/host_io.h"

class DosFileSource final : public ByteSource {
 public:
  // Opens the entry the name stands for in the current directory and reads its first
  // kilobytes; Error() says whether that worked.
  explicit DosFileSource(std::string_view name);
  ~DosFileSource() override = default;
  DosFileSource(const DosFileSource&) = delete;
  DosFileSource& operator=(const DosFileSource&) = delete;

  std::uint64_t Size() const override { return size_; }
  bool Read(std::uint64_t offset, std::span<std::uint8_t> into) override;
  // 0, or the error code of the first open or read that failed.
  int Error() const { return error_; }

 private:
  dos::detail::HostFile file_;
  std::uint64_t size_ = 0;
  int error_ = 0;
  std::array<std::uint8_t, 4096> start_{};
  std::size_t startLength_ = 0;
};
