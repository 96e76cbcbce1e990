// SPDX-License-Identifier: MIT
// Icon files are read as text files, one character at a time: each byte as it is, then 26 for
// ever once the file is used up.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

inline constexpr int IconFileLength = 766;
// Characters 127..638 (counting from 1) are the 32 x 32 colour bitmap, bottom row first.
inline constexpr int FirstPixelChar = 127;
inline constexpr int LastPixelChar = 638;

// Characters 1..766 of an icon file live at indices 0..765.
using IconChars = std::array<std::uint8_t, IconFileLength>;

// Reads the first 766 characters of the file a listed name stands for, in the current
// directory, and closes it. Returns 0, or the I/O result of the open, read or close that
// failed (a folder, a file gone or unreadable); no result is left pending then.
int ReadIconFile(std::string_view name, IconChars& chars);
