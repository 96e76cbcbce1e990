// SPDX-License-Identifier: MIT
// The "64P" writer: EnlargedArea captured with one GetImage and written whole, 2054 bytes that
// another graphics program shows with one PutImage; then the bar runs to the end.
#pragma once

#include <string_view>

// Writes x_ + baseName + ".64P" into the start directory; any file failure ends the program with
// the run-time error stop.
void WriteImageBlock(std::string_view baseName);
