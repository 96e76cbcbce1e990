// SPDX-License-Identifier: MIT
#include <windows.h>

#include "dosview/wide_names.h"

namespace dos::detail {

// Converts a name in two calls, one to measure and one to fill, while CutByWindows judges a path
// by its last characters.
bool Utf8OfWide(std::wstring_view wide, std::string& utf8) {
  utf8.clear();
  // WideCharToMultiByte fails on a length of 0, which would read as a name without a spelling.
  if (wide.empty()) return true;
  const int length = static_cast<int>(wide.size());
  const int bytes = WideCharToMultiByte(CP_UTF8, WC_ERR_INVALID_CHARS, wide.data(), length, nullptr,
                                        0, nullptr, nullptr);
  if (bytes <= 0) return false;
  utf8.resize(static_cast<std::size_t>(bytes));
  return WideCharToMultiByte(CP_UTF8, WC_ERR_INVALID_CHARS, wide.data(), length, utf8.data(), bytes,
                             nullptr, nullptr) == bytes;
}

bool CutByWindows(const std::filesystem::path& path) {
  const std::wstring& name = path.native();
  if (name.empty() || (name.back() != L'.' && name.back() != L' ')) return false;
  const std::wstring last = path.filename().native();
  return last != L"." && last != L"..";
}

}  // namespace dos::detail
