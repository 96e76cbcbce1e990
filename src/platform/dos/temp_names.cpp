// SPDX-License-Identifier: MIT
#include "platform/dos/temp_names.h"

#include <algorithm>
#include <charconv>
#include <cstddef>

namespace dos::detail {

namespace {

constexpr std::size_t LongestTarget = 64;
constexpr std::string_view Suffix = ".tmp";

bool Number(std::string_view digits, std::size_t longest) {
  return !digits.empty() && digits.size() <= longest &&
         std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; });
}

}  // namespace

std::string TempFileName(std::string_view targetName, long pid, unsigned serial, unsigned attempt) {
  // Appended piece by piece: g++ 12 warns wrongly (-Wrestrict) on "." + a string.
  std::string name(1, '.');
  name.append(targetName.substr(0, LongestTarget));
  name.append(1, '.').append(std::to_string(pid));
  name.append(1, '-').append(std::to_string(serial));
  name.append(1, '-').append(std::to_string(attempt));
  name.append(Suffix);
  return name;
}

std::optional<TempFileParts> ReadTempFileName(std::string_view name) {
  if (name.size() < 1 + Suffix.size() || name.front() != '.' ||
      name.substr(name.size() - Suffix.size()) != Suffix)
    return std::nullopt;
  name = name.substr(1, name.size() - 1 - Suffix.size());
  const std::size_t dot = name.rfind('.');
  if (dot == std::string_view::npos || dot == 0 || dot > LongestTarget) return std::nullopt;
  const std::string_view numbers = name.substr(dot + 1);
  const std::size_t first = numbers.find('-');
  const std::size_t second = first == std::string_view::npos ? first : numbers.find('-', first + 1);
  if (second == std::string_view::npos) return std::nullopt;
  const std::string_view pid = numbers.substr(0, first);
  // A pid fits in 10 digits; the serial and the attempt are unsigned.
  if (!Number(pid, 10) || !Number(numbers.substr(first + 1, second - first - 1), 10) ||
      !Number(numbers.substr(second + 1), 10))
    return std::nullopt;
  // Ten digits may not fit where a long has 32 bits (Windows): such a name is no one's.
  long number = 0;
  if (std::from_chars(pid.data(), pid.data() + pid.size(), number).ec != std::errc())
    return std::nullopt;
  return TempFileParts{std::string(name.substr(0, dot)), number};
}

}  // namespace dos::detail
