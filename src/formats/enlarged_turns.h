// SPDX-License-Identifier: MIT
// "R" and "M" on a doubled picture read back from a file. Turning the doubled picture gives
// what doubling the turned icon gives, so a saved file turns as the icon would have.
#pragma once

#include "formats/enlarged_picture.h"

// A quarter turn clockwise: (x, y) -> (63 - y, x).
EnlargedPicture Rotated(const EnlargedPicture& picture);
// Left and right swapped: (x, y) -> (63 - x, y).
EnlargedPicture Mirrored(const EnlargedPicture& picture);
