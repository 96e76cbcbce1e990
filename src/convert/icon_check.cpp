// SPDX-License-Identifier: MIT
#include "convert/icon_check.h"

namespace {
unsigned Get16(const std::vector<std::uint8_t>& b, std::size_t at) {
  return static_cast<unsigned>(b[at] | b[at + 1] << 8);
}
}  // namespace

std::string IconWarning(const std::vector<std::uint8_t>& bytes) {
  if (bytes.size() != 766) {
    return std::to_string(bytes.size()) + " bytes, not 766; read as the program reads it";
  }
  // ICONDIR (reserved 0, type 1, at least one image), then the first entry: 32 x 32, and
  // 16 colours or 4 bits per pixel.
  const bool iconDir = Get16(bytes, 0) == 0 && Get16(bytes, 2) == 1 && Get16(bytes, 4) >= 1;
  const bool size32 = bytes[6] == 32 && bytes[7] == 32;
  const bool colours16 = bytes[8] == 16 || Get16(bytes, 12) == 4;
  const bool infoHeader = Get16(bytes, 22) == 40 && Get16(bytes, 36) == 4;
  if (!iconDir || !size32 || !colours16 || !infoHeader) {
    return "does not start like a 32 x 32, 16-colour icon; read as the program reads it";
  }
  return {};
}
