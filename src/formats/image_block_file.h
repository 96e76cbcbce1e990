// SPDX-License-Identifier: MIT
// The ".64P" file as bytes: the image block GetImage(276, 182, 339, 245) makes of the doubled
// picture, 2054 bytes that another graphics program shows with one PutImage.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "formats/enlarged_picture.h"

inline constexpr std::size_t ImageBlockFileSize = 4 + 4 * 8 * 64 + 2;

using ImageBlockBytes = std::array<std::uint8_t, ImageBlockFileSize>;

// W - 1 and H - 1 (63, 63) as little-endian words; for each row, top first, four plane rows of
// 8 bytes (colour bit 3 first, the leftmost pixel in bit 7); two spare bytes of 0 at the end.
ImageBlockBytes EncodeImageBlock(const EnlargedPicture& picture);
