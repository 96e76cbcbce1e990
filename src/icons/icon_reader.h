// SPDX-License-Identifier: MIT
// Icon files are read as text files, one character at a time: each byte as it is, then 26 for
// ever once the file is used up.
#pragma once

#include <cstdint>
#include <string_view>

#include "platform/dos/dos.h"

inline constexpr int IconFileLength = 766;
// Characters 127..638 (counting from 1) are the 32 x 32 colour bitmap, bottom row first.
inline constexpr int FirstPixelChar = 127;
inline constexpr int LastPixelChar = 638;
