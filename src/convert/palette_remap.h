// SPDX-License-Identifier: MIT
// Icons drawn with the usual Windows 16-colour palette number their colours in another order
// than the screen. Remapping sends each pixel's colour number through the icon's own palette to
// the nearest of the screen's 16 colours.
#pragma once

#include <cstdint>
#include <vector>

// Rewrites the colour bitmap of a 766-byte icon in place; shorter files are padded as the
// program would read them (26 for every missing byte) before the palette is looked at.
void RemapToScreenColours(std::vector<std::uint8_t>& bytes);
