// SPDX-License-Identifier: MIT
#include "hosts/windows/windows_text.h"

#include <memory>

#include "hosts/windows/win32.h"

// Both conversions call Windows twice, first without a buffer to learn the length, then to fill a
// string of that length. SystemErrorText passes the system's wide message through Utf8OfWide.
std::wstring WideOfUtf8(std::string_view utf8) {
  // Windows rejects a source length of 0, so empty text returns before the call.
  if (utf8.empty()) return {};
  const int size = static_cast<int>(utf8.size());
  const int length = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), size, nullptr, 0);
  std::wstring wide(static_cast<std::size_t>(std::max(length, 0)), L'\0');
  MultiByteToWideChar(CP_UTF8, 0, utf8.data(), size, wide.data(), length);
  return wide;
}

std::string Utf8OfWide(std::wstring_view wide) {
  if (wide.empty()) return {};
  const int size = static_cast<int>(wide.size());
  const int length =
      WideCharToMultiByte(CP_UTF8, 0, wide.data(), size, nullptr, 0, nullptr, nullptr);
  // A failed measurement gives 0 and so an empty string.
  std::string utf8(static_cast<std::size_t>(std::max(length, 0)), '\0');
  WideCharToMultiByte(CP_UTF8, 0, wide.data(), size, utf8.data(), length, nullptr, nullptr);
  return utf8;
}

std::string SystemErrorText(unsigned long error) {
  wchar_t* text = nullptr;
  const DWORD length = FormatMessageW(
      FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
      nullptr, error, 0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
  // The view below points into this buffer, which Windows allocated and which is freed only on
  // return.
  const std::unique_ptr<wchar_t, decltype(&LocalFree)> owned(text, LocalFree);
  std::wstring_view words(text != nullptr ? text : L"", length);
  // In English, error 2 ends in "file specified." and a line break; the result ends in "file
  // specified (error 2)".
  while (!words.empty() && (words.back() == L'\n' || words.back() == L'\r' ||
                            words.back() == L' ' || words.back() == L'.'))
    words.remove_suffix(1);
  const std::string code = "error " + std::to_string(error);
  return words.empty() ? code : Utf8OfWide(words) + " (" + code + ")";
}
