// SPDX-License-Identifier: MIT
// An open file as a ByteSource: the first few kilobytes in one read, anything further by
// offset, so a file of gigabytes costs what a small one does.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "convert/host_files.h"
#include "formats/byte_source.h"

class FileSource final : public ByteSource {
 public:
  FileSource(NativeFile file, std::uint64_t size) : file_(file), size_(size) {}
  std::uint64_t Size() const override { return size_; }
  bool Read(std::uint64_t offset, std::span<std::uint8_t> into) override;
  // After a failed Read: why, in plain words.
  const std::string& Failure() const { return failure_; }

 private:
  bool ReadAt(std::uint64_t offset, std::span<std::uint8_t> into);
  NativeFile file_;
  std::uint64_t size_;
  std::array<std::uint8_t, 4096> start_{};
  std::size_t startLength_ = 0;
  bool startRead_ = false;
  std::string failure_;
};

// strerror's words, starting in lower case as the converter's messages do.
std::string ErrorWords(int error);
