// SPDX-License-Identifier: MIT
// The alias numbers a directory's view has given out, so the first free number from any start
// is found at once, however many names share a stem or a shortened prefix.
#pragma once

#include <string>
#include <string_view>
#include <unordered_map>

namespace dos::detail {

// Numbers beyond this would make an alias's base longer than eight characters.
inline constexpr unsigned MaxAliasNumber = 9'999'999;

class AliasNumbers {
 public:
  // Records a name of the view: an alias, or a plain name that reads like one (AB~1.TXT),
  // which no alias may repeat. Other names are no alias's concern.
  void Take(std::string_view dosName);
  // The first number from `from` on whose alias of hostName no recorded name holds; 0 when
  // none is left.
  unsigned FirstFree(std::string_view hostName, unsigned from);

 private:
  // The numbers taken with one prefix and extension. Each taken number points at a number
  // after it that was free when it was looked at, so runs of taken numbers are crossed in a
  // step or two.
  using Family = std::unordered_map<unsigned, unsigned>;
  static unsigned Find(Family& taken, unsigned number);
  std::unordered_map<std::string, Family> families_;
};

}  // namespace dos::detail
