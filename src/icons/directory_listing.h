// SPDX-License-Identifier: MIT
// The directory listing: one directory search of the current directory into the name table.
#pragma once

#include <string>
#include <vector>

// The table's slots 1..999 always exist; a folder of more names grows it, so every entry is
// listed and the first 998 sit where a table of 999 slots holds them.
inline constexpr int NameSlots = 999;
// Slot 0 is unused so the numbers read as in the listing's own terms.
extern std::vector<std::string> NameTable;
// The number of the end-marker slot: the number of names plus 1.
extern int NameCount;
// What is listed: the pattern is "*." + ListExtension. At most 4 characters.
extern std::string ListExtension;

void ListDirectory();
