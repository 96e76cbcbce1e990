// SPDX-License-Identifier: MIT
// Text to and from Windows' wide calls: the program's UTF-8 as UTF-16 and back, and the words
// Windows has for an error code.
#pragma once

#include <string>
#include <string_view>

// Invalid sequences become U+FFFD either way.
std::wstring WideOfUtf8(std::string_view utf8);
std::string Utf8OfWide(std::wstring_view wide);

// The system's message for a GetLastError code, without its line break, and the code itself.
std::string SystemErrorText(unsigned long error);
