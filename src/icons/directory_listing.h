// SPDX-License-Identifier: MIT
// The directory listing: one directory search of the current directory into the name table.
#pragma once

#include <array>
#include <string>

inline constexpr int NameSlots = 999;
// Slots 1..999; slot 0 is unused so the numbers read as in the listing's own terms.
extern std::array<std::string, NameSlots + 1> NameTable;
// The number of the end-marker slot: the number of names plus 1.
extern int NameCount;
// What is listed: the pattern is "*." + ListExtension. At most 4 characters.
extern std::string ListExtension;

void ListDirectory();
