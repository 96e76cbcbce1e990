// SPDX-License-Identifier: MIT
// A ".64P" file read back: exactly the 2054-byte, 64 x 64 image block the program writes. Any
// other block, a file cut short or longer, or anything else is refused with its reason.
#pragma once

#include "formats/byte_source.h"
#include "formats/saved_picture.h"

SavedPictureRead ReadImageBlockFile(ByteSource& file);
