// SPDX-License-Identifier: MIT
// Where a host path is split into folders: at '/' everywhere, and at '\' too on Windows.
#pragma once

#include <string_view>

namespace dos {

#ifdef _WIN32
inline constexpr char PreferredSeparator = '\\';
inline constexpr std::string_view PathSeparators = "\\/";
// "C:ICONS" names a folder of drive C, "A.ICO:x" a stream of A.ICO: never an entry here.
inline constexpr std::string_view PathMarks = "\\/:";
#else
inline constexpr std::string_view PathMarks = "/";
inline constexpr char PreferredSeparator = '/';
inline constexpr std::string_view PathSeparators = "/";
#endif

inline bool IsPathSeparator(char c) {
  return PathSeparators.find(c) != std::string_view::npos;
}

// A name that says where it is itself, instead of naming an entry of the current folder.
inline bool NamesAPath(std::string_view name) {
  return name.find_first_of(PathMarks) != std::string_view::npos;
}

}  // namespace dos
