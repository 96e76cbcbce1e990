// SPDX-License-Identifier: MIT
// DOS names of host entries and the wildcard match of the directory search.
#include "dosview/dos_names.h"

#include <array>
#include <string_view>

namespace dos::detail {

namespace {

// Works on the text of names alone and keeps no state between calls. Host names are split at their
// last dot, and the alias functions pass both pieces through the same filter, so the stem and
// pieces that numbers are counted by agree with the alias AliasFor builds. Matching takes another
// path: the name and the pattern are each laid out as an 11-character field and compared position
// by position.
constexpr std::string_view DosPunctuation = "!#$%&'()-@^_`{}~";

char Upper(char c) {
  return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
}

// The allowed characters of a piece of a host name, in capitals, at most limit of them.
std::string AllowedPart(std::string_view piece, std::size_t limit) {
  std::string out;
  for (char c : piece) {
    // The limit counts characters kept, not characters read: "my file.v2" with limit 6 skips the
    // space and gives MYFILE.
    if (out.size() == limit) break;
    if (IsDosNameChar(static_cast<unsigned char>(c))) out += Upper(c);
  }
  return out;
}

struct NameParts {
  std::string_view base;
  std::string_view extension;
  bool hasDot = false;
};

NameParts SplitAtLastDot(std::string_view name) {
  std::size_t dot = name.rfind('.');
  // hasDot tells "README" from "README.", which both have an empty extension; IsDosName refuses
  // only the second.
  if (dot == std::string_view::npos) return {name, {}, false};
  return {name.substr(0, dot), name.substr(dot + 1), true};
}

// The 11 characters of a directory-table name: base padded to 8, extension padded to 3.
using Fcb = std::array<char, 11>;

Fcb NameFcb(std::string_view name) {
  Fcb fcb;
  fcb.fill(' ');
  // Split at its dot, "." would become an all-blank field and ".." a single dot, so both are kept
  // whole as a base.
  NameParts parts =
      (name == "." || name == "..") ? NameParts{name, {}, false} : SplitAtLastDot(name);
  for (std::size_t i = 0; i < parts.base.size() && i < 8; ++i) fcb[i] = Upper(parts.base[i]);
  for (std::size_t i = 0; i < parts.extension.size() && i < 3; ++i) {
    fcb[8 + i] = Upper(parts.extension[i]);
  }
  return fcb;
}

// A pattern in the same form: "*" fills the rest of its field with "?".
Fcb PatternFcb(std::string_view pattern) {
  Fcb fcb;
  fcb.fill(' ');
  std::size_t i = 0;
  std::size_t k = 0;
  for (; i < pattern.size() && pattern[i] != '.'; ++i) {
    if (pattern[i] == '*') {
      for (; k < 8; ++k) fcb[k] = '?';
    } else if (k < 8) {
      fcb[k++] = Upper(pattern[i]);
    }
  }
  if (i < pattern.size()) ++i;  // the dot
  k = 8;
  for (; i < pattern.size(); ++i) {
    if (pattern[i] == '*') {
      for (; k < 11; ++k) fcb[k] = '?';
    } else if (k < 11) {
      fcb[k++] = Upper(pattern[i]);
    }
  }
  return fcb;
}

}  // namespace

bool IsDosNameChar(unsigned char c) {
  if (c >= 'A' && c <= 'Z') return true;
  if (c >= 'a' && c <= 'z') return true;
  if (c >= '0' && c <= '9') return true;
  return c != 0 && DosPunctuation.find(static_cast<char>(c)) != std::string_view::npos;
}

bool IsDosName(std::string_view hostName) {
  NameParts parts = SplitAtLastDot(hostName);
  if (parts.base.empty() || parts.base.size() > 8) return false;
  if (parts.hasDot && (parts.extension.empty() || parts.extension.size() > 3)) return false;
  for (char c : parts.base) {
    if (!IsDosNameChar(static_cast<unsigned char>(c))) return false;  // a second dot too
  }
  for (char c : parts.extension) {
    if (!IsDosNameChar(static_cast<unsigned char>(c))) return false;
  }
  return true;
}

std::string Capitalised(std::string_view name) {
  std::string out(name);
  for (char& c : out) c = Upper(c);
  return out;
}

bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (Upper(a[i]) != Upper(b[i])) return false;
  }
  return true;
}

std::string AliasFor(std::string_view hostName, unsigned number) {
  NameParts parts = SplitAtLastDot(hostName);
  const std::string tail = '~' + std::to_string(number);
  // Number 123 makes a tail of 4 and leaves room for 4, so LONGNAME.TEXT becomes LONG~123.TEX. The
  // test keeps the unsigned subtraction from wrapping when the tail is longer than 8.
  std::size_t room = tail.size() < 8 ? 8 - tail.size() : 0;
  std::string alias = AllowedPart(parts.base, room < 6 ? room : 6) + tail;
  std::string extension = AllowedPart(parts.extension, 3);
  if (!extension.empty()) alias += "." + extension;
  return alias;
}

std::string AliasStem(std::string_view hostName) {
  // The dot is added even without an extension. Neither piece can hold one, so stems are equal
  // only when both pieces are.
  return AliasBase(hostName) + "." + AliasExtension(hostName);
}

std::string AliasBase(std::string_view hostName) {
  return AllowedPart(SplitAtLastDot(hostName).base, 6);
}

std::string AliasExtension(std::string_view hostName) {
  return AllowedPart(SplitAtLastDot(hostName).extension, 3);
}

bool MatchesPattern(std::string_view dosName, std::string_view pattern) {
  Fcb name = NameFcb(dosName);
  Fcb mask = PatternFcb(pattern);
  for (std::size_t i = 0; i < name.size(); ++i) {
    // "?" also accepts the padding, so "A?.TXT" matches A.TXT; a blank in the mask accepts only a
    // blank, so "*" alone matches just names without an extension.
    if (mask[i] != '?' && mask[i] != name[i]) return false;
  }
  return true;
}

}  // namespace dos::detail
