// SPDX-License-Identifier: MIT
// A file's bytes by offset, so a reader takes only the bytes it needs, however large the file.
#pragma once

#include <cstdint>
#include <span>

class ByteSource {
 public:
  virtual ~ByteSource() = default;
  virtual std::uint64_t Size() const = 0;
  // Fills into with the bytes from offset; false when they could not all be read.
  virtual bool Read(std::uint64_t offset, std::span<std::uint8_t> into) = 0;
};

// Bytes already in memory: tests and the fuzzer.
class MemorySource final : public ByteSource {
 public:
  explicit MemorySource(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}
  std::uint64_t Size() const override { return bytes_.size(); }
  bool Read(std::uint64_t offset, std::span<std::uint8_t> into) override;

 private:
  std::span<const std::uint8_t> bytes_;
};
