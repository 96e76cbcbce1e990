// SPDX-License-Identifier: MIT
// A ".bmp" file read back: exactly the 2166-byte bitmap the program writes (64 x 64, 4 bits per
// pixel, uncompressed, bottom row first, the screen's 16 colours in their order). Fields that do
// not change the picture (reserved words, resolution, the recorded sizes) are not looked at; a
// bitmap of another shape or other colours, one cut short, or anything else is refused with its
// reason.
#pragma once

#include "formats/byte_source.h"
#include "formats/saved_picture.h"

SavedPictureRead ReadBitmapFile(ByteSource& file);
