// SPDX-License-Identifier: MIT
// DOS names: which host names are 8.3 names already, the short aliases of the others, and the
// wildcard match of the directory search.
#pragma once

#include <string>
#include <string_view>

namespace dos::detail {

// Letters, digits and ! # $ % & ' ( ) - @ ^ _ ` { } ~ (ASCII only).
bool IsDosNameChar(unsigned char c);
// A base of 1..8 such characters, optionally one dot and an extension of 1..3.
bool IsDosName(std::string_view hostName);
// ASCII letters in capitals; every other byte as it is.
std::string Capitalised(std::string_view name);
bool EqualsIgnoringCase(std::string_view a, std::string_view b);

// The alias with the given number: up to six allowed characters of the name before its last
// dot, "~", the number, and "." with up to three allowed characters of the extension when
// there are any. The prefix shrinks as the number grows, so the base never exceeds 8.
std::string AliasFor(std::string_view hostName, unsigned number);
// The part of the alias that does not depend on the number, to count aliases by.
std::string AliasStem(std::string_view hostName);
// The pieces of every alias of a host name: up to six allowed characters of the name before
// its last dot, in capitals (longer numbers keep fewer of them), and up to three of its
// extension. Names and aliases of different extensions never meet.
std::string AliasBase(std::string_view hostName);
std::string AliasExtension(std::string_view hostName);

// DOS wildcard match of a DOS name ("." and ".." included) against a pattern such as "*.*"
// or "*.ICO": base and extension separately, "*" any rest, "?" one character or none at the
// end, letters in either case.
bool MatchesPattern(std::string_view dosName, std::string_view pattern);

}  // namespace dos::detail
