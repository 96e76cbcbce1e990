// SPDX-License-Identifier: MIT
// A look at an icon file before it is converted: the conversion reads any file the way the
// program does, but a file that is not a 766-byte, 32 x 32, 16-colour icon deserves a warning.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Empty when the bytes look like the icons the program was made for; otherwise why not.
std::string IconWarning(const std::vector<std::uint8_t>& bytes);
