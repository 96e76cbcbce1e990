// SPDX-License-Identifier: MIT
// Colours from outside matched to the screen's 16.
#pragma once

#include <cstdint>

// The screen colour nearest to red, green, blue (0..255 each). Dark grey is matched at
// 0x808080, the grey of the common 16-colour palettes, so each colour of those palettes finds
// its partner; otherwise the colours are those of the bitmap's colour table.
std::uint8_t NearestScreenColour(int red, int green, int blue);
