// SPDX-License-Identifier: MIT
// A decoded icon image of any size brought to the program's 32 x 32 colour numbers.
#pragma once

#include <string>

#include "formats/icon_picture.h"
#include "formats/png/icon_image.h"

// Each pixel keeps its 4-bit number, or takes the screen colour nearest to its own, or colour 0
// where it is transparent. A smaller image is enlarged pixel for pixel (16 x 16 doubled); a
// larger one is reduced by averaging the block of source pixels under each new pixel, counting
// only its opaque part, and a block less than half opaque is transparent.
IconPicture ToIconPicture(const SourceImage& image);

// How ToIconPicture changed the size, for the converter's report: "" at 32 x 32,
// "doubled to 32 × 32", "reduced to 32 × 32, each 8 × 8 block averaged", ...
std::string ScalingWords(int side);
