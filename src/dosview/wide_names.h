// SPDX-License-Identifier: MIT
// Windows' UTF-16 names as the UTF-8 the program carries (Windows only; wide_names_windows.cpp).
#pragma once

#include <string>
#include <string_view>

namespace dos::detail {

// False for a name that has no UTF-8 spelling (a lone half of a surrogate pair): such a name
// can't be shown or given back, so it is left out rather than shown as another.
bool Utf8OfWide(std::wstring_view wide, std::string& utf8);

}  // namespace dos::detail
