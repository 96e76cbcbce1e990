// SPDX-License-Identifier: MIT
#include "dosview/utf8_path.h"

std::filesystem::path PathFromUtf8(std::string_view utf8) {
  // char8_t text is read as UTF-8 on every system.
  return std::filesystem::path(
      std::u8string(reinterpret_cast<const char8_t*>(utf8.data()), utf8.size()));
}

std::string Utf8OfPath(const std::filesystem::path& path) {
  const std::u8string text = path.u8string();
  return std::string(text.begin(), text.end());
}
