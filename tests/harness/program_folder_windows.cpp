// SPDX-License-Identifier: MIT
#include <windows.h>

#include <string>

#include "harness/program_folder.h"

namespace harness {

// Asks Windows for the program's path, doubling the buffer until it fits, and returns its folder.
std::filesystem::path TestProgramFolder() {
  std::wstring exe(MAX_PATH, L'\0');
  for (;;) {
    const DWORD length = GetModuleFileNameW(nullptr, exe.data(), static_cast<DWORD>(exe.size()));
    if (length == 0) return {};
    // A cut path reports the whole buffer size, so only a smaller length is complete.
    if (length < exe.size()) {
      exe.resize(length);
      return std::filesystem::path(exe).parent_path();
    }
    exe.resize(exe.size() * 2);  // cut short: a longer buffer
  }
}

}  // namespace harness
