// SPDX-License-Identifier: MIT
#include "formats/byte_source.h"

#include <algorithm>

// Serves a range of bytes held in memory, either whole or not at all: on false nothing has been
// written to into.
bool MemorySource::Read(std::uint64_t offset, std::span<std::uint8_t> into) {
  // Testing offset first keeps the subtraction from wrapping; offset + size could overflow.
  if (offset > bytes_.size() || into.size() > bytes_.size() - offset) return false;
  std::copy_n(bytes_.begin() + static_cast<std::ptrdiff_t>(offset), into.size(), into.begin());
  return true;
}
