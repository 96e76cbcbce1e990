// SPDX-License-Identifier: MIT
// Paths given as UTF-8, taken apart and put together by the host's rules: '/' on POSIX; '\' and
// '/' on Windows, where a drive ("C:") ends a folder too.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// Where the file name of a path starts: just past its last separator, 0 when it has none.
std::size_t NameStart(std::string_view path);
// The folder a path's file name is in, as the host reads it: "." for a bare name, the root
// itself for a name in the root.
std::string FolderOf(std::string_view path);
// The path of a name in a folder.
std::string JoinedPath(const std::string& folder, std::string_view name);
