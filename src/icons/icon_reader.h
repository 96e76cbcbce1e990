// SPDX-License-Identifier: MIT
// Icon files as the window shows them: the one reading of icon files, from the file a listed
// name stands for.
#pragma once

#include <string_view>

#include "formats/icon_picture.h"

// Reads the picture of the file a listed name stands for, in the current directory: an icon's
// chosen image at 32 x 32, and of any other file its bytes at offsets 126..637 as a classic
// icon's bitmap (26 for each byte the file lacks). Only the directory and that image are read.
// Returns 0, or the error code of the open or read that failed (a folder, a file gone or
// unreadable); no I/O result is left pending.
int ReadIconPicture(std::string_view name, IconPicture& picture);
