// SPDX-License-Identifier: MIT
// The listing the program was last shown, so its names keep standing for what they were shown
// for.
#pragma once

#include <filesystem>
#include <string_view>
#include <vector>

#include "dosview/dos_view.h"

namespace dos::detail {

// The view a directory search took, and of which directory. Its names keep standing for the
// entries they were shown for, whatever changed in the directory since, for as long as that
// directory is the current one.
void RememberListing(const std::filesystem::path& directory, const std::vector<ViewEntry>& view);
// The entry of that listing shown as dosName; null when the current directory is another one
// or the listing showed no such name.
const ViewEntry* ListedEntry(std::string_view dosName);

}  // namespace dos::detail
