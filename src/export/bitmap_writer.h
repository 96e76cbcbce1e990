// SPDX-License-Identifier: MIT
// The "BMP" writer: EnlargedArea read back pixel by pixel into a 4-bit, 64 x 64 Windows bitmap
// of 2166 bytes, with the red progress bar growing one row at a time.
#pragma once

#include <string_view>

#include "formats/bitmap_file.h"

// Writes x_ + baseName + ".bmp" into the start directory; any file failure ends the program with
// the run-time error stop.
void WriteBitmap(std::string_view baseName);
