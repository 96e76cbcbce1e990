// SPDX-License-Identifier: MIT
#include "dosview/alias_numbers.h"

#include <algorithm>

#include "dosview/dos_names.h"

namespace dos::detail {

namespace {

// The prefix and extension an alias is built around, as one key; no prefix holds a ".".
std::string FamilyKey(std::string_view prefix, std::string_view extension) {
  std::string key(prefix);
  key += '.';
  key += extension;
  return key;
}

unsigned Digits(unsigned number) {
  unsigned digits = 1;
  for (; number >= 10; number /= 10) ++digits;
  return digits;
}

unsigned LargestWithDigits(unsigned digits) {
  unsigned largest = 9;
  for (unsigned i = 1; i < digits; ++i) largest = largest * 10 + 9;
  return largest;
}

}  // namespace

void AliasNumbers::Take(std::string_view dosName) {
  const std::size_t dot = dosName.rfind('.');
  const std::string_view base = dosName.substr(0, dot);
  const std::string_view extension =
      dot == std::string_view::npos ? std::string_view() : dosName.substr(dot + 1);
  const std::size_t tilde = base.rfind('~');
  if (tilde == std::string_view::npos) return;
  const std::string_view digits = base.substr(tilde + 1);
  // Aliases write their numbers without leading zeros, 1 to 9,999,999.
  if (digits.empty() || digits.size() > 7 || digits[0] == '0') return;
  if (!std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; }))
    return;
  const auto number = static_cast<unsigned>(std::stoul(std::string(digits)));
  families_[FamilyKey(base.substr(0, tilde), extension)].try_emplace(number, number + 1);
}

unsigned AliasNumbers::Find(Family& taken, unsigned number) {
  unsigned free = number;
  for (auto it = taken.find(free); it != taken.end(); it = taken.find(free)) free = it->second;
  // Every number crossed points at the free one now.
  while (number != free) {
    auto it = taken.find(number);
    number = it->second;
    it->second = free;
  }
  return free;
}

unsigned AliasNumbers::FirstFree(std::string_view hostName, unsigned from) {
  const std::string base = AliasBase(hostName);
  const std::string extension = AliasExtension(hostName);
  unsigned number = std::max(from, 1u);
  while (number <= MaxAliasNumber) {
    // "~" and the number leave 7 - digits characters of the base, at most six.
    const unsigned digits = Digits(number);
    const std::size_t kept = std::min<std::size_t>(7 - digits, 6);
    const unsigned last = LargestWithDigits(digits);
    const auto family = families_.find(FamilyKey(base.substr(0, kept), extension));
    const unsigned free = family == families_.end() ? number : Find(family->second, number);
    if (free <= last) return free;
    number = last + 1;
  }
  return 0;
}

}  // namespace dos::detail
