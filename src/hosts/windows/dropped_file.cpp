// SPDX-License-Identifier: MIT
#include "hosts/windows/dropped_file.h"

#include <shellapi.h>

#include <exception>
#include <filesystem>
#include <vector>

#include "dosview/utf8_path.h"

std::optional<std::string> TakeFirstDroppedFile(WPARAM drop) {
  const auto files = reinterpret_cast<HDROP>(drop);
  std::optional<std::string> first;
  const UINT count = DragQueryFileW(files, 0xFFFFFFFF, nullptr, 0);
  const UINT length = count > 0 ? DragQueryFileW(files, 0, nullptr, 0) : 0;
  if (length > 0) {
    std::vector<wchar_t> name(static_cast<std::size_t>(length) + 1, L'\0');
    try {
      if (DragQueryFileW(files, 0, name.data(), length + 1) == length)
        first = Utf8OfPath(std::filesystem::path(std::wstring(name.data(), length)));
    } catch (const std::exception&) {
      // A name that is no valid UTF-16 has no UTF-8 to travel as: nothing is taken.
    }
  }
  DragFinish(files);
  return first;
}
