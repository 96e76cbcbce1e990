// SPDX-License-Identifier: MIT
// Random inputs seldom hold an icon directory that points anywhere. With an odd first byte the
// rest of the input becomes one: up to four entries of sizes from 16 to 256, each over a slice
// of the input that starts like a bitmap of its size and depth or like a PNG of its size. The
// sizes, depths, slices and stated lengths come from the input too.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "formats/png/icon_png.h"

namespace fuzz {

inline void PutLe(std::vector<std::uint8_t>& out, std::uint32_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) out.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
}

inline std::vector<std::uint8_t> IconShaped(const std::uint8_t* data, std::size_t size) {
  if (size < 4 || data[0] % 2 == 0) return {data, data + size};
  const std::size_t count = 1 + data[1] % 4;
  const std::span<const std::uint8_t> rest(data + 2, size - 2);
  std::vector<std::uint8_t> bytes = {0, 0, 1, 0, static_cast<std::uint8_t>(count), 0};
  std::vector<std::uint8_t> images;
  const std::size_t imagesStart = 6 + 16 * count;
  constexpr std::array<int, 6> Sides = {32, 16, 48, 256, 24, 64};
  constexpr std::array<int, 5> Depths = {4, 1, 8, 24, 32};
  for (std::size_t i = 0; i < count; ++i) {
    const std::size_t from = rest.size() * i / count;
    const std::size_t to = rest.size() * (i + 1) / count;
    const std::uint8_t pick = from < to ? rest[from] : 0;
    const int side = Sides[pick % Sides.size()];
    std::vector<std::uint8_t> image;
    if (pick / 8 % 2 == 1) {
      image.assign(PngSignature.begin(), PngSignature.end());
      const std::uint8_t header[] = {0, 0, 0, 13, 'I', 'H', 'D', 'R'};
      image.insert(image.end(), header, header + sizeof header);
      for (int b = 3; b >= 0; --b) image.push_back(static_cast<std::uint8_t>(side >> (8 * b)));
      for (int b = 3; b >= 0; --b) image.push_back(static_cast<std::uint8_t>(side >> (8 * b)));
    } else {
      const int bits = Depths[pick / 16 % Depths.size()];
      PutLe(image, 40, 4);
      PutLe(image, static_cast<std::uint32_t>(side), 4);
      PutLe(image, static_cast<std::uint32_t>(2 * side), 4);
      PutLe(image, 1, 2);
      PutLe(image, static_cast<std::uint32_t>(bits), 2);
      PutLe(image, 0, 4);  // no compression
      for (int field = 0; field < 6; ++field) PutLe(image, 0, 4);
    }
    image.insert(image.end(), rest.begin() + static_cast<std::ptrdiff_t>(from),
                 rest.begin() + static_cast<std::ptrdiff_t>(to));
    const auto offset = static_cast<std::uint32_t>(imagesStart + images.size());
    const auto length = static_cast<std::uint32_t>(image.size() + (data[2] & 1 ? 40 : 0));
    const auto dirSide = static_cast<std::uint8_t>(side == 256 ? 0 : side);
    bytes.insert(bytes.end(), {dirSide, dirSide, 16, 0, 1, 0, 4, 0});
    PutLe(bytes, length, 4);
    PutLe(bytes, offset, 4);
    images.insert(images.end(), image.begin(), image.end());
  }
  bytes.insert(bytes.end(), images.begin(), images.end());
  return bytes;
}

}  // namespace fuzz
