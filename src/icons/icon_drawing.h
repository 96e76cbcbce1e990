// SPDX-License-Identifier: MIT
// An icon drawn as the program draws it while it reads a classic icon file.
#pragma once

#include "formats/icon_picture.h"

// PutPixel by PutPixel from the bottom row (at y = bottom) up, each row from x = left to the
// right, two pixels at a time: the order and pace of a classic icon's bitmap bytes.
void DrawIconBottomUp(int left, int bottom, const IconPicture& picture);
