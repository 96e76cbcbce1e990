// SPDX-License-Identifier: MIT
// The hidden name a file is written under until it is complete: ".x_FLOWER.bmp.<pid>-<n>-<a>.tmp",
// the target's name (at most 64 characters of it), the writing process, a serial number of
// that process and the attempt at a free name.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace dos::detail {

std::string TempFileName(std::string_view targetName, long pid, unsigned serial, unsigned attempt);

struct TempFileParts {
  std::string target;
  long pid = 0;
};
// What a name of that form stands for; nothing for any other name.
std::optional<TempFileParts> ReadTempFileName(std::string_view name);

}  // namespace dos::detail
