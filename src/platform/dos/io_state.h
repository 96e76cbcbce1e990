// SPDX-License-Identifier: MIT
// The pending I/O result shared by every file operation, as the original run time kept it: a
// failed operation leaves its code here, and nothing else happens until it is read.
#pragma once

#include <string>

namespace dos::detail {

// Codes of the run time beyond those dos.h names.
inline constexpr int TooManyOpenFiles = 4;
inline constexpr int InvalidHandle = 6;
inline constexpr int DiskReadError = 100;
inline constexpr int FileNotOpen = 103;
inline constexpr int FileNotOpenForInput = 104;
inline constexpr int FileNotOpenForOutput = 105;

// True while a failed operation's result has not been read.
bool IoPending();
// Records a failure: code and where it happened ("Reset FLOWER.ICO").
void SetIoResult(int code, std::string where);

}  // namespace dos::detail
