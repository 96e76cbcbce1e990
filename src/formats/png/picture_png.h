// SPDX-License-Identifier: MIT
// The doubled picture as a PNG: 4-bit palette, the bitmap's 16 colours in the screen's order, so
// each pixel keeps its colour number.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "formats/enlarged_picture.h"

inline constexpr int LargestPictureSide = 4096;

// side x side pixels (1 .. LargestPictureSide), each taken from the picture pixel it falls on, so
// edges stay sharp at any size; 64 gives the picture pixel for pixel. Empty on failure, with
// libpng's words in why.
std::vector<std::uint8_t> EncodePicturePng(const EnlargedPicture& picture, int side,
                                           std::string& why);
