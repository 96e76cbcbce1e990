// SPDX-License-Identifier: MIT
// Icons drawn with the usual Windows 16-colour palette number their colours in another order
// than the screen. Remapping sends each pixel's colour number through the icon's own palette to
// the nearest of the screen's 16 colours.
#pragma once

#include "formats/icon_picture.h"
#include "formats/png/icon_file.h"

void RemapToScreenColours(IconPicture& picture, const IconPalette& palette);
