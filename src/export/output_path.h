// SPDX-License-Identifier: MIT
// Where the save dialog's files go: the start directory, "x_", the base name and the extension.
#pragma once

#include <string>
#include <string_view>

// StartDirectory joined to "x_" + baseName + extension with exactly one separator, so a root
// start directory gives "/x_A.bmp" (C:\x_A.bmp on Windows) and never a doubled separator. An empty
// start directory gives an empty path, which no file can be created at.
std::string OutputPath(std::string_view baseName, std::string_view extension);
