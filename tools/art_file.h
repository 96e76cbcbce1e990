// SPDX-License-Identifier: MIT
// The sample art's text form (tools/icon_art): 32 rows of 32 hex digits, one colour number a
// pixel, top row first.
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

using Picture = std::array<std::array<std::uint8_t, 32>, 32>;  // [row][column], top row first

inline bool ReadArt(const std::filesystem::path& path, Picture& picture) {
  std::ifstream in(path);
  std::string row;
  for (int y = 0; y < 32; ++y) {
    if (!std::getline(in, row) || row.size() < 32) return false;
    for (int x = 0; x < 32; ++x) {
      const char c = row[static_cast<std::size_t>(x)];
      int v = -1;
      if (c >= '0' && c <= '9') v = c - '0';
      if (c >= 'A' && c <= 'F') v = c - 'A' + 10;
      if (c >= 'a' && c <= 'f') v = c - 'a' + 10;
      if (v < 0) return false;
      picture[static_cast<std::size_t>(y)][static_cast<std::size_t>(x)] =
          static_cast<std::uint8_t>(v);
    }
  }
  return true;
}
