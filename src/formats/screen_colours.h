// SPDX-License-Identifier: MIT
// Colours from outside matched to the screen's 16.
#pragma once

#include <cstdint>

// The screen colour nearest to red, green, blue (0..255 each), by a weighted distance that
// counts green most and red or blue by how red the pair is, as the eye does. Each colour is
// known in its forms: as the bitmap's colour table writes it, as the screen shows it (the
// bright ones with 0x55 in their other channels) and, for dark grey, as the 0x808080 of the
// common 16-colour palettes. Of two colours equally near, the lower number wins.
std::uint8_t NearestScreenColour(int red, int green, int blue);
