// SPDX-License-Identifier: MIT
#include "convert/shown_name.h"

#include <cstddef>
#include <cstdint>

namespace {

// How many bytes from at form one printable character: 0 when the byte there is a control
// character, a C1 control, or no part of a well-formed UTF-8 sequence.
std::size_t PrintableLength(std::string_view text, std::size_t at) {
  // Reads 0 past the end. That is no continuation byte, so a sequence cut short by the end of the
  // text fails the range checks below.
  const auto byte = [&](std::size_t i) {
    return i < text.size() ? static_cast<std::uint8_t>(text[i]) : std::uint8_t{0};
  };
  const std::uint8_t lead = byte(at);
  if (lead < 0x20 || lead == 0x7F) return 0;
  if (lead < 0x80) return 1;
  std::size_t length = 0;
  std::uint8_t low = 0x80;   // the second byte's range, narrowed against overlong forms,
  std::uint8_t high = 0xBF;  // surrogates and code points past U+10FFFF
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    if (lead == 0xE0) low = 0xA0;
    if (lead == 0xED) high = 0x9F;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    if (lead == 0xF0) low = 0x90;
    if (lead == 0xF4) high = 0x8F;
  } else {
    return 0;
  }
  // Example: 0xED 0xA0 would begin a surrogate; high is 0x9F for that lead, so it is turned down
  // here.
  if (byte(at + 1) < low || byte(at + 1) > high) return 0;
  for (std::size_t i = 2; i < length; ++i) {
    if (byte(at + i) < 0x80 || byte(at + i) > 0xBF) return 0;
  }
  // U+0080..U+009F are controls too: 0xC2 0x9B is the terminal's one-byte escape.
  if (lead == 0xC2 && byte(at + 1) < 0xA0) return 0;
  return length;
}

// Writes one byte as a backslash escape, by letter where there is one and in octal otherwise.
void AppendEscape(std::string& out, std::uint8_t c) {
  switch (c) {
    case '\a':
      out += "\\a";
      return;
    case '\b':
      out += "\\b";
      return;
    case '\t':
      out += "\\t";
      return;
    case '\n':
      out += "\\n";
      return;
    case '\v':
      out += "\\v";
      return;
    case '\f':
      out += "\\f";
      return;
    case '\r':
      out += "\\r";
      return;
    default:
      break;
  }
  // Three octal digits even for small values, so that a digit following in the text is not taken
  // into the escape: 0x1B gives \033.
  out += '\\';
  out += static_cast<char>('0' + (c >> 6));
  out += static_cast<char>('0' + ((c >> 3) & 7));
  out += static_cast<char>('0' + (c & 7));
}

bool AllPrintable(std::string_view text) {
  for (std::size_t at = 0; at < text.size();) {
    const std::size_t length = PrintableLength(text, at);
    if (length == 0) return false;
    at += length;
  }
  return true;
}

}  // namespace

std::string ShownName(std::string_view name) {
  if (AllPrintable(name)) return std::string(name);
  // From here on out is inside an open quote, and escaping says which kind: '...' when false,
  // $'...' when true. The quote added at the end closes either.
  std::string out = "'";
  bool escaping = false;
  for (std::size_t at = 0; at < name.size();) {
    const std::size_t length = PrintableLength(name, at);
    if (length == 0) {
      // Closes the plain quote and opens $'...'. Further bad bytes in the same run go into the
      // quote already open.
      if (!escaping) out += "'$'";
      escaping = true;
      AppendEscape(out, static_cast<std::uint8_t>(name[at]));
      // Moves on by a single byte, so a well-formed character right after a stray byte is still
      // recognised.
      ++at;
      continue;
    }
    if (escaping) out += "''";
    escaping = false;
    // A single quote cannot stand inside '...': the quoting is closed, an escaped quote added, and
    // the quoting opened again.
    if (name[at] == '\'') {
      out += "'\\''";
    } else {
      out.append(name.substr(at, length));
    }
    at += length;
  }
  out += "'";
  return out;
}

// Adds no quotes, and leaves a backslash in the text as it is, so the result is for reading and
// cannot be decoded back for certain.
std::string ShownText(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t at = 0; at < text.size();) {
    const std::size_t length = PrintableLength(text, at);
    if (length == 0) {
      AppendEscape(out, static_cast<std::uint8_t>(text[at]));
      ++at;
    } else {
      out.append(text.substr(at, length));
      at += length;
    }
  }
  return out;
}
