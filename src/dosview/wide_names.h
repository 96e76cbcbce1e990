// SPDX-License-Identifier: MIT
// Windows' UTF-16 names as the UTF-8 the program carries (Windows only; wide_names_windows.cpp).
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace dos::detail {

// False for a name that has no UTF-8 spelling (a lone half of a surrogate pair): such a name
// can't be shown or given back, so it is left out rather than shown as another.
bool Utf8OfWide(std::wstring_view wide, std::string& utf8);

// Whether Windows would take the path's last name for another: it drops the dots and spaces a
// name ends with, so "README." reaches README, a name no listing gave for it.
bool CutByWindows(const std::filesystem::path& path);

}  // namespace dos::detail
