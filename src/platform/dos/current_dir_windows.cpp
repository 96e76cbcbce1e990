// SPDX-License-Identifier: MIT
// The current folder on Windows, as Windows writes it (C:\ICONS).
#include <windows.h>

#include <string>

#include "dosview/wide_names.h"
#include "platform/dos/dos.h"
#include "platform/dos/host_io.h"

namespace dos::detail {

bool CurrentFolder(std::string& utf8) {
  std::wstring folder(MAX_PATH, L'\0');
  for (;;) {
    const DWORD length = GetCurrentDirectoryW(static_cast<DWORD>(folder.size()), folder.data());
    if (length == 0) return false;
    if (length < folder.size()) {
      folder.resize(length);
      return Utf8OfWide(folder, utf8);
    }
    folder.resize(length);  // the room it needs, its ending zero included
  }
}

int ChangeFolder(const std::filesystem::path& folder) {
  if (CutByWindows(folder)) return PathNotFound;
  if (SetCurrentDirectoryW(folder.c_str())) return 0;
  return GetLastError() == ERROR_ACCESS_DENIED ? AccessDenied : PathNotFound;
}

}  // namespace dos::detail
